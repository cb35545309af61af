// Recording files brought into the library through the import center's jobs: "Import audio…"
// adds a real WAVE file to a meeting without processing it, a file imported before becomes a
// duplicate job naming its meeting (and "Import a copy" makes a second one), a file that is not
// audio fails with its sentence, "Import recordings…" asks with the open panel for files and
// folders and makes one meeting per chosen recording (a Zoom folder among them), a backup refuses every item, finished
// imports leave the list after 6 s while nothing else runs, and a quit waits while a file is imported.
#include <filesystem>

#include "app/importcenter/ImportPlanner.h"
#include "app/pipeline/AppModelFixture.h"
#include "ImportMediaFixtures.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

namespace fs = std::filesystem;
using Status = ImportCenter::Job::Status;

// Drives the fixture's import center with real files placed under scratch/incoming. Recordings of
// one kind have the same bytes whatever their names, so a test that needs two separate imports
// must change one of them. Calls that return a task are driven with run(), while importAudio() and
// chooseAndImport() return at once and need the loop to be settled afterwards.
class ImportCenterTest : public AppModelFixture {
protected:
    fs::path recording(const std::string& name, MediaKind kind = MediaKind::wave) {
        const fs::path file = scratch / "incoming" / name;
        fs::create_directories(file.parent_path());
        copyMedia(kind, file);
        return file;
    }
    // A recording whose bytes differ from recording()'s, so it is no duplicate of it.
    fs::path otherRecording(const std::string& name) {
        const fs::path file = recording(name);
        std::string bytes = readFile(file);
        // Flips the lowest bit of the last byte, which leaves the size and everything before it as
        // they were. That is enough for the file to count as another recording. The file must not
        // be empty.
        bytes.back() = static_cast<char>(bytes.back() ^ 1);
        writeFile(file, bytes);
        return file;
    }
    const std::vector<ImportCenter::Job>& jobs() { return imports->jobs().get(); }
    // Runs until no job works or waits.
    void settleJobs() {
        // The list must also be non-empty, because a center that has not yet listed its first job
        // is idle too and the wait would end at once. A test that expects no job at all must not
        // wait here.
        settle([&] { return !jobs().empty() && !imports->isBusy(); });
    }
};

TEST_F(ImportCenterTest, ImportAudioAddsTheFileToTheMeetingWithoutProcessingIt) {
    const UUID id = newMeeting();
    const fs::path file = recording("Board call.wav");
    imports->importAudio(file, id);
    settleJobs();

    ASSERT_EQ(jobs().size(), 1u);
    EXPECT_EQ(jobs()[0].status, Status::imported);
    EXPECT_EQ(jobs()[0].meetingID, id);
    EXPECT_EQ(jobs()[0].attachTo, id);
    const Meeting& imported = meeting(id);
    ASSERT_EQ(imported.audio.size(), 1u);
    EXPECT_EQ(imported.audio[0].source, AudioArtifact::Source::imported);
    const std::optional<fs::path> copy = store->repository().audioURL(imported, imported.audio[0]);
    ASSERT_TRUE(copy);
    // The library holds its own byte-for-byte copy, and the original is still in place afterwards:
    // the import copies the file and does not move it.
    EXPECT_EQ(readFile(*copy), readFile(file));
    EXPECT_TRUE(fs::exists(file));
    // No busy meeting and no transcription record together show that adding the audio did not
    // start any processing.
    EXPECT_EQ(model->busyID.get(), std::nullopt);
    EXPECT_TRUE(imported.transcriptionRecords.empty());
}

TEST_F(ImportCenterTest, AQuitWaitsWhileAFileIsImported) {
    const UUID id = newMeeting();
    imports->importAudio(recording("Board call.wav"), id);
    // The file is copied on the workers, so the import is seen under way before it ends.
    settle([&] { return imports->isBusy(); });
    EXPECT_TRUE(model->updateActivity().processing);
    // Audio in the meeting does not by itself show that the center has gone idle, and the last
    // check needs that, so both are awaited.
    settle([&] { return !meeting(id).audio.empty() && !imports->isBusy(); });
    EXPECT_FALSE(model->updateActivity().processing);
}

