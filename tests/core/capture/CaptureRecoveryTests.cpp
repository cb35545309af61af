// Capture recovery: stopped runs get their saved files listed, interrupted runs are rebuilt
// from the journal and the audio that survived, and recovery stays quiet once a meeting is in
// order. Journal paths never lead outside the meeting folder; session identifiers compare as
// UUIDs whatever their case.
#include <gtest/gtest.h>

#include "RecoveryFixture.h"
#include "core/capture/CaptureReceipt.h"
#include "core/capture/CaptureRecovery.h"

namespace nolt {
namespace {

using Kind = CaptureJournalEntry::Kind;
using test::kMic;
using test::kRunStart;
using test::kSession;
using test::kSystem;
using test::segment;

// The names hold the source, the session identifier and a three-digit number. Recovery can tell
// which run a file belongs to from the name alone, even without a journal.
const std::string kMicFile = "microphone-" + kSession + "-000.m4a";
const std::string kMicFile1 = "microphone-" + kSession + "-001.m4a";
const std::string kSystemFile = "system-" + kSession + "-000.m4a";
// A fixed time of recovery, so that the stamp written into the interruption can be compared
// exactly.
const Timestamp kNow(900'000'000);

// Each test writes a journal and audio files into the fixture's folder, builds a meeting in some
// state and calls recover, which checks both ways of listing the folder on every call.
class CaptureRecoveryTest : public ::testing::Test, protected test::RecoveryFixture {
protected:
    // Recovery as it lists the folder itself, which must be what it gives with the folder's
    // listing handed to it (as launch recovery does).
    CaptureRecovery::Outcome recover(Meeting& meeting) {
        // The copy is taken before either recovery, since recovery changes the meeting it is given
        // and both must start from the same state.
        Meeting copy = meeting;
        const std::vector<std::string> names = test::entryNames(folder());
        const CaptureRecovery::Outcome given =
            CaptureRecovery::recover(copy, folder(), "this-device", kNow, files, audio, &names);
        CaptureRecovery::Outcome own = CaptureRecovery::recover(meeting, folder(), "this-device", kNow, files, audio);
        // The whole outcome must match: messages, handled paths and whether the meeting changed.
        EXPECT_EQ(given, own);
        // The records recovery makes get identifiers of their own: compared by what they name.
        const auto paths = [](const Meeting& recovered) {
            std::vector<std::string> named;
            for (const AudioArtifact& artifact : recovered.audio) named.push_back(artifact.relativePath);
            return named;
        };
        EXPECT_EQ(paths(copy), paths(meeting));
        EXPECT_EQ(copy.captureRuns.size(), meeting.captureRuns.size());
        return own;
    }

