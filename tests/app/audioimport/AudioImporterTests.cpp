// Importing recording files into the library through the real store: copies and conversions
// in the meeting folder, the meeting written and read back from disk, markers, provided
// transcripts, the ledger and duplicates, recorder takes, adding to a meeting, and what a
// failed import leaves behind.
#include <gtest/gtest.h>

#include <cerrno>

#include "ImportMediaFixtures.h"
#include "app/audioimport/AudioImporter.h"
#include "app/audioimport/TranscriptSidecar.h"
#include "app/store/StoreFixture.h"
#include "core/base/SHA256.h"
#include "core/process/ChildProcess.h"
#include "core/storage/MeetingRepository.h"
#include "support/FinishTask.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;
using test::MediaKind;
using Stage = AudioImporter::Stage;

// The digest of a file's bytes as hex, the form in which the ledger keys its entries and an audio
// artifact stores its fingerprint.
std::string sha256Of(const fs::path& file) { return SHA256::hex(SHA256::digest(test::readFile(file))); }

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    // A folder that was never created counts as empty, so a test can expect no names without
    // caring which of the two it is.
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order; sorting makes the lists comparable. Hidden names
    // are kept, since several tests look for leftover partial copies.
    std::sort(names.begin(), names.end());
    return names;
}

// What nolt-mcp answers to one request on the library at `root`.
std::string askAssistantServer(const fs::path& root, const std::string& request) {
    // The home folder named here does not exist, so the answer can come only from the library
    // passed as an argument.
    auto child = ChildProcess::spawn({.program = (test::programsDirectory() / "nolt-mcp").string(),
                                      .arguments = {"--library", root.string()},
                                      .environment = std::vector<std::string>{"HOME=/nonexistent-home"}});
    // The reason is returned as if it were the answer, so that it shows up in the message of the
    // expectation that then fails.
    if (!child) return "cannot start: " + child.error().message();
    (void)child->writeInput(request + "\n", std::chrono::seconds(10));
    // The end of input tells the server that no further request follows; the reading below goes on
    // until its output ends.
    child->closeInput();
    std::string output;
    // There are two ways out: the result itself is false when reading fails or takes too long, and
    // it holds no line when the output has ended.
    while (auto line = child->readOutputLine(std::chrono::seconds(30))) {
        if (!*line) break;
        output += **line + "\n";
    }
    // Error output is read to its end and dropped before the wait, so it does not become part of
    // the answer.
    while (auto line = child->readErrorLine(std::chrono::seconds(30))) {
        if (!*line) break;
    }
    (void)child->wait(std::chrono::seconds(30));
    return output;
}

// Runs the importer on a store in a scratch library, with fault-injecting files for the copying
// and writing. A test builds a plan from media files, runs it through perform, and compares the
// outcome, the stages, the ledger and the folders on disk.
class AudioImporterTest : public test::StoreFixture {
protected:
    void SetUp() override {
        open();
        // Made only after the store is open, because the importer is given that store.
        importer = std::make_unique<AudioImporter>(
            AudioImporter::Services{*store, files, plainAudio, workers, loop.clock()}, zone);
    }

    // One unlabelled track per file, in the order given. The parameter hides the fixture's own
    // file system of the same name here.
    ImportPlan plan(std::vector<fs::path> files, std::string title = "Planned title") {
        ImportPlan made;
        for (fs::path& file : files) made.tracks.push_back({std::move(file), std::nullopt});
        made.title = std::move(title);
        made.displayName = made.title;
        return made;
    }
    // Puts a copy of a prepared recording in the incoming folder under a name the test chooses, so
    // that names and extensions can be tested apart from the content.
    fs::path source(MediaKind kind, const std::string& name) {
        const fs::path path = incoming / name;
        fs::create_directories(incoming);
        test::copyMedia(kind, path);
        return path;
    }

