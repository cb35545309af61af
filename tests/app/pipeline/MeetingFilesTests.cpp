// Bundles and attachments: the bundle folder name, exporting and importing bundles and
// copying attachments on the worker pool (the main loop stays free meanwhile), reading an
// attachment's text once at a time, and opening an attachment.
#include "app/pipeline/MeetingFiles.h"

#include <deque>
#include <fstream>

#include "core/async/Completion.h"
#include "support/AsyncTesting.h"
#include "support/app/FakeFileQuestions.h"

#include "PipelineStore.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;

// The folder name is checked on a bare meeting; the other tests drive MeetingFiles over a store
// that holds one meeting. The fixture acts as both the text reader and the file opener, and
// fileQuestions answers the panels and keeps what was asked. A test sets the panel's answer first,
// runs the task to its end, then compares the store, the alerts and the recorded calls. Readings
// of attachment text stay suspended until a test completes them, which makes the state in between
// visible.
TEST(MeetingBundleName, TitlesBecomeLettersNumbersAndDashesBeforeTheIdentifier) {
    Meeting meeting(Timestamp(0));
    const std::string id = meeting.id.text().substr(0, 8);
    // Each character that is not a letter or number becomes its own dash, without merging: the
    // space, slash and space in the first title give three. Dashes at the end are dropped, a title
    // with nothing left becomes Meeting, letters outside ASCII stay, and 60 letters are cut to 50.
    const std::pair<std::string, std::string> cases[] = {
        {"Q3 / Review!", "Q3---Review"},
        {"", "Meeting"},
        {"?! …", "Meeting"},
        {"Café 東京 №5", "Café-東京--5"},
        {std::string(60, 'a'), std::string(50, 'a')},
    };
    for (const auto& [title, stem] : cases) {
        meeting.title = title;
        EXPECT_EQ(MeetingFiles::bundleFolderName(meeting), stem + "-" + id + ".nolt") << title;
    }
}

class MeetingFilesTest : public test::PipelineStore, public MaterialReader, public FileOpener {
protected:
    // The base sets up first because the services below dereference its store.
    void SetUp() override {
        PipelineStore::SetUp();
        files = std::make_unique<MeetingFiles>(MeetingFiles::Services{.loop = loop,
                                                                      .workers = services.workers,
                                                                      .store = *store,
                                                                      .files = services.posix,
                                                                      .clock = loop.clock(),
                                                                      .panels = fileQuestions,
                                                                      .reader = *this,
                                                                      .opener = *this,
                                                                      .alert = alert()});
        Meeting meeting(Timestamp(0));
        meeting.title = "Q3 / Review!";
        id = add(std::move(meeting));
    }
    // Each reading waits for the test to complete it; opening works while `openWorks`.
    Task<MaterialText> extract(fs::path file) override {
        // Noted before the wait, so the size of extracting counts readings started, not readings
        // finished.
        extracting.push_back(file);
        // The copy shares its state with the queued one, so completing the entry in extractions
        // resumes this coroutine.
        const Completion<void> done = extractions.emplace_back();
        co_await done;
        co_return MaterialText{.text = "Agenda"};
    }
    bool openFile(const fs::path& file) override {
        opened.push_back(file);
        return openWorks;
    }
    // Runs the task until it ends; the copies run on the worker pool in real time.
    void run(Task<void> task) {
        bool done = false;
        // Declared after done, so the scope is gone before the flag its task writes to.
        TaskScope scope(loop);
        scope.spawn(test::markDone(std::move(task), done));
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(loop.runUntil([&] { return done; }, 30));
    }
    fs::path put(std::string name, std::string_view bytes) {
        const fs::path file = scratch / std::move(name);
        test::writeFile(file, bytes);
        return file;
    }

    std::unique_ptr<MeetingFiles> files;
    FakeFileQuestions fileQuestions;
    // These references bind to members of fileQuestions, so they must be declared after it. While
    // folder is empty, a folder panel counts as cancelled.
    std::optional<fs::path>& folder = fileQuestions.chosen;
    std::vector<fs::path>& chosen = fileQuestions.chosenFiles;
    std::vector<FilePanelRequest>& panels = fileQuestions.asked;
    std::vector<fs::path> extracting;
    // Filled in the order the readings start, so the front belongs to the oldest.
    std::deque<Completion<void>> extractions;
    std::vector<fs::path> opened;
    bool openWorks = true;
    UUID id;
};