TEST_F(ImportCenterTest, AFileImportedBeforeIsADuplicateAndImportACopyMakesASecondMeeting) {
    const fs::path file = recording("Board call.wav");
    run(imports->importURLs({file}, std::nullopt, ImportLedger::Via::picker));
    ASSERT_EQ(jobs().size(), 1u);
    ASSERT_EQ(jobs()[0].status, Status::imported);
    const UUID first = *jobs()[0].meetingID;
    EXPECT_EQ(meeting(first).title, "Board call");

    // Counted after the first import, so the duplicate must leave the number as it is and the copy
    // must raise it by exactly one.
    const std::size_t before = store->meetings().get().size();
    run(imports->importURLs({file}, std::nullopt, ImportLedger::Via::picker));
    ASSERT_EQ(jobs().size(), 2u);
    // Taken as a copy, because importAnyway() changes the job list and the id is still needed
    // after that.
    const ImportCenter::Job again = jobs()[1];
    EXPECT_EQ(again.status, Status::duplicate);
    EXPECT_EQ(again.meetingID, first);
    // The characters U+2068 and U+2069 isolate the title's text direction, so a right-to-left
    // title cannot reorder the sentence around it.
    EXPECT_EQ(imports->duplicateText(first), "Already imported in “\u2068Board call\u2069”.");
    EXPECT_EQ(store->meetings().get().size(), before);

    run(imports->importAnyway(again.id));
    ASSERT_EQ(jobs().size(), 2u);
    // The duplicate's own job becomes the imported one, with the same id and place in the list. No
    // third job is added.
    EXPECT_EQ(jobs()[1].id, again.id);
    EXPECT_EQ(jobs()[1].status, Status::imported);
    EXPECT_NE(jobs()[1].meetingID, first);
    EXPECT_EQ(store->meetings().get().size(), before + 1);
}

TEST_F(ImportCenterTest, ADuplicateFromTheWatchedFolderLeavesNoJob) {
    const fs::path file = recording("Board call.wav");
    run(imports->importURLs({file}, std::nullopt, ImportLedger::Via::drop));
    // Clears the first import's job, so the list can be empty at the end only if the second import
    // left nothing. The meeting stays, which is what makes the file a duplicate.
    imports->dismissFinished();
    run(imports->importURLs({file}, std::nullopt, ImportLedger::Via::watchedFolder));
    EXPECT_TRUE(jobs().empty());
}

// An import the person asked for opens its meeting; one that arrived on its own leaves the open
// meeting open and is an arrival, with the way it came, until it is opened.
TEST_F(ImportCenterTest, OnlyAnImportThePersonAskedForOpensItsMeeting) {
    // The recorder appears twice with the same way in and different starts: whether the meeting
    // opens follows the start, not the way in.
    const struct {
        std::string what;
        ImportLedger::Via via;
        ImportStart start;
        bool opens;
    } cases[] = {
        {"picked", ImportLedger::Via::picker, ImportStart::person, true},
        {"a recorder's, asked for again", ImportLedger::Via::device, ImportStart::person, true},
        {"a recorder's, arrived", ImportLedger::Via::device, ImportStart::arrival, false},
        {"the watched folder's, arrived", ImportLedger::Via::watchedFolder, ImportStart::arrival, false},
    };
    std::size_t made = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // A fresh meeting is selected for each row, so the selection afterwards tells whether the
        // import took it over.
        const UUID open = newMeeting();
        store->select(open);
        // A recording of its own each time, so that none is a duplicate of another.
        const fs::path file = recording(row.what + ".wav");
        std::string bytes = readFile(file);
        // Each row flips a bit in a different byte, counted from the end: the last for the first
        // row, the one before it for the second, and so on. The four files therefore differ from
        // one another as well as from the plain recording.
        bytes[bytes.size() - 1 - made++] ^= 1;
        writeFile(file, bytes);
        run(imports->importURLs({file}, std::nullopt, row.via, row.start));
        ASSERT_FALSE(jobs().empty());
        ASSERT_EQ(jobs().back().status, Status::imported) << jobs().back().text;
        const UUID imported = *jobs().back().meetingID;
        EXPECT_EQ(store->selectedID().get(), row.opens ? imported : open);
        const ImportArrivals expected = row.opens ? ImportArrivals{} : ImportArrivals{{imported, row.via}};
        EXPECT_EQ(imports->arrivals().get(), expected);
        // Selecting the meeting ends its arrival. It also clears the list for the next row, whose
        // expectation names at most one arrival.
        store->select(imported);
        EXPECT_TRUE(imports->arrivals().get().empty());
        imports->dismissFinished();
    }
}