    std::expected<AudioImporter::Outcome, AudioImporter::Failure> run(ImportPlan import,
                                                                      std::optional<UUID> attachTo = std::nullopt,
                                                                      bool allowDuplicate = false) {
        // Cleared first, so that after a run the list holds that run's stages alone, also when a
        // test imports several times.
        stages.clear();
        return test::finishTask(
            loop, importer->perform(std::move(import), attachTo, allowDuplicate, ImportLedger::Via::picker,
                                    ImportStart::person, [this](Stage stage) {
                                        stages.push_back(stage);
                                        onStage(stage);
                                    }));
    }
    ImportLedger ledger() { return ImportLedger::load(importer->ledgerURL(), posix); }
    // The library as a kill at each stage would leave it, a copy per stage of the next run.
    const std::vector<fs::path>& copyTheLibraryAtEachStage() {
        // Copies are numbered from killed-0 in the order of the stages. The list is returned by
        // reference and still empty at that point; it fills while the next import runs.
        onStage = [this](Stage) {
            const fs::path copy = scratch / ("killed-" + std::to_string(killed.size()));
            fs::copy(root, copy, fs::copy_options::recursive);
            killed.push_back(copy);
        };
        return killed;
    }
    fs::path folderOf(const UUID& id) { return store->repository().directory(id); }

    fs::path incoming = scratch / "incoming";
    // Fixed, so that recordings which carry only a local wall-clock time give the same instant on
    // any machine.
    TimeZone zone = *TimeZone::named("Europe/Berlin");
    // Decodes from the disk itself: the fault-injecting files have no descriptor to decode from.
    FFmpegAudioFileOpener plainAudio{posix};
    std::unique_ptr<AudioImporter> importer;
    std::vector<Stage> stages;
    std::vector<fs::path> killed;
    // Called at every stage, after it is recorded.
    std::function<void(Stage)> onStage = [](Stage) {};
};

TEST_F(AudioImporterTest, CopiesAnM4AIntoANewMeetingThatTheLibraryReadsBack) {
    const fs::path file = source(MediaKind::m4a, "Board.m4a");
    auto outcome = run(plan({file}));
    ASSERT_TRUE(outcome.has_value()) << AudioImporter::message(outcome.error());
    ASSERT_EQ(outcome->kind, AudioImporter::Outcome::Kind::imported);
    const UUID id = *outcome->meetingID;
    // An M4A is taken as it is, so the middle stage is copying; a file that needs conversion
    // reports extracting there.
    EXPECT_EQ(stages, (std::vector<Stage>{Stage::checking, Stage::copying, Stage::finishing}));

    const Meeting* meeting = store->meeting(id);
    ASSERT_NE(meeting, nullptr);
    EXPECT_EQ(store->selectedID().get(), id);
    // The plan said "Planned title", so the title found in the file itself wins over the planned
    // one.
    EXPECT_EQ(meeting->title, "Board sync");
    EXPECT_EQ(meeting->state, Meeting::State::ready);
    const Timestamp created = *Timestamp::fromISO8601("2024-03-04T08:30:00Z", Timestamp::FractionalSeconds::forbidden);
    EXPECT_EQ(meeting->startedAt, created);
    ASSERT_EQ(meeting->audio.size(), 1u);
    const AudioArtifact& artifact = meeting->audio[0];
    EXPECT_EQ(artifact.source, AudioArtifact::Source::imported);
    EXPECT_TRUE(artifact.relativePath.starts_with("imported-") && artifact.relativePath.ends_with(".m4a"));
    // The fingerprint equals that of the source, which shows the recording was not re-encoded on
    // its way in.
    EXPECT_EQ(artifact.sha256, sha256Of(file));
    EXPECT_EQ(artifact.byteCount, static_cast<std::int64_t>(fs::file_size(file)));
    EXPECT_EQ(artifact.segment, 0);
    EXPECT_EQ(artifact.recordedAt, created);
    ASSERT_TRUE(artifact.durationSeconds.has_value());
    // The end is derived from the recording, its creation date plus its duration, and not from the
    // time of the import.
    EXPECT_EQ(meeting->endedAt, Timestamp(created.secondsSinceReferenceDate() + *artifact.durationSeconds));
    const std::vector<std::string> names = namesIn(folderOf(id));
    EXPECT_TRUE(std::find(names.begin(), names.end(), artifact.relativePath) != names.end());
    // Partial copies carry a name starting with a dot, so none may remain once the import has
    // succeeded.
    EXPECT_TRUE(
        std::none_of(names.begin(), names.end(), [](const std::string& name) { return name.starts_with("."); }));
    EXPECT_EQ(sha256Of(folderOf(id) / artifact.relativePath), sha256Of(file));

    const ImportLedger written = ledger();
    ASSERT_EQ(written.entries.size(), 1u);
    EXPECT_EQ(written.entries.begin()->second.meetingID, id);
    EXPECT_EQ(written.entries.begin()->second.originalName, "Board.m4a");
    EXPECT_EQ(written.knownFiles.size(), 1u);

    // A second repository reads the same folder from disk and shares no memory with the store. No
    // save was flushed by hand, so the meeting must have been written by the time the import
    // returned.
    MeetingRepository repository(root, posix);
    const MeetingRepository::Library library = repository.loadMeetings();
    ASSERT_EQ(library.meetings.size(), 1u);
    EXPECT_EQ(library.meetings[0]->audio, meeting->audio);
    EXPECT_EQ(library.meetings[0]->title, "Board sync");
}

