// The sources' rules on virtual time: rebuilds on device changes and after a wake, their retry
// delays and their log lines, a stop while a retry waits, echo cancellation and its fallback,
// and the call audio's stall watchdog.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "FakeAudioSystem.h"
#include "app/capture/CallAudioSource.h"
#include "app/capture/MicrophoneSource.h"
#include "app/capture/StandardRecorderSource.h"
#include "core/async/ManualLoop.h"
#include "core/diagnostics/CapturingMirror.h"
#include "core/files/PosixFileSystem.h"

namespace nolt::test {
namespace {

// Each test drives a source by hand: it sends an event or a wake, moves the loop's clock, then
// reads what was opened, logged or told to the sink. No real time passes, so the expected times
// are exact.
class SoundServerSources : public ::testing::Test {
protected:
    // Failed attempts are in the list too, since the fake notes every try to open. Rounding to
    // hundredths lets times summed from several delays compare equal to plain literals.
    std::vector<double> openedAt() {
        std::vector<double> times;
        for (const auto& open : system.openings()) times.push_back(std::round(open.at * 100) / 100);
        return times;
    }
    // Lines of `event`; with `reason`, only those giving it.
    std::size_t logged(const std::string& event, const std::string& reason = {}) {
        // Without the flush, lines the log still holds could be missing from the count.
        log.flush();
        std::size_t count = 0;
        for (const auto& message : mirror.messages())
            count += message.line.find("\"event\":\"" + event + "\"") != std::string::npos &&
                     (reason.empty() || message.line.find("\"reason\":\"" + reason + "\"") != std::string::npos);
        return count;
    }