TEST_F(MeetingFilesTest, ABundleIsSavedOnceAndImportsAsASelectedNewMeeting) {
    folder = scratch / "exports";
    fs::create_directories(*folder);
    run(files->exportBundle(stored(id)));
    const fs::path bundle = *folder / MeetingFiles::bundleFolderName(stored(id));
    EXPECT_EQ(alerts, std::vector<std::string>{"Meeting bundle saved: " + bundle.string()});
    EXPECT_TRUE(fs::is_directory(bundle));
    // The unchanged meeting gives the same folder name, so the second export meets the first
    // bundle and fails with an alert.
    run(files->exportBundle(stored(id)));
    ASSERT_EQ(alerts.size(), 2U);
    EXPECT_TRUE(alerts[1].starts_with("Could not export meeting bundle: ")) << alerts[1];

    // Cleared so that the check for no alerts covers the import alone.
    alerts.clear();
    folder = bundle;
    run(files->importBundle());
    EXPECT_TRUE(alerts.empty());
    ASSERT_EQ(store->meetings().get().size(), 2U);
    const Meeting& imported = *store->meetings().get().begin();
    // The copy gets its own identifier, so it can stand beside the meeting it was exported from.
    EXPECT_NE(imported.id, id);
    EXPECT_EQ(store->selectedID().get(), imported.id);
}

TEST_F(MeetingFilesTest, ACancelledPanelDoesNothingAndABadBundleIsNamed) {
    // No folder has been chosen yet, so both panels come back cancelled.
    run(files->exportBundle(stored(id)));
    run(files->importBundle());
    EXPECT_TRUE(alerts.empty());
    folder = scratch / "not-a-bundle";
    // The folder exists but is empty, so the import fails on what it holds and not on a missing
    // path.
    fs::create_directories(*folder);
    run(files->importBundle());
    ASSERT_EQ(alerts.size(), 1U);
    EXPECT_TRUE(alerts[0].starts_with("Could not import meeting bundle: "));
    EXPECT_EQ(store->meetings().get().size(), 1U);
}