TEST_F(AudioImporterTest, ConvertsAVideoToAFingerprintedM4A) {
    const fs::path file = source(MediaKind::videoWithSound, "Demo.mp4");
    auto outcome = run(plan({file}, "Demo"));
    ASSERT_TRUE(outcome.has_value()) << AudioImporter::message(outcome.error());
    EXPECT_EQ(stages, (std::vector<Stage>{Stage::checking, Stage::extracting, Stage::finishing}));
    const Meeting* meeting = store->meeting(*outcome->meetingID);
    ASSERT_EQ(meeting->audio.size(), 1u);
    const AudioArtifact& artifact = meeting->audio[0];
    EXPECT_TRUE(artifact.relativePath.ends_with(".m4a"));
    const fs::path copy = folderOf(meeting->id) / artifact.relativePath;
    // The fingerprint and size describe the converted copy in the meeting's folder, not the video.
    // The ledger, in contrast, knows a file by the digest of what was offered.
    EXPECT_EQ(artifact.sha256, sha256Of(copy));
    EXPECT_NE(artifact.sha256, sha256Of(file));
    EXPECT_EQ(artifact.byteCount, static_cast<std::int64_t>(fs::file_size(copy)));
    EXPECT_GT(artifact.durationSeconds.value_or(0), 2.0);
    EXPECT_EQ(meeting->title, "Demo");
}

TEST_F(AudioImporterTest, TakesOverWaveDatesAndCueMarkersOfAnUpperCaseWaveFile) {
    const fs::path file = source(MediaKind::broadcastWave, "TALK.WAV");
    // Cues at 1 s and 2 s at 22,050 Hz.
    test::appendWaveCues(file, {22050, 44100});
    auto outcome = run(plan({file}, "Talk"));
    ASSERT_TRUE(outcome.has_value()) << AudioImporter::message(outcome.error());
    const Meeting* meeting = store->meeting(*outcome->meetingID);
    ASSERT_EQ(meeting->audio.size(), 1u);
    // The source ends in .WAV; the copy gets the extension in lower case.
    EXPECT_TRUE(meeting->audio[0].relativePath.ends_with(".wav"));
    // 08:30:15 in Berlin.
    const Timestamp began = *Timestamp::fromISO8601("2024-03-04T07:30:15Z", Timestamp::FractionalSeconds::forbidden);
    // Berlin is one hour ahead of UTC in early March, so the file's local 08:30:15 is expected as
    // 07:30:15Z.
    EXPECT_EQ(meeting->startedAt, began);
    ASSERT_EQ(meeting->momentMarkers.size(), 2u);
    EXPECT_EQ(meeting->momentMarkers[0].meetingSeconds, 1.0);
    // A marker's date is the recording's start plus its offset: the second cue, at 2 s, falls at
    // 07:30:17Z.
    EXPECT_EQ(meeting->momentMarkers[1].createdAt, Timestamp(began.secondsSinceReferenceDate() + 2));
    EXPECT_EQ(meeting->momentMarkers[1].source, AudioArtifact::Source::imported);
}

