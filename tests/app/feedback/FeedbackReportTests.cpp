// The system details a report carries, line by line: the access states, the system-audio engine
// with its other-apps line only for that engine, the updates line only while updates work, and
// the home folder hidden; and the access states and the sound server read from the server's route.
#include <gtest/gtest.h>

#include "app/feedback/FeedbackReport.h"

namespace nolt {
namespace {

// Checks the text of a feedback report and the facts it is built from, without a network or a real
// sound server. This function gives a full set of fixed facts; the first test takes a fresh copy
// for each case, changes a few fields and compares the whole output of systemDetails(). The second
// test starts from a default FeedbackSnapshot instead and passes two different routes to
// noteRecording() on the same object, so that the second call has to replace what the first one
// left. It ends with the text form of the permissions, which must survive a round trip.
FeedbackSnapshot snapshot() {
    FeedbackSnapshot facts;
    facts.appVersion = "1.4.2";
    facts.appBuild = "312";
    facts.appLocation = AppLocation::Kind::userApplications;
    facts.systemVersion = "Debian GNU/Linux 12 (bookworm), Linux 6.1.0";
    facts.computerModel = "ThinkPad";
    facts.architecture = "x86_64";
    facts.memoryGB = 16;
    facts.locale = "en_US";
    facts.transcriptionProvider = "whisper.cpp";
    facts.writingProvider = "Ollama (local)";
    facts.microphone = FeedbackPermission::allowed;
    facts.systemAudio = FeedbackPermission::unknown;
    facts.systemAudioEngine = "Standard";
    facts.soundServer = "PulseAudio (on PipeWire 1.0.5) 15.0.0";
    facts.speech = FeedbackPermission::allowed;
    facts.meetingCount = 42;
    facts.homeDirectory = "/home/ada/";
    return facts;
}

TEST(FeedbackReportTest, theSystemDetailsHoldTheLinesTheirFactsCall) {
    struct Case {
        std::string name;
        std::function<void(FeedbackSnapshot&)> change;
        std::string between;  // the lines between "Sound server: …" and "Meetings in library: 42"
    };
    // The first case changes nothing: with systemAudioOnly and updateChannel left unset, their two
    // lines are missing altogether, not printed as unknown.
    const std::vector<Case> cases{
        {"standard engine, updates off", [](FeedbackSnapshot&) {},
         "System audio engine: Standard\nSpeech recognition: allowed"},
        {"other apps only, probe never ran",
         [](FeedbackSnapshot& s) {
             s.systemAudioEngine = "Other apps only (beta)";
             // Setting the field is what brings the line in, even when the value set is unknown.
             s.systemAudioOnly = FeedbackPermission::unknown;
         },
         "System audio engine: Other apps only (beta)\nSystem audio recording only: unknown\nSpeech recognition: allowed"},
        {"updates on, never checked", [](FeedbackSnapshot& s) { s.updateChannel = "Stable"; },
         "System audio engine: Standard\nSpeech recognition: allowed\nUpdates: Stable, not checked yet"},
        {"updates on, checked",
         [](FeedbackSnapshot& s) {
             s.updateChannel = "Beta";
             // Whole seconds in UTC, so the report can print the same text that was parsed here.
             s.lastUpdateCheck =
                 Timestamp::fromISO8601("2026-03-05T14:07:09Z", Timestamp::FractionalSeconds::forbidden);
         },
         "System audio engine: Standard\nSpeech recognition: allowed\nUpdates: Beta, last checked 2026-03-05T14:07:09Z"},
    };
    for (const Case& each : cases) {
        FeedbackReport report;
        report.snapshot = snapshot();
        each.change(report.snapshot);
        // The whole text is compared, so a line that is added, dropped or moved fails, as does a
        // line break after the last one.
        EXPECT_EQ(
            report.systemDetails(),
            "Nolt 1.4.2 (312)\nRunning from: ~/Applications\nSystem: Debian GNU/Linux 12 (bookworm), Linux 6.1.0\n"
            "Computer: ThinkPad, x86_64, 16 GB memory\nRegion: en_US\nTranscription: whisper.cpp\n"
            "Notes writer: Ollama (local)\nMicrophone: allowed\nSystem audio: unknown\n"
            "Sound server: PulseAudio (on PipeWire 1.0.5) 15.0.0\n" +
                each.between + "\nMeetings in library: 42")
            << each.name;
    }
}

TEST(FeedbackReportTest, accessIsReadFromTheSoundServersRouteAndTheEngineInUse) {
    FeedbackSnapshot facts;
    EXPECT_EQ(facts.soundServer, "unknown");
    // This route has an input and no output, so the microphone counts as allowed while system
    // audio stays unknown. The outputMonitor engine is shown as "Standard" and leaves
    // systemAudioOnly unset.
    facts.noteRecording(
        AudioRouteSnapshot{.input = AudioRouteSnapshot::Device{"mic", "Microphone"}, .server = "pulseaudio 16.1"},
        ResolvedSystemAudioEngine::outputMonitor);
    EXPECT_EQ(facts.soundServer, "pulseaudio 16.1");
    EXPECT_EQ(facts.microphone, FeedbackPermission::allowed);
    EXPECT_EQ(facts.systemAudio, FeedbackPermission::unknown);
    EXPECT_EQ(facts.systemAudioEngine, "Standard");
    EXPECT_FALSE(facts.systemAudioOnly);
    // The reverse route, with an output but neither input nor server name. The microphone and the
    // sound server must fall back to unknown; values kept from the first call would fail here.
    facts.noteRecording(AudioRouteSnapshot{.output = AudioRouteSnapshot::Device{"out", "Speakers"}},
                        ResolvedSystemAudioEngine::applicationAudio);
    EXPECT_EQ(facts.microphone, FeedbackPermission::unknown);
    EXPECT_EQ(facts.systemAudio, FeedbackPermission::allowed);
    EXPECT_EQ(facts.systemAudioEngine, "Other apps only (beta)");
    // Checks that a value is present, not which one it is.
    EXPECT_TRUE(facts.systemAudioOnly);
    EXPECT_EQ(facts.soundServer, "unknown");

    // Without a probe run yet, other apps' audio alone is unknown.
    EXPECT_EQ(FeedbackAccess::read(AudioRouteSnapshot{}).systemAudioOnly, FeedbackPermission::unknown);

    for (FeedbackPermission each :
         {FeedbackPermission::allowed, FeedbackPermission::denied, FeedbackPermission::restricted,
          FeedbackPermission::notAsked, FeedbackPermission::notGranted, FeedbackPermission::unknown}) {
        EXPECT_EQ(FeedbackPermissions::parse(FeedbackPermissions::text(each)), each);
    }
    // Parsing is case-sensitive: the report writes "allowed", and the capitalised form gives no
    // value.
    EXPECT_FALSE(FeedbackPermissions::parse("Allowed"));
}

}  // namespace
}  // namespace nolt