    // A run that stopped with two saved microphone segments.
    void stoppedRun() {
        // The two segments meet at 30 s without a gap, and the stop at 60 s matches the end of the
        // second.
        const auto first = segment(kMic, 0, 30, std::nullopt, kMicFile);
        const auto second = segment(kMic, 30, 60, std::nullopt, kMicFile1);
        // Each segment is opened and closed under its own number, and the stop line comes last.
        // That line makes the run a stopped one instead of an interrupted one.
        journal(
            {start(), open(first, 0), close(first, 0), open(second, 1), close(second, 1), line(Kind::sessionStop, 60)});
        file(kMicFile, 30);
        file(kMicFile1, 30);
    }
};

TEST_F(CaptureRecoveryTest, WithoutAJournalOnlyTheKnownRunsFilesAreHandled) {
    file(kMicFile, 1);
    // This file carries another session, which the meeting does not know, so it must stay out of
    // the handled paths.
    file("system-OTHER-000.m4a", 1);
    Meeting meeting = this->meeting(Meeting::State::ready);
    // Only the identifier matters for the match; the rest of the summary keeps its defaults.
    CaptureRunSummary known;
    known.id = *UUID::parse(kSession);
    meeting.captureRuns.push_back(known);
    const Meeting before = meeting;
    const CaptureRecovery::Outcome outcome = recover(meeting);
    EXPECT_TRUE(outcome.messages.empty());
    // A path can be handled without any change to the meeting: it is claimed by the known run, but
    // not added to the audio list.
    EXPECT_FALSE(outcome.changed);
    EXPECT_EQ(outcome.handledPaths, (std::set<std::string, std::less<>>{kMicFile}));
    EXPECT_EQ(meeting, before);
}

TEST_F(CaptureRecoveryTest, AStoppedJournalIsNotReplayedForAMeetingThatIsNotRecording) {
    stoppedRun();
    Meeting meeting = this->meeting(Meeting::State::ready);
    // The outcome is entirely empty, handled paths included, because the meeting is ready and not
    // recording.
    EXPECT_EQ(recover(meeting), CaptureRecovery::Outcome{});
    EXPECT_TRUE(meeting.audio.empty());
}

TEST_F(CaptureRecoveryTest, AStoppedRunGetsItsMissingSavedFilesListed) {
    stoppedRun();
    Meeting meeting = this->meeting(Meeting::State::recording);
    // The first file is already listed, so only the second is missing and the message counts one
    // recording.
    AudioArtifact listed;
    listed.source = kMic;
    listed.relativePath = kMicFile;
    meeting.audio.push_back(listed);
    const CaptureRecovery::Outcome outcome = recover(meeting);
    EXPECT_TRUE(outcome.changed);
    EXPECT_EQ(outcome.messages, std::vector<std::string>{"Nolt listed 1 saved recording that the meeting was missing. "
                                                         "Review or retry transcription."});
    ASSERT_EQ(meeting.audio.size(), 2u);
    const AudioArtifact& added = meeting.audio[1];
    EXPECT_EQ(added.relativePath, kMicFile1);
    // The 001 in the file name does not carry over to the segment number of the record.
    EXPECT_EQ(added.segment, 0);
    EXPECT_EQ(added.durationSeconds, 30);
    // The second segment starts 30 s into the run, and the recording time moves by the same
    // amount. The clock anchor below shifts likewise, to 1030.
    EXPECT_EQ(added.recordedAt, kRunStart + 30);
    ASSERT_TRUE(added.clockAnchor.has_value());
    EXPECT_EQ(added.clockAnchor->hostUptimeSeconds, 1030);
    // The device is the one that made the recording, not the this-device passed to recover by the
    // device doing the recovery.
    EXPECT_EQ(added.capturedByDeviceID, "recording-device");
    EXPECT_TRUE(outcome.handledPaths.contains(kMicFile1));
    // The app ended before the stop's save: the run is summarised from its journal.
    ASSERT_EQ(meeting.captureRuns.size(), 1u);
    EXPECT_EQ(meeting.captureRuns[0].id, *UUID::parse(kSession));

    // All listed and summarised now: quiet.
    const Meeting recovered = meeting;
    // Recovery must settle: a second pass finds the file listed and the run summarised, so it says
    // nothing and changes nothing.
    EXPECT_TRUE(recover(meeting).messages.empty());
    EXPECT_EQ(meeting, recovered);
}

// The app ended right after a stop, before the save that records the run: the meeting is still
// recording, and the run is summarised from its journal like an interrupted one, once.
TEST_F(CaptureRecoveryTest, AStoppedRunTheMeetingHasNoSummaryOfIsSummarisedOnce) {
    // Each case combines whether the summary was saved with whether the files still exist, and
    // states how many summaries must be there afterwards.
    struct Case {
        const char* name;
        bool summarised;   // the meeting already holds the run's summary
        bool filesOnDisk;  // a discarded run's files are gone
        std::size_t runs;  // summaries afterwards
    };
    const std::vector<Case> cases = {
        {"killed after the stop", false, true, 1},
        {"saved after the stop", true, true, 1},
        {"discarded", false, false, 0},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto mic = segment(kMic, 0, 40, std::nullopt, kMicFile);
        const auto system = segment(kSystem, 0, 40, std::nullopt, kSystemFile);
        CaptureJournalEntry stop = line(Kind::sessionStop, 40);
        // The stop line carries the buffer counts, which is where the rebuilt summary gets its 400
        // and 390. The two differ so that swapped tracks would show.
        stop.buffers = CaptureJournalEntry::CountsBySource{{"microphone", 400}, {"system", 390}};
        journal({start(), open(mic, 0), open(system, 1), close(mic, 0), close(system, 1), stop});
        // All cases share one folder, so files left by the case before must go first. Otherwise
        // the discarded case would still find audio.
        removeFile(kMicFile);
        removeFile(kSystemFile);
        if (testCase.filesOnDisk) {
            file(kMicFile, 40, 0.2f);
            file(kSystemFile, 40, 0.3f);
        }
        Meeting meeting = this->meeting(Meeting::State::recording);
        if (testCase.summarised) {
            CaptureRunSummary known;
            known.id = *UUID::parse(kSession);
            meeting.captureRuns.push_back(known);
        }
        recover(meeting);
        ASSERT_EQ(meeting.captureRuns.size(), testCase.runs);
        // The files are listed whenever they exist, even if the run already has its summary. With
        // no files on disk neither audio nor a summary is added.
        EXPECT_EQ(meeting.audio.size(), testCase.filesOnDisk ? 2u : 0u);
        // The remaining checks concern a summary built by recovery. The saved case holds only a
        // bare one with an identifier, and the discarded case holds none.
        if (testCase.summarised || testCase.runs == 0) continue;
        const CaptureRunSummary& run = meeting.captureRuns[0];
        EXPECT_EQ(run.id, *UUID::parse(kSession));
        EXPECT_EQ(run.startedAt, kRunStart);
        // The end is the time of the stop line, 40 s after the start.
        EXPECT_EQ(run.endedAt, kRunStart + 40);
        EXPECT_EQ(run.microphoneBuffers, 400);
        EXPECT_EQ(run.systemBuffers, 390);
        EXPECT_EQ(run.microphoneFiles, 1);
        EXPECT_EQ(run.systemFiles, 1);
        ASSERT_TRUE(run.timeline.has_value());
        EXPECT_FALSE(run.timeline->interruption.has_value()) << "a stopped run was not interrupted";
        EXPECT_EQ(run.timeline->segments.size(), 2u);
        EXPECT_EQ(meeting.startedAt, kRunStart);
        EXPECT_EQ(meeting.endedAt, kRunStart + 40);

        const Meeting recovered = meeting;
        EXPECT_TRUE(recover(meeting).messages.empty());
        EXPECT_EQ(meeting, recovered);
    }
}

TEST_F(CaptureRecoveryTest, AnInterruptedRunIsRebuiltFromWhatDecodes) {
    const auto closed = segment(kMic, 0, 60, std::nullopt, kMicFile);
    // The second segment was opened but never closed, so the journal knows only its start at 60 s.
    // Its real length has to come from the file.
    auto open = segment(kMic, 60, 60, std::nullopt, kMicFile1);
    // The heartbeat at 70 s is the last sign of life in the journal. It reports progress for
    // segment 1 and the buffer count that the summary takes over.
    CaptureJournalEntry beat = line(Kind::heartbeat, 70);
    beat.progress = std::vector<CaptureJournalEntry::SegmentProgress>{{1, 70, 10}};
    beat.buffers = CaptureJournalEntry::CountsBySource{{"microphone", 700}};
    journal({start(), this->open(closed, 0), close(closed, 0), this->open(open, 1), beat});
    file(kMicFile, 60, 0.2f);
    // The file decodes to 12.5 s, which is more than the heartbeat knew of: 60 + 12.5 = 72.5,
    // later than 70.
    file(kMicFile1, 12.5, 0.3f);

    Meeting meeting = this->meeting(Meeting::State::recording);
    const CaptureRecovery::Outcome outcome = recover(meeting);
    EXPECT_TRUE(outcome.changed);
    ASSERT_EQ(meeting.captureRuns.size(), 1u);
    const CaptureRunSummary& run = meeting.captureRuns[0];
    EXPECT_EQ(run.id, *UUID::parse(kSession));
    EXPECT_EQ(run.microphoneBuffers, 700);
    EXPECT_EQ(run.microphoneFiles, 2);
    // The peak of the track is the higher of its two files, 0.2 and 0.3.
    EXPECT_EQ(run.microphonePeak, 0.3f);
    ASSERT_TRUE(run.timeline.has_value());
    const CaptureTimeline& timeline = *run.timeline;
    EXPECT_EQ(timeline.segments[1].endSeconds, 72.5);
    EXPECT_EQ(timeline.segments[1].saved, true);
    EXPECT_EQ(timeline.segments[1].savedSeconds, 12.5);
    EXPECT_EQ(timeline.segments[1].receivedSeconds, 12.5);
    // The session runs to the end of the last decoded audio, not to the heartbeat.
    EXPECT_EQ(timeline.sessionSeconds, 72.5);
    // The system track has no file and no segment, so recovery marks it with a single missing
    // event that lasts until 72.5.
    ASSERT_EQ(timeline.eventsFor(kSystem).size(), 1u);
    EXPECT_EQ(timeline.eventsFor(kSystem)[0].kind, CaptureTimeline::Event::Kind::missing);
    EXPECT_EQ(timeline.eventsFor(kSystem)[0].endSeconds, 72.5);
    ASSERT_TRUE(timeline.interruption.has_value());
    // The last heartbeat and the time of quitting are kept apart: 70 is what the journal says,
    // 72.5 what the audio proves.
    EXPECT_EQ(timeline.interruption->lastHeartbeatSeconds, 70);
    EXPECT_EQ(timeline.interruption->quitAtSeconds, 72.5);
    EXPECT_EQ(timeline.interruption->recoveredSeconds.at("microphone"), 72.5);
    // A track with nothing recovered still gets an entry, with zero, which the message shows as a
    // dash.
    EXPECT_EQ(timeline.interruption->recoveredSeconds.at("system"), 0);
    EXPECT_EQ(timeline.interruption->recoveredAt, kNow);
    EXPECT_EQ(run.startedAt, kRunStart);
    EXPECT_EQ(run.endedAt, kRunStart + 72.5);
    EXPECT_EQ(meeting.startedAt, kRunStart) << "a meeting without a start takes the run's";
    EXPECT_EQ(meeting.endedAt, kRunStart + 72.5);

    ASSERT_EQ(meeting.audio.size(), 2u);
    EXPECT_EQ(meeting.audio[1].durationSeconds, 12.5);
    // 72.5 s is rounded to 73 and reads 01:13. The message joins the interruption text and the
    // receipt's next step.
    EXPECT_EQ(outcome.messages,
              std::vector<std::string>{"Nolt quit unexpectedly at 01:13. Recovered Mic 01:13 · System —; nothing "
                                       "after 01:13. Process the meeting to transcribe the recovered audio, and add "
                                       "anything said after 01:13 to your notes."});
    EXPECT_EQ(CaptureReceipt(run).status, CaptureReceipt::Status::interrupted);

    // Known from now on, under the same identifier.
    const Meeting recovered = meeting;
    EXPECT_TRUE(recover(meeting).messages.empty());
    EXPECT_EQ(meeting, recovered);
}

TEST_F(CaptureRecoveryTest, AnEmptyOpenSegmentIsUndecodable) {
    const auto open = segment(kMic, 0, 0, std::nullopt, kMicFile);
    journal({start(), this->open(open, 0), line(Kind::heartbeat, 5)});
    // The file exists but holds no audio, which is treated like one that cannot be decoded.
    file(kMicFile, 0);
    Meeting meeting = this->meeting(Meeting::State::recording);
    const CaptureRecovery::Outcome outcome = recover(meeting);
    // The interruption and the undecodable file are reported as two messages, in that order. With
    // nothing decoded, the time of quitting is that of the heartbeat, 5 s.
    ASSERT_EQ(outcome.messages.size(), 2u);
    EXPECT_EQ(outcome.messages[0],
              "Nolt quit unexpectedly at 00:05. Recovered Mic — · System —; nothing after 00:05. No audio could be "
              "recovered; add what you remember to your notes.");
    EXPECT_EQ(outcome.messages[1], CaptureReceipt::undecodableNote(1));
    const CaptureTimeline& timeline = *meeting.captureRuns[0].timeline;
    // Saved is set to false, a definite answer, where the journal's segment had left it unset.
    EXPECT_EQ(timeline.segments[0].saved, false);
    EXPECT_EQ(timeline.interruption->undecodableSegments, std::vector<std::string>{kMicFile});
    EXPECT_TRUE(meeting.audio.empty());
}

TEST_F(CaptureRecoveryTest, FilesTheJournalNeverListedAreDecodedButNotRegistered) {
    const auto open = segment(kMic, 0, 0, std::nullopt, kMicFile);
    journal({start(), this->open(open, 0)});
    file(kMicFile, 2);
    // The name places this file in the session, but no journal line opened it.
    file(kSystemFile, 3);
    // An empty file of the same session, also without a journal line, shows that such files are
    // opened too: it ends up among the undecodable ones.
    file("system-" + kSession + "-001.m4a", 0);
    Meeting meeting = this->meeting(Meeting::State::recording);
    const CaptureRecovery::Outcome outcome = recover(meeting);
    // Only the microphone file, which the journal names, becomes an audio record.
    EXPECT_EQ(meeting.audio.size(), 1u);
    EXPECT_EQ(meeting.captureRuns[0].timeline->interruption->undecodableSegments,
              std::vector<std::string>{"system-" + kSession + "-001.m4a"});
    // The system file counts as handled even though it is not registered.
    EXPECT_TRUE(outcome.handledPaths.contains(kSystemFile));
}

TEST_F(CaptureRecoveryTest, SessionsCompareAsUUIDsWhateverTheirCase) {
    std::string lower = kSession;
    // The character is taken as unsigned because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string lowerFile = "microphone-" + lower + "-000.m4a";
    const auto open = segment(kMic, 0, 0, std::nullopt, lowerFile);
    journal({start(lower), this->open(open, 0, lower)});
    file(lowerFile, 4);
    file(kSystemFile, 1);  // the same run, named in upper case
    Meeting meeting = this->meeting(Meeting::State::recording);
    const CaptureRecovery::Outcome first = recover(meeting);
    EXPECT_TRUE(first.handledPaths.contains(kSystemFile));
    ASSERT_EQ(meeting.captureRuns.size(), 1u);
    // The identifier equals the one parsed from the upper-case text, although the journal was
    // written in lower case.
    EXPECT_EQ(meeting.captureRuns[0].id, *UUID::parse(kSession));
    // The summary's upper-case identifier names the lower-case session: recovered once only.
    const CaptureRecovery::Outcome second = recover(meeting);
    EXPECT_TRUE(second.messages.empty());
    EXPECT_EQ(meeting.captureRuns.size(), 1u);

    // A session that is no UUID is known by the identifier derived from it.
    journal({start("run-7"), this->open(segment(kMic, 0, 0, std::nullopt, "microphone-run-7-000.m4a"), 0, "run-7")});
    // The file name uses the same text as the journal, so a session in this form also has to be
    // matched by name.
    file("microphone-run-7-000.m4a", 1);
    Meeting other = this->meeting(Meeting::State::recording);
    recover(other);
    // The second call must find the run from the first. That works only if the identifier derived
    // from the text is the same each time.
    recover(other);
    EXPECT_EQ(other.captureRuns.size(), 1u);
}

TEST_F(CaptureRecoveryTest, JournalPathsThatLeaveTheMeetingFolderAreNeverUsed) {
    const std::filesystem::path outside = folder().parent_path() / "outside.m4a";
    test::writeFile(outside, "audio");
    // The audio is registered under both spellings of the path, resolved and with the dots.
    // Opening either would therefore find sound, so an empty result means that the path was
    // refused.
    audio.add(outside, test::SampleFile::mono(std::vector<float>(48000, 0.1f)));
    audio.add(folder() / "../outside.m4a", test::SampleFile::mono(std::vector<float>(48000, 0.1f)));
    const auto escaping = segment(kMic, 0, 1, std::nullopt, "../outside.m4a");
    journal({start(), open(escaping, 0), close(escaping, 0), line(Kind::sessionStop, 1)});
    Meeting meeting = this->meeting(Meeting::State::recording);
    const CaptureRecovery::Outcome outcome = recover(meeting);
    EXPECT_TRUE(meeting.audio.empty());
    // The file must not even be opened; leaving it out of the meeting would not be enough.
    EXPECT_EQ(audio.opened(), 0);
    EXPECT_FALSE(outcome.handledPaths.contains("../outside.m4a"));

    // An interrupted run with such a path keeps the segment unsaved and opens nothing.
    journal({start(), open(escaping, 0)});
    // There is no stop line now, so the run is rebuilt as interrupted. It still gets a summary,
    // and its segment is marked as not saved.
    recover(meeting);
    EXPECT_EQ(audio.opened(), 0);
    EXPECT_EQ(meeting.captureRuns.at(0).timeline->segments.at(0).saved, false);
    EXPECT_TRUE(meeting.audio.empty());
}

TEST(CaptureRecoveryNames, SessionIdentifierOfAFileName) {
    // The session is what lies between the source and the last hyphen, which must be followed by
    // digits and .m4a. ABC-DEF therefore keeps its own hyphen. A name without a session part gives
    // nothing, while two hyphens in a row give an empty session.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"system-ABC-DEF-012.m4a", "ABC-DEF"},
        {"microphone-001.m4a", std::nullopt},
        {"system-ABC-x.m4a", std::nullopt},
        {"system-ABC-001.aac", std::nullopt},
        {"system--001.m4a", ""},
        {"system-ABC-.m4a", std::nullopt},
    };
    for (const auto& [name, session] : cases) EXPECT_EQ(CaptureRecovery::sessionID(name), session) << name;
}

TEST(CaptureRecoveryNames, RegisteringSkipsPathsAlreadyListed) {
    Meeting meeting;
    AudioArtifact first;
    first.relativePath = "a.m4a";
    AudioArtifact same = first;
    // A new identifier with the old path: records are compared by path, so this one is still a
    // duplicate, even within the same call.
    same.id = UUID::random();
    AudioArtifact other;
    other.relativePath = "b.m4a";
    CaptureRecovery::registerArtifacts({first, same, other}, meeting);
    ASSERT_EQ(meeting.audio.size(), 2u);
    // The first record with a path wins and keeps its identifier.
    EXPECT_EQ(meeting.audio[0].id, first.id);
    // The check also covers what an earlier call added to the meeting.
    CaptureRecovery::registerArtifacts({other}, meeting);
    EXPECT_EQ(meeting.audio.size(), 2u);
}

}  // namespace
}  // namespace nolt