TEST_F(AudioImporterTest, RecognisesAFileImportedBeforeUnlessDuplicatesAreWanted) {
    const fs::path file = source(MediaKind::mp3, "Standup.mp3");
    auto first = run(plan({file}));
    ASSERT_TRUE(first.has_value());
    auto again = run(plan({file}));
    ASSERT_TRUE(again.has_value());
    // A duplicate is a successful outcome, not a failure, and names the meeting that already holds
    // the file.
    EXPECT_EQ(*again, AudioImporter::Outcome::duplicate(*first->meetingID));
    EXPECT_EQ(store->meetings().get().size(), 1u);
    EXPECT_EQ(importer->existingMeeting(sha256Of(file)), first->meetingID);

    auto forced = run(plan({file}), std::nullopt, true);
    ASSERT_TRUE(forced.has_value());
    EXPECT_NE(forced->meetingID, first->meetingID);
    // The ledger has one entry per digest, so the forced import replaces the earlier meeting's id
    // with the new one.
    EXPECT_EQ(ledger().entries.at(sha256Of(file)).meetingID, *forced->meetingID);
    EXPECT_EQ(store->meetings().get().size(), 2u);
}

TEST_F(AudioImporterTest, ImportsARecorderTakeAsOneMeetingWithItsCompanionsInTheLedger) {
    ImportPlan take =
        plan({source(MediaKind::wave, "Talk_TX1_raw.wav"), source(MediaKind::flac, "Talk_TX2_raw.flac")}, "Talk");
    take.tracks[0].label = "Mic 1";
    take.tracks[1].label = "Mic 2";
    // Each pair names the enhanced file first and then the track it was made from.
    take.companions = {{source(MediaKind::mp3, "Talk_TX1_enhanced.mp3"), take.tracks[0].url},
                       {source(MediaKind::m4a, "Talk_TX2_enhanced.m4a"), take.tracks[1].url}};
    test::writeFile(incoming / "Talk.srt", "1\n00:00:01,000 --> 00:00:02,000\nHello\n");
    take.transcript = incoming / "Talk.srt";
    auto outcome = run(take);
    ASSERT_TRUE(outcome.has_value()) << AudioImporter::message(outcome.error());
    // The WAVE track is copied and the FLAC track converted, so both stages appear, in the order
    // of the tracks.
    EXPECT_EQ(stages, (std::vector<Stage>{Stage::checking, Stage::copying, Stage::extracting, Stage::finishing}));
    const Meeting* meeting = store->meeting(*outcome->meetingID);
    // The enhanced copies add no audio of their own: four files were offered and two become
    // artifacts.
    ASSERT_EQ(meeting->audio.size(), 2u);
    EXPECT_EQ(meeting->audio[0].label, "Mic 1");
    EXPECT_EQ(meeting->audio[1].segment, 1);
    EXPECT_EQ(meeting->title, "Talk");
    // With two tracks the provided transcript is not attached; the next test gives one to a single
    // recording, where it is.
    EXPECT_TRUE(meeting->transcriptionRecords.empty());
    const ImportLedger written = ledger();
    // Two tracks and two companions, each under its own digest, so that offering any of the four
    // again is recognised.
    ASSERT_EQ(written.entries.size(), 4u);
    const ImportLedger::Entry& track = written.entries.at(sha256Of(take.tracks[0].url));
    EXPECT_EQ(track.enhancedCopyName, "Talk_TX1_enhanced.mp3");
    const ImportLedger::Entry& companion = written.entries.at(sha256Of(take.companions[1].url));
    EXPECT_EQ(companion.enhancedCopyOf, "Talk_TX2_raw.flac");

    // Offered again with only its enhanced copy known: the whole take is a duplicate.
    ImportPlan other = plan({source(MediaKind::videoWithSound, "Other.mp4")});
    other.companions = {{take.companions[0].url, other.tracks[0].url}};
    // The video itself is new to the library. The match comes from its companion alone, and that
    // is enough to stop the whole plan.
    EXPECT_EQ(*run(other), AudioImporter::Outcome::duplicate(*outcome->meetingID));
}