TEST_F(ImportCenterTest, AFileThatIsNotAudioFailsWithASentenceAndLeavesTheMeetingAlone) {
    const UUID id = newMeeting();
    const fs::path file = scratch / "incoming" / "notes.wav";
    fs::create_directories(file.parent_path());
    writeFile(file, "these are not samples");
    imports->importAudio(file, id);
    settleJobs();
    ASSERT_EQ(jobs().size(), 1u);
    EXPECT_EQ(jobs()[0].status, Status::failed);
    EXPECT_TRUE(jobs()[0].text.ends_with("."));
    EXPECT_TRUE(meeting(id).audio.empty());
    const fs::path folder = store->repository().directory(id);
    // The meeting need not have a folder yet. If it has one, no file named imported-… may be left
    // in it, so a failed import leaves no partial copy behind.
    if (fs::exists(folder)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            EXPECT_EQ(entry.path().filename().string().find("imported-"), std::string::npos) << entry.path();
        }
    }
}

// The panel takes files and folders alike: a Zoom recording folder chosen there is one meeting
// named after its topic, as when it is dropped.
TEST_F(ImportCenterTest, ImportRecordingsAsksForFilesAndFoldersAndMakesAMeetingForEachRecording) {
    const std::size_t before = store->meetings().get().size();
    imports->chooseAndImport();
    // The question appears only once the loop has run, so it cannot be looked for straight after
    // the call.
    loop.runUntilIdle();
    ASSERT_TRUE(question());
    const Prompt& panel = question()->prompt();
    EXPECT_EQ(panel.kind, Prompt::Kind::openItems);
    EXPECT_EQ(panel.message,
              "Choose recordings, Zoom recording folders, or folders of exports. Each recording becomes a meeting.");
    ASSERT_EQ(panel.buttons.size(), 1u);
    EXPECT_EQ(panel.buttons[0].label, "Import");
    EXPECT_TRUE(panel.nameFilters.empty());
    // The folder's name holds a date, a time, the topic and a number. Only the topic, "Weekly
    // sync", becomes the meeting's title, while the job keeps the whole name.
    const fs::path zoom = scratch / "incoming" / "2024-01-02 10.15.30 Weekly sync 98765432101";
    fs::create_directories(zoom);
    // The bytes must differ from those of Standup.wav, chosen below. Equal files would make one of
    // them a duplicate, and the wait for two new meetings would not be met. The rename also takes
    // the file out of the incoming folder.
    fs::rename(otherRecording("Zoom.wav"), zoom / "audio_only.wav");
    writeFile(zoom / "closed_caption.vtt", "WEBVTT\n\n00:00:00.000 --> 00:00:01.000\nThe launch slips.\n");
    ASSERT_TRUE(question()->answer(std::vector<fs::path>{recording("Standup.wav"), zoom}));
    settle([&] { return store->meetings().get().size() == before + 2; });
    settleJobs();
    std::vector<std::string> names;
    for (const ImportCenter::Job& job : jobs()) {
        names.push_back(job.name);
        EXPECT_EQ(job.status, Status::imported) << job.name << ": " << job.text;
        EXPECT_EQ(job.via, ImportLedger::Via::picker);
    }
    // Sorted so that the test does not depend on the order of the jobs. The folder's name starts
    // with a digit and so comes before "Standup.wav".
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{zoom.filename().string(), "Standup.wav"}));
    std::vector<std::string> titles;
    for (const Meeting& made : store->meetings().get()) {
        // Only meetings with audio are gathered, so one that was in the library before without any
        // does not disturb the comparison.
        if (!made.audio.empty()) titles.push_back(made.title);
    }
    std::ranges::sort(titles);
    EXPECT_EQ(titles, (std::vector<std::string>{"Standup", "Weekly sync"}));
}