TEST_F(MeetingFilesTest, EachPanelSaysWhatItIsForAndNamesItsButton) {
    // With nothing chosen, each call asks its panel and goes no further. The requests are kept in
    // order, so the comparison below also fixes which call showed which text.
    run(files->exportBundle(stored(id)));
    run(files->importBundle());
    run(files->attachFiles(id));
    struct Shown {
        std::string message;
        std::string acceptLabel;
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> shown;
    for (const FilePanelRequest& panel : panels) shown.push_back({panel.message, panel.acceptLabel});
    EXPECT_EQ(shown,
              (std::vector<Shown>{
                  {"Choose a folder for a portable copy of this meeting, including retained audio.", "Export bundle"},
                  {"Choose a Nolt meeting bundle folder. Import creates a separate copy.", "Import meeting"},
                  {"Choose local meeting materials. Nolt copies them into this meeting and does not send them "
                   "to an AI provider.",
                   "Attach"},
              }));
}

TEST_F(MeetingFilesTest, AttachingKeepsTheOrderAndListsOnlyTheFilesThatFailed) {
    const fs::path tooLarge = scratch / "scan.pdf";
    std::ofstream(tooLarge).close();
    fs::resize_file(tooLarge, 501'000'000);  // sparse: nothing is written
    // The file that fails sits in the middle, so the test also shows that one failure does not
    // stop the files after it.
    chosen = {put("agenda.txt", "Agenda"), tooLarge, put("notes.md", "# Notes")};
    run(files->attachFiles(id));
    ASSERT_EQ(panels.size(), 1U);
    EXPECT_EQ(panels[0].kind, FilePanelRequest::Kind::openFiles);
    const std::vector<MeetingAttachment>& attached = stored(id).attachments;
    ASSERT_EQ(attached.size(), 2U);
    EXPECT_EQ(attached[0].displayName, "agenda.txt");
    EXPECT_EQ(attached[1].displayName, "notes.md");
    ASSERT_EQ(alerts.size(), 1U);
    // The name is wrapped in Unicode directional isolates, which keep a right-to-left file name
    // from reordering the text around it.
    EXPECT_TRUE(alerts[0].starts_with("Some files could not be attached:\n\u2068scan.pdf\u2069: ")) << alerts[0];
    // The heading is 33 characters long, so its line break is at index 33. Finding none from 34 on
    // means that just one file is listed.
    EXPECT_EQ(alerts[0].find('\n', 34), std::string::npos);
    // Attaching ends without waiting for the text: both readings have started and neither is
    // complete, so both identifiers are still marked as indexing.
    EXPECT_EQ(extracting.size(), 2U);
    EXPECT_EQ(files->indexingAttachmentIDs.get().size(), 2U);
}

TEST_F(MeetingFilesTest, AnAttachmentsTextIsReadOnceAtATimeAndStoredWhenItsMeetingStays) {
    chosen = {put("agenda.txt", "Agenda")};
    run(files->attachFiles(id));
    const MeetingAttachment attachment = stored(id).attachments.at(0);
    files->indexAttachment(attachment, id);  // already being read
    EXPECT_EQ(extracting.size(), 1U);
    extractions.front().complete();
    // Completing only makes the reading ready to go on; the loop has to run before the text is
    // stored and the mark removed.
    loop.runUntilIdle();
    EXPECT_TRUE(files->indexingAttachmentIDs.get().empty());
    EXPECT_EQ(stored(id).attachments[0].extractedText, "Agenda");
}

// An attachments folder replaced by a link to somewhere else is never read through.
TEST_F(MeetingFilesTest, AnAttachmentReachedThroughALinkLeadingOutIsNotRead) {
    chosen = {put("agenda.txt", "Agenda")};
    run(files->attachFiles(id));
    // The first reading must end here. Otherwise the later request would be turned away as already
    // being read, and the link would not be tested.
    extractions.front().complete();
    loop.runUntilIdle();
    const MeetingAttachment attachment = stored(id).attachments.at(0);
    const fs::path attachments = store->repository().directory(id) / "attachments";
    const fs::path outside = scratch / "outside";
    fs::create_directories(outside);
    // The file keeps its name, so the path through the link still leads to a real file and the
    // refusal cannot come from a missing one.
    fs::rename(attachments / fs::path(attachment.relativePath).filename(),
               outside / fs::path(attachment.relativePath).filename());
    fs::remove(attachments);
    fs::create_directory_symlink(outside, attachments);
    files->indexAttachment(attachment, id);
    // The one reading counted is the one from attaching.
    EXPECT_EQ(extracting.size(), 1U);
    EXPECT_TRUE(files->indexingAttachmentIDs.get().empty());
}

TEST_F(MeetingFilesTest, OpeningNamesAnUnsafePathAMissingFileOrAFailedOpen) {
    chosen = {put("agenda.txt", "Agenda")};
    run(files->attachFiles(id));
    // A copy that can be changed, since the path is altered below without touching the stored
    // meeting.
    MeetingAttachment attachment = stored(id).attachments.at(0);
    files->openAttachment(attachment, stored(id));
    EXPECT_EQ(opened.size(), 1U);
    EXPECT_TRUE(alerts.empty());
    openWorks = false;
    files->openAttachment(attachment, stored(id));
    EXPECT_EQ(alerts.back(),
              "The system could not open this file. Choose an app for \u2068agenda.txt\u2069 in your file manager.");
    // Only the file goes; the meeting still lists the attachment.
    fs::remove(*store->repository().attachmentURL(stored(id), attachment));
    files->openAttachment(attachment, stored(id));
    EXPECT_EQ(alerts.back(), MeetingFiles::missingFile);
    attachment.relativePath = "../meeting.json";
    files->openAttachment(attachment, stored(id));
    EXPECT_EQ(alerts.back(), MeetingFiles::invalidPath);
    // The two calls are the open that worked and the one that failed. The missing file and the
    // invalid path were refused before reaching the opener.
    EXPECT_EQ(opened.size(), 2U);
}

}  // namespace
}  // namespace nolt