TEST_F(AudioImporterTest, GivesASingleRecordingItsProvidedTranscript) {
    ImportPlan single = plan({source(MediaKind::wave, "Call.wav")}, "Call");
    // The voice tag names the speaker, which the server's answer further down has to show as "Ana:
    // Hello there".
    test::writeFile(incoming / "Call.vtt", "WEBVTT\n\n00:01.000 --> 00:02.500\n<v Ana>Hello there\n");
    single.transcript = incoming / "Call.vtt";
    auto outcome = run(single);
    ASSERT_TRUE(outcome.has_value());
    const Meeting* meeting = store->meeting(*outcome->meetingID);
    ASSERT_EQ(meeting->transcriptionRecords.size(), 1u);
    EXPECT_EQ(meeting->transcriptionRecords[0].choice,
              TranscriptSidecar::providedChoice(TranscriptSidecar::Format::vtt));
    ASSERT_EQ(meeting->transcriptSegments.size(), 1u);
    // The segment is tied to the one recording of the meeting, so its times can be looked up in
    // that file.
    EXPECT_EQ(meeting->transcriptSegments[0].audioArtifactID, meeting->audio[0].id);

    // An assistant reads the imported meeting and its provided transcript through nolt-mcp.
    store->flushPendingSaves();
    // The server is a separate process and sees only what is on disk, hence the flush just before.
    const std::string served = askAssistantServer(
        root, R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"get_meeting","arguments":{"id":")" +
                  meeting->id.text() + R"(","include_transcript":true}}})");
    // A tool error would also come back as an answer, so the flag is checked before the content.
    EXPECT_NE(served.find("\"isError\":false"), std::string::npos) << served;
    EXPECT_NE(served.find("Call"), std::string::npos) << served;
    EXPECT_NE(served.find("Ana: Hello there"), std::string::npos) << served;
}

TEST_F(AudioImporterTest, AddsRecordingsToAnExistingMeetingOnlyWhenItMayTakeThem) {
    Meeting recording = meetingAt(0, "Live");
    recording.state = Meeting::State::recording;
    const UUID recordingID = recording.id;
    ASSERT_TRUE(store->insertImported(recording, false).has_value());
    const fs::path file = source(MediaKind::mp3, "Extra.mp3");
    EXPECT_EQ(std::get<ImportError>(run(plan({file}), recordingID).error()), ImportError::meetingRecording());
    // The refusal falls during the checking, before any copy could reach the folder of a meeting
    // that is being recorded.
    EXPECT_EQ(stages, std::vector<Stage>{Stage::checking});
    EXPECT_EQ(std::get<ImportError>(run(plan({file}), UUID::random()).error()), ImportError::meetingMissing());

    Meeting earlier = meetingAt(-100, "Earlier");
    earlier.state = Meeting::State::draft;
    const UUID earlierID = earlier.id;
    ASSERT_TRUE(store->insertImported(earlier, false).has_value());
    // The same file was refused twice above and is now accepted without being called a duplicate,
    // so a refused import leaves no entry in the ledger.
    auto added = run(plan({file}), earlierID);
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(*added, AudioImporter::Outcome::imported(earlierID));
    const Meeting* meeting = store->meeting(earlierID);
    ASSERT_EQ(meeting->audio.size(), 1u);
    // Numbering starts at 0 because this meeting had no audio yet.
    EXPECT_EQ(meeting->audio[0].segment, 0);
    EXPECT_EQ(meeting->audio[0].recordedAt, std::nullopt);
    // An existing meeting keeps its own title; the plan's "Planned title" is not used.
    EXPECT_EQ(meeting->title, "Earlier");
    // The draft now has a recording, so it becomes ready.
    EXPECT_EQ(meeting->state, Meeting::State::ready);
}