TEST_F(ImportCenterTest, ACancelledPanelImportsNothing) {
    const std::size_t before = store->meetings().get().size();
    imports->chooseAndImport();
    loop.runUntilIdle();
    ASSERT_TRUE(question());
    question()->dismiss();
    // Lets the loop deliver the dismissal before the library is checked. Without this, an import
    // started by mistake could go unseen.
    loop.runUntilIdle();
    EXPECT_EQ(store->meetings().get().size(), before);
    EXPECT_TRUE(jobs().empty());
}

TEST_F(ImportCenterTest, CompressedAudioAndVideoWithSoundEachBecomeAMeeting) {
    // FFmpeg reads the files, as in the app.
    FFmpegAudioFileOpener ffmpeg(services.files);
    // This center is separate from the fixture's and differs in its audio opener. Its jobs are
    // therefore read from center.jobs() and not from jobs(). The opener is declared first so that
    // it outlives the center that refers to it.
    ImportCenter center({.loop = loop,
                         .store = *store,
                         .files = services.files,
                         .audio = ffmpeg,
                         .workers = services.workers,
                         .panels = panels});
    run(center.importURLs(
        {recording("Retro.mp3", MediaKind::mp3), recording("Board.m4a", MediaKind::m4a),
         recording("Demo.mp4", MediaKind::videoWithSound), recording("Silent.mp4", MediaKind::videoOnly)},
        std::nullopt, ImportLedger::Via::picker));
    const std::vector<ImportCenter::Job>& done = center.jobs().get();
    ASSERT_EQ(done.size(), 4u);
    // The M4A's own title names its meeting.
    const struct {
        std::size_t job;
        std::string title;
    } cases[] = {{0, "Retro"}, {1, "Board sync"}, {2, "Demo"}};
    for (const auto& row : cases) {
        ASSERT_EQ(done[row.job].status, Status::imported) << done[row.job].name << ": " << done[row.job].text;
        const Meeting& imported = meeting(*done[row.job].meetingID);
        EXPECT_EQ(imported.title, row.title);
        ASSERT_EQ(imported.audio.size(), 1u) << row.title;
        const std::optional<fs::path> copy = store->repository().audioURL(imported, imported.audio[0]);
        // Only a non-empty copy is asked for, so the test does not settle whether the library
        // keeps the original bytes of these formats.
        EXPECT_TRUE(copy && fs::file_size(*copy) > 0) << row.title;
    }
    // A video without sound says so instead of making an empty meeting.
    EXPECT_EQ(done[3].status, Status::failed);
    EXPECT_EQ(done[3].text, "\u2068Silent.mp4\u2069 has no audio track, so there is nothing to transcribe.");
}

TEST_F(ImportCenterTest, ABackupInProgressRefusesEveryItemWithItsSentence) {
    const UUID id = newMeeting();
    // Set before the import and not lifted in this test, so each item meets the running backup.
    store->setLibraryOperation(LibraryActivity::Operation::backup);
    // The file x.pdf is never written and is not a recording, yet it gets the backup's sentence
    // like the others. The refusal comes before any judgement of the item itself.
    run(imports->importURLs({recording("Board call.wav"), recording("Retro.mp3", MediaKind::mp3), scratch / "x.pdf"},
                            id, ImportLedger::Via::drop));
    ASSERT_EQ(jobs().size(), 3u);
    EXPECT_EQ(jobs()[2].name, "x.pdf");
    for (const ImportCenter::Job& job : jobs()) {
        EXPECT_EQ(job.status, Status::failed);
        EXPECT_EQ(job.text,
                  "Nolt is backing up your library. Wait for the backup to finish or cancel it, then import "
                  "the recordings again.");
    }
    EXPECT_TRUE(meeting(id).audio.empty());
    // Refused jobs stay until dismissed.
    loop.advance(ImportCenter::clearingDelay + 1);
    EXPECT_EQ(jobs().size(), 3u);
}