    // The order of these members matters: the log and the fake system take the loop's clock as
    // they are built, and the log also takes the files and the mirror, so those must come first
    // and outlive them.
    ManualLoop loop;
    PosixFileSystem files;
    CapturingMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, loop.clock(), mirror};
    FakeAudioSystem system{loop.clock()};
    std::shared_ptr<KeepingSink> sink = std::make_shared<KeepingSink>(loop);
};

TEST_F(SoundServerSources, aMicrophoneRestartRetriesWithGrowingDelaysUntilItWorks) {
    MicrophoneSource microphone(system, log, false, std::nullopt, &loop);
    ASSERT_TRUE(microphone.start(sink));
    system.failOpens = 6;
    system.send({AudioEvent::Kind::defaultInputChanged, 0});
    loop.runUntilIdle();
    loop.advance(30);
    // The start is at 0 and the first rebuild 0.2 s after the change. The six failures then wait
    // 0.5, 1, 2, 4, 8 and 10 s, the last wait being capped, so the seventh try works at 25.7.
    EXPECT_EQ(openedAt(), (std::vector<double>{0, 0.2, 0.7, 1.7, 3.7, 7.7, 15.7, 25.7}));
    EXPECT_EQ(logged("microphone.engine.restartFailed"), 6u);
    EXPECT_EQ(logged("microphone.engine.restarted"), 1u);
    // A success starts the sequence again.
    system.failOpens = 1;
    system.send({AudioEvent::Kind::defaultInputChanged, 0});
    loop.runUntilIdle();
    loop.advance(1);
    // Kept in a variable because each call returns a new vector, and both iterators below must
    // come from the same one.
    const auto times = openedAt();
    // The clock stood at 30 when the change came. The failure at 30.2 is followed by a wait of 0.5
    // s again, not the 10 s the earlier run had reached.
    EXPECT_EQ(std::vector<double>(times.end() - 2, times.end()), (std::vector<double>{30.2, 30.7}));
    microphone.stop();
}

TEST_F(SoundServerSources, changesWhileARebuildWaitsAreDroppedAndStopEndsAPendingRetry) {
    MicrophoneSource microphone(system, log, false, std::nullopt, &loop);
    ASSERT_TRUE(microphone.start(sink));
    system.send({AudioEvent::Kind::defaultInputChanged, 0});
    loop.advance(0.1);
    // The rebuild for the first change is due at 0.2 s, so this one at 0.1 s falls into its wait
    // and adds no opening.
    system.send({AudioEvent::Kind::defaultInputChanged, 0});
    loop.advance(1);
    EXPECT_EQ(system.openings().size(), 2u);  // the start and one rebuild

    system.failOpens = 1;
    system.send({AudioEvent::Kind::defaultInputChanged, 0});
    loop.advance(0.3);  // the rebuild failed; a retry waits
    EXPECT_EQ(system.openings().size(), 3u);
    microphone.stop();
    // The change came at 1.1 s and its rebuild failed at 1.3 s, so the retry would be due at 1.8
    // s. Twenty seconds more would show it if stopping had left it scheduled.
    loop.advance(20);
    EXPECT_EQ(system.openings().size(), 3u);
}

TEST_F(SoundServerSources, echoCancellationIsLoadedForTheRecordingOrGivesWayToThePlainInput) {
    {
        // The block ends the first microphone before module loading is made to fail for the
        // second.
        MicrophoneSource microphone(system, log, true, std::nullopt, &loop);
        ASSERT_TRUE(microphone.start(sink));
        ASSERT_EQ(system.loaded.size(), 1u);
        // The module is given both ends: the input it cleans and the output whose sound it takes
        // out.
        EXPECT_NE(system.loaded[0].argument.find("source_master=room.monitor sink_master=speakers"), std::string::npos);
        // The recording must open the source the module provides. Opening the default input would
        // succeed as well, but without the cancellation.
        EXPECT_EQ(system.openings().back().input, AudioInput::namedSource(*microphone.echoCancelledSource()));
        EXPECT_EQ(microphone.voiceProcessingActive(), true);
        microphone.stop();
        // The module belongs to the recording, so stopping has to unload it from the sound server.
        EXPECT_TRUE(system.loaded.empty());
    }
    system.failModules = true;
    MicrophoneSource microphone(system, log, true, std::nullopt, &loop);
    // A module that can't load doesn't fail the start: the source records the default input and
    // reports that voice processing is off.
    ASSERT_TRUE(microphone.start(sink));
    EXPECT_EQ(system.openings().back().input, AudioInput::defaultInput());
    EXPECT_EQ(microphone.voiceProcessingActive(), false);
    EXPECT_EQ(logged("microphone.voiceProcessing.failed"), 1u);
    // The system log reads why in its own line.
    log.flush();
    EXPECT_EQ(std::ranges::count(mirror.messages(),
                                 std::string("Voice processing unavailable: The sound server couldn't start the "
                                             "recording. Check your sound settings, then try again."),
                                 &CapturingMirror::Message::line),
              1);
    microphone.stop();

    system.routeNow.input = {};
    // Echo cancellation is off here because modules still fail to load. The error can then come
    // only from the missing input.
    MicrophoneSource none(system, log, false, std::nullopt, &loop);
    auto started = none.start(sink);
    ASSERT_FALSE(started);
    EXPECT_EQ(describe(started.error()), MicrophoneSource::noInputMessage());
}

TEST_F(SoundServerSources, silentCallAudioIsRebuiltThreeTimesThenGivenUp) {
    CallAudioSource call(
        system, log, [] { return AudioApplication{.applicationName = "Call"}; }, &loop);
    ASSERT_TRUE(call.start(sink));
    // The three rebuilds wait 0.2, 2 and 4 s after their stalls. At 17.5 s all of them are done
    // and the fourth stall is still ahead.
    loop.advance(17.5);
    EXPECT_EQ(logged("systemAudio.tap.stalled"), 3u);
    EXPECT_EQ(logged("systemAudio.tap.rebuilt"), 3u);
    EXPECT_EQ(logged("systemAudio.tap.gaveUp"), 0u);
    loop.advance(1);  // the fourth stall, at 18 s
    EXPECT_EQ(logged("systemAudio.tap.gaveUp"), 1u);
    // The list holds a single entry, so the first three stalls were logged without telling the
    // sink anything.
    EXPECT_EQ(sink->issues, std::vector<std::optional<std::string>>{TapStallWatchdog::notArrivingMessage()});
    loop.advance(30);
    EXPECT_EQ(call.rebuilds(), 3);  // no more until sound or a device change

    // A device change wakes the source even after it gave up. Two changes in a row share one
    // rebuild, which takes the total from 3 to 4.
    system.send({AudioEvent::Kind::defaultOutputChanged, 0});
    system.send({AudioEvent::Kind::defaultOutputChanged, 0});
    loop.runUntilIdle();
    loop.advance(0.5);
    EXPECT_EQ(call.rebuilds(), 4);
    call.stop();
    EXPECT_EQ(logged("systemAudio.tap.stop"), 1u);
}

TEST_F(SoundServerSources, aWakeRebuildsEachSourceOnceAndStartsTheCallAudioWatchdogAfresh) {
    MicrophoneSource microphone(system, log, false, std::nullopt, &loop);
    CallAudioSource call(
        system, log, [] { return AudioApplication{.applicationName = "Call"}; }, &loop);
    ASSERT_TRUE(microphone.start(sink));
    ASSERT_TRUE(call.start(sink));
    loop.advance(18.5);  // the silent call audio has given up
    ASSERT_EQ(logged("systemAudio.tap.gaveUp"), 1u);
    ASSERT_EQ(logged("systemAudio.tap.stalled"), 3u);

    // Two wakes within the delay rebuild once.
    for (int wake = 0; wake < 2; ++wake) {
        microphone.woke();
        call.woke();
    }
    loop.runUntilIdle();
    loop.advance(0.5);
    EXPECT_EQ(logged("microphone.engine.restarted", "wake"), 1u);
    // Filtering by reason leaves out the three rebuilds the stalls had caused earlier.
    EXPECT_EQ(logged("systemAudio.tap.rebuilt", "wake"), 1u);
    EXPECT_EQ(call.rebuilds(), 4);
    // The watchdog watches again: still no sound, so the rebuilt call audio stalls once more.
    loop.advance(3);
    // The count goes from 3 to 4 instead of a second giving up, which shows that the wake also
    // cleared the number of stalls so far.
    EXPECT_EQ(logged("systemAudio.tap.stalled"), 4u);

    microphone.stop();
    call.stop();
    // Taken after both stops, so any opening beyond this number would come from a wake reaching a
    // stopped source.
    const std::size_t opened = system.openings().size();
    microphone.woke();
    call.woke();
    loop.advance(1);
    EXPECT_EQ(system.openings().size(), opened);
}

TEST_F(SoundServerSources, theStandardRecorderLogsEachRebuildAndEachFailedOne) {
    StandardRecorderSource standard(system, log, true, &loop);
    ASSERT_TRUE(standard.start(sink));
    standard.woke();
    loop.runUntilIdle();
    loop.advance(0.5);
    EXPECT_EQ(logged("systemAudio.standard.rebuilt", "wake"), 1u);

    // The tries come 0.2, 0.7 and 1.7 s after the change, all within the 2 s below. The first
    // failure is logged with the reason for the rebuild, and what follows it with "retry".
    system.failOpens = 2;
    system.send({AudioEvent::Kind::defaultOutputChanged, 0});
    loop.runUntilIdle();
    loop.advance(2);
    EXPECT_EQ(logged("systemAudio.standard.rebuildFailed", "outputDevice"), 1u);
    EXPECT_EQ(logged("systemAudio.standard.rebuildFailed", "retry"), 1u);
    EXPECT_EQ(logged("systemAudio.standard.rebuilt", "retry"), 1u);
    standard.stop();
}

TEST_F(SoundServerSources, aLostSoundServerTellsTheSinkTheErrorItself) {
    StandardRecorderSource standard(system, log, false, &loop);
    ASSERT_TRUE(standard.start(sink));
    system.send({AudioEvent::Kind::serverLost, 0});
    // The clock isn't moved: the loss must reach the sink at once, not after a rebuild or retry
    // delay.
    loop.runUntilIdle();
    // The person reads it after "Capture stopped unexpectedly: ", so it carries no prefix of its own.
    const AudioError lost{AudioError::Kind::noServer, {}};
    EXPECT_EQ(sink->failures, std::vector<std::string>{lost.message()});
    standard.stop();
}

TEST_F(SoundServerSources, theStandardRecorderTimesTheTrackByTheOutputAndRecordsEveryOtherProcesssStreamsThere) {
    // Stream 3 is the one to record at first. Stream 4 has this process's own id and is left out
    // on either output, and stream 5 plays on another output until the default changes.
    system.playback = {{.index = 3, .pid = 17, .applicationName = "Call", .output = "speakers"},
                       {.index = 4, .pid = getpid(), .applicationName = "Nolt", .output = "speakers"},
                       {.index = 5, .pid = 17, .applicationName = "Music", .output = "room"}};
    StandardRecorderSource standard(system, log, false, &loop);
    ASSERT_TRUE(standard.start(sink));
    std::vector<AudioInput> opened;
    for (const auto& open : system.openings()) opened.push_back(open.input);
    EXPECT_EQ(opened, (std::vector{AudioInput::monitorOfSink("speakers"), AudioInput::monitorOfStream(3)}));

    // A new default output: its monitor, and the streams playing there.
    system.routeNow.output = {"room", "Room"};
    system.send({AudioEvent::Kind::defaultOutputChanged, 0});
    loop.runUntilIdle();
    loop.advance(0.5);
    // Only the local list is emptied. The fake keeps its openings from the start, so the first two
    // inputs appear again ahead of the new pair.
    opened.clear();
    for (const auto& open : system.openings()) opened.push_back(open.input);
    EXPECT_EQ(opened, (std::vector{AudioInput::monitorOfSink("speakers"), AudioInput::monitorOfStream(3),
                                   AudioInput::monitorOfSink("room"), AudioInput::monitorOfStream(5)}));
    standard.stop();
}

}  // namespace
}  // namespace nolt::test