TEST_F(AudioImporterTest, AFullDiskDuringTheSecondConversionLeavesNothingBehind) {
    // Both tracks are FLAC, so each one goes through a conversion.
    ImportPlan take = plan({source(MediaKind::flac, "Talk_TX1.flac"), source(MediaKind::flac, "Talk_TX2.flac")});
    int conversions = 0;
    // The second conversion writes its header, then the disk is full.
    onStage = [&](Stage stage) {
        // Only extracting stages are counted, because the count is not reached for any other
        // stage. The fault is set as the second conversion begins, when the first copy is already
        // finished.
        if (stage == Stage::extracting && ++conversions == 2) files.failFrom(FileOperation::write, 2, ENOSPC);
    };
    auto outcome = run(take);
    // Lifted before the checks, so that neither they nor the teardown run into the full disk.
    files.clearFaults();
    ASSERT_FALSE(outcome.has_value());
    // A failure holds either an ImportError or a FileError; the disk's error has to come through
    // as the latter, with its number intact.
    const FileError* error = std::get_if<FileError>(&outcome.error());
    ASSERT_NE(error, nullptr) << AudioImporter::message(outcome.error());
    EXPECT_EQ(error->errorNumber, ENOSPC);
    EXPECT_TRUE(store->meetings().get().empty());
    // The first track had been converted completely, yet its copy and the new meeting's folder are
    // gone as well.
    EXPECT_EQ(namesIn(root / "meetings"), std::vector<std::string>{});
    EXPECT_TRUE(ledger().entries.empty());
}

// The app killed at each step of an import of two tracks: the library as it was then, opened
// again, lists no folder without its meeting, and gives back what was copied, saying so.
TEST_F(AudioImporterTest, AKillAtAnyStepLeavesNoFolderWithoutItsMeeting) {
    ImportPlan take = plan({source(MediaKind::m4a, "Talk_TX1.m4a"), source(MediaKind::m4a, "Talk_TX2.m4a")});
    const std::vector<fs::path>& kills = copyTheLibraryAtEachStage();
    ASSERT_TRUE(run(take).has_value());
    // One copy per stage: checking, copying for each of the two tracks, and finishing.
    ASSERT_EQ(kills.size(), 4u);
    // A copy cut off as it was written lies beside the finished ones.
    const fs::path staged = kills.back() / "meetings";
    // Planted in the last copy only, the one taken when both recordings were in place.
    for (const auto& entry : fs::directory_iterator(staged)) {
        test::writeFile(entry.path() / ".imported-CUT.m4a.partial.m4a", "cut");
    }
    // The running store is closed before the copies are opened as libraries of their own.
    store.reset();

    // Killed before anything, before the first copy, before the second, before the meeting.
    const std::vector<std::size_t> copiedAt{0, 0, 1, 2};
    // Runs alongside the copies, so that each finds its number of finished recordings: the third
    // was taken with one track copied, the fourth with two.
    std::size_t index = 0;
    for (const fs::path& killed : kills) {
        SCOPED_TRACE(killed.filename().string());
        // Opening is what cleans up and recovers; everything checked below is the state after it.
        std::unique_ptr<MeetingStore> reopened = services.open(killed);
        ASSERT_TRUE(reopened);
        for (const std::string& name : namesIn(killed / "meetings")) {
            const fs::directory_entry entry(killed / "meetings" / name);
            EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
            EXPECT_TRUE(fs::exists(entry.path() / "meeting.json")) << entry.path();
            // Covers the planted partial file too: opening has to remove it, not take it for a
            // recording.
            for (const std::string& name : namesIn(entry.path())) EXPECT_FALSE(name.starts_with(".imported-")) << name;
        }
        const MeetingList& listed = reopened->meetings().get();
        // The recordings copied by then come back as one meeting, and the person is told.
        const std::size_t copied = copiedAt[index++];
        // Without a finished copy there is nothing to give back, so neither a meeting nor a notice
        // may appear.
        if (copied == 0) {
            EXPECT_TRUE(listed.empty());
            EXPECT_TRUE(reopened->recoveryNotices().get().empty());
            continue;
        }
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].title, "Recovered import");
        // The finished recordings are counted exactly, so the cut-off file beside them is not
        // listed as audio.
        ASSERT_EQ(listed[0].audio.size(), copied);
        for (const AudioArtifact& artifact : listed[0].audio) {
            EXPECT_TRUE(fs::exists(killed / "meetings" / listed[0].id.text() / artifact.relativePath));
        }
        // One notice for the whole recovered meeting, also when it holds two recordings.
        ASSERT_EQ(reopened->recoveryNotices().get().size(), 1u);
        EXPECT_NE(reopened->recoveryNotices().get()[0].find("Recovered import"), std::string::npos);
    }
}