TEST_F(ImportCenterTest, SkippedItemsFailWithThePlannersSentences) {
    const fs::path pdf = scratch / "incoming" / "agenda.pdf";
    fs::create_directories(pdf.parent_path());
    writeFile(pdf, "%PDF-1.4");
    const fs::path transcript = scratch / "incoming" / "lonely.srt";
    writeFile(transcript, "1\n00:00:00,000 --> 00:00:01,000\nhello\n");
    // No recording lies beside lonely.srt, so it has nothing to belong to. Each item left out
    // still gets a job of its own, in the order given.
    run(imports->importURLs({pdf, transcript}, std::nullopt, ImportLedger::Via::drop));
    ASSERT_EQ(jobs().size(), 2u);
    EXPECT_EQ(jobs()[0].name, "agenda.pdf");
    EXPECT_EQ(jobs()[0].text, ImportPlanner::notMedia);
    EXPECT_EQ(jobs()[1].name, "lonely.srt");
    EXPECT_EQ(jobs()[1].text, ImportPlanner::transcriptAlone);
}

TEST_F(ImportCenterTest, ImportedJobsLeaveTheList6SecondsAfterTheirBatchOthersStay) {
    const fs::path file = recording("Board call.wav");
    run(imports->importURLs({file, scratch / "agenda.pdf"}, std::nullopt, ImportLedger::Via::drop));
    ASSERT_EQ(jobs().size(), 2u);
    // Stops one step short of the delay, and the next advance ends one step past it, so the job
    // must leave between the two. The failed job outlasts both and goes only when it is dismissed.
    loop.advance(ImportCenter::clearingDelay - 1);
    EXPECT_EQ(jobs().size(), 2u);
    loop.advance(2);
    ASSERT_EQ(jobs().size(), 1u);
    EXPECT_EQ(jobs()[0].status, Status::failed);
    imports->dismiss(jobs()[0].id);
    EXPECT_TRUE(jobs().empty());
}

TEST_F(ImportCenterTest, CaptureBundlesAreNamedAsFromYourDevicesAndSayTheyCannotBeImportedYet) {
    // The bundle is an empty folder: its extension alone decides that it is a capture and not a
    // folder to open.
    const fs::path bundle = scratch / "incoming" / "0A1B.noltcapture";
    fs::create_directories(bundle);
    run(imports->importURLs({bundle}, std::nullopt, ImportLedger::Via::drop));
    ASSERT_EQ(jobs().size(), 1u);
    EXPECT_EQ(jobs()[0].name, "From your devices · 0A1B.noltcapture");
    EXPECT_EQ(jobs()[0].status, Status::failed);
    EXPECT_EQ(jobs()[0].text, ImportCenter::captureUnavailable);
}

TEST_F(ImportCenterTest, KnownImportsAreTheFilesWhoseMeetingStillHoldsThem) {
    const fs::path file = recording("Board call.wav");
    EXPECT_FALSE(imports->isKnownImport(file));
    run(imports->importURLs({file}, std::nullopt, ImportLedger::Via::drop));
    EXPECT_TRUE(imports->isKnownImport(file));
    // The file on disk stays the same throughout, so removing the meeting is what makes it unknown
    // again. The job can still be read here because the clock has not been moved past the clearing
    // delay.
    ASSERT_TRUE(store->remove(*jobs()[0].meetingID));
    EXPECT_FALSE(imports->isKnownImport(file));
}

}  // namespace
}  // namespace nolt::test