// The same for a take added to a meeting: at every step the meeting's folder holds no recording
// the meeting does not list, and a launch then leaves no hidden copy either.
TEST_F(AudioImporterTest, AKillAtAnyStepOfAnAddedTakeLeavesEveryRecordingListed) {
    Meeting earlier = meetingAt(-100, "Earlier");
    const UUID id = earlier.id;
    ASSERT_TRUE(store->insertImported(earlier, false).has_value());
    // One track to copy and one to convert, so that a kill is tried around both ways of bringing a
    // file in.
    ImportPlan take = plan({source(MediaKind::m4a, "Talk_TX1.m4a"), source(MediaKind::flac, "Talk_TX2.flac")});
    const std::vector<fs::path>& kills = copyTheLibraryAtEachStage();
    ASSERT_TRUE(run(take, id).has_value());
    // Here the four stages are checking, copying, extracting and finishing.
    ASSERT_EQ(kills.size(), 4u);
    store.reset();

    for (const fs::path& killed : kills) {
        SCOPED_TRACE(killed.filename().string());
        std::unique_ptr<MeetingStore> reopened = services.open(killed);
        ASSERT_TRUE(reopened);
        const Meeting* meeting = reopened->meeting(id);
        ASSERT_NE(meeting, nullptr);
        std::vector<std::string> recordings;
        for (const AudioArtifact& artifact : meeting->audio) recordings.push_back(artifact.relativePath);
        std::sort(recordings.begin(), recordings.end());
        std::vector<std::string> copies;
        for (const std::string& name : namesIn(killed / "meetings" / id.text())) {
            // Searches anywhere in the name, so that a hidden copy starting with ".imported-" is
            // counted and makes the comparison fail.
            if (name.find("imported-") != std::string::npos) copies.push_back(name);
        }
        // Both lists are sorted, and equality works in both directions: no file without an entry
        // in the meeting, and no entry without its file.
        EXPECT_EQ(copies, recordings);
    }
}

TEST_F(AudioImporterTest, RefusesFilesThatDoNotDecodeWithTheirSentence) {
    fs::create_directories(incoming);
    // A WAVE file of an unknown compression: its metadata reads, its audio does not decode.
    std::string wave = test::readFile(test::mediaFile(MediaKind::wave));
    // The two bytes at offset 20 hold the format tag of a WAVE file, low byte first: 34 followed
    // by 12 reads as 0x1234, the number quoted in the message below.
    wave[20] = '\x34';
    wave[21] = '\x12';
    test::writeFile(incoming / "Odd.wav", wave);
    auto odd = run(plan({incoming / "Odd.wav"}));
    ASSERT_FALSE(odd.has_value());
    EXPECT_EQ(
        AudioImporter::message(odd.error()),
        "Nolt can't decode \u2068Odd.wav\u2069: it is a WAV file in format 0x1234 (not PCM), 22.1 kHz, mono. Convert it "
        "to a standard PCM WAV, M4A or MP3 (for example with the recorder's software, Audacity or ffmpeg), then "
        "import it again.");
    test::copyMedia(MediaKind::videoOnly, incoming / "Screen.mp4");
    // A video without a sound track is reported as having no audio, which is a different matter
    // from a file that cannot be read.
    EXPECT_EQ(std::get<ImportError>(run(plan({incoming / "Screen.mp4"})).error()), ImportError::noAudio("Screen.mp4"));
    EXPECT_EQ(std::get<ImportError>(run(plan({incoming / "gone.m4a"})).error()), ImportError::unreadable("gone.m4a"));
    // A plan without tracks has no file to name, so the error carries the plan's own name.
    EXPECT_EQ(std::get<ImportError>(run(plan({}, "Empty drop")).error()), ImportError::unreadable("Empty drop"));
    EXPECT_EQ(namesIn(root / "meetings"), std::vector<std::string>{});
    // No import in this test succeeded, so the ledger file was never even created.
    EXPECT_FALSE(fs::exists(importer->ledgerURL()));
}

}  // namespace
}  // namespace nolt
