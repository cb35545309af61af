// PulseAudioSystem against a real sound server started by the test (CMakeLists.txt): a private
// PulseAudio, or PipeWire with pipewire-pulse, each with the null sinks "speakers" (the default
// output) and "room" (whose monitor is the default input). SoundServer runs under both;
// ServerGoesAway only under PulseAudio, whose clients may ask it to exit; NoServer with no
// server at all. AudioApplication needs no server.
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <regex>

#include <pulse/context.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <thread>

#include "SoundTools.h"
#include "platform/audio/ApplicationAudioRecording.h"
#include "platform/audio/PulseAudioSystem.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

using Kind = AudioEvent::Kind;

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Events as they arrive, waited for by kind.
class EventLog {
public:
    AudioEventHandler handler() {
        return [this](const AudioEvent& event) {
            std::lock_guard lock(mutex_);
            events_.push_back(event);
            arrived_.notify_all();
        };
    }
    bool waitFor(Kind kind, std::size_t count = 1) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, std::chrono::seconds(30), [&] {
            return static_cast<std::size_t>(std::ranges::count(events_, kind, &AudioEvent::kind)) >= count;
        });
    }
    // Waits until `holds` is true, looking again at each event.
    bool waitUntil(const std::function<bool()>& holds, std::chrono::seconds limit = std::chrono::seconds(30)) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, limit, holds);
    }
    std::vector<AudioEvent> of(Kind kind) {
        std::lock_guard lock(mutex_);
        std::vector<AudioEvent> found;
        std::ranges::copy_if(events_, std::back_inserter(found),
                             [&](const AudioEvent& event) { return event.kind == kind; });
        return found;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<AudioEvent> events_;
};

class SoundServer : public ::testing::Test {
protected:
    void SetUp() override {
        auto connected = PulseAudioSystem::connect();
        ASSERT_TRUE(connected) << connected.error().message() << " " << connected.error().detail;
        system = std::move(*connected);
    }
    void TearDown() override {
        // Leave the defaults as every test expects them.
        run("pactl", {"set-default-sink", "speakers"});
        run("pactl", {"set-default-source", "room.monitor"});
    }

    std::unique_ptr<RecordingStream> record(const AudioInput& input, Recorded& into) {
        auto stream = system->openRecording(input, {}, [&into](const AudioBlock& block) { into.add(block); });
        EXPECT_TRUE(stream) << stream.error().message() << " " << stream.error().detail;
        return stream ? std::move(*stream) : nullptr;
    }

    // The output the server names for a playback stream now. PipeWire describes a new stream
    // before it links it to its sink, and names the sink in a change that follows.
    std::string outputOf(std::uint32_t stream) const {
        for (const AudioStreamInfo& info : system->playbackStreams())
            if (info.index == stream) return info.output;
        return {};
    }

    // Moves a playback stream to `sink` until the system reports it there. WirePlumber may still
    // be settling the stream's last link when the move comes, and then writes the stream's
    // target back over it (to follow the default output, or to its first sink): the stream stays
    // where it was, announced as such, so the move is asked for again.
    bool moveUntilReported(EventLog& log, std::uint32_t stream, const std::string& sink) const {
        for (int attempt = 0; attempt < 30; ++attempt) {
            if (run("pactl", {"move-sink-input", std::to_string(stream), sink}) != 0) return false;
            if (log.waitUntil([&] { return outputOf(stream) == sink; }, std::chrono::seconds(1))) return true;
        }
        return false;
    }

    TemporaryDirectory folder;
    std::unique_ptr<PulseAudioSystem> system;
};

TEST_F(SoundServer, routeNamesTheDefaultInputAndOutput) {
    const AudioRoute route = system->route();
    EXPECT_EQ(route.input.id, "room.monitor");
    EXPECT_EQ(route.output.id, "speakers");
    EXPECT_FALSE(route.output.name.empty());
    EXPECT_FALSE(route.input.name.empty());
    // The server names itself and its version: "pulseaudio 16.1", or PipeWire's pulse server.
    EXPECT_TRUE(
        std::regex_match(route.server, std::regex(R"((pulseaudio|PulseAudio \(on PipeWire [0-9.]+\)) [0-9.]+)")))
        << route.server;
}

TEST_F(SoundServer, recordsTheMicrophoneAndTheSpeakersAtOnceWithTheirLength) {
    // Two pure tones far apart: speech would carry energy near any tone, so its absence could
    // not be told from crosstalk.
    const auto voiceTone = makeTone(folder.path(), "voice", 1000, 2.0);
    const auto tone = makeTone(folder.path(), "tone", 440, 2.0);
    Recorded microphone, speakers;
    const double opened = monotonicSeconds();
    auto microphoneStream = record(AudioInput::defaultInput(), microphone);
    auto speakersStream = record(AudioInput::monitorOfSink("speakers"), speakers);
    ASSERT_TRUE(microphoneStream && speakersStream);

    ChildProcess voice = play(voiceTone, "room", "Voice");
    ChildProcess call = play(tone, "speakers", "Call");
    ASSERT_TRUE(voice.wait(std::chrono::seconds(30)));
    ASSERT_TRUE(call.wait(std::chrono::seconds(30)));
    microphoneStream->stop();
    speakersStream->stop();
    const double stopped = monotonicSeconds();

    // The tone lasts 2 s: the monitor heard (nearly) all of it and nothing much more.
    EXPECT_NEAR(loudSeconds(speakers.samples()), 2.0, 0.25);
    EXPECT_GT(loudSeconds(microphone.samples()), 1.0);
    EXPECT_GT(bandLevel(speakers.samples(), 440), 0.05);
    EXPECT_GT(bandLevel(microphone.samples(), 1000), 0.05);
    // Each track holds only its own sound.
    EXPECT_LT(bandLevel(microphone.samples(), 440), 0.01);
    EXPECT_LT(bandLevel(speakers.samples(), 1000), 0.01);
    // Capture times lie within the recording and never overlap the samples before them. (They
    // may leave gaps: PulseAudio drops a null sink monitor's silence when a client lowers the
    // sink's latency, and the times show where.)
    const auto times = speakers.captureTimes();
    ASSERT_GE(times.size(), 2u);
    EXPECT_TRUE(std::ranges::is_sorted(times));
    EXPECT_GT(times.front(), opened - 0.1);
    EXPECT_LT(times.back(), stopped);
    const double recordedSeconds = static_cast<double>(speakers.samples().size()) / 48000.0;
    EXPECT_GT(times.back() - times.front(), recordedSeconds - 0.1);
}

TEST_F(SoundServer, stoppedRecordingGetsNoMoreBlocks) {
    const auto tone = makeTone(folder.path(), "tone", 440, 3.0);
    std::atomic<bool> stopped{false};
    std::atomic<int> late{0};
    auto stream = system->openRecording(AudioInput::monitorOfSink("speakers"), {}, [&](const AudioBlock&) {
        if (stopped) ++late;
    });
    ASSERT_TRUE(stream);
    ChildProcess call = play(tone, "speakers", "Call");
    (*stream)->stop();
    stopped = true;
    ASSERT_TRUE(call.wait(std::chrono::seconds(30)));
    EXPECT_EQ(late, 0);
}

TEST_F(SoundServer, callApplicationIsRecordedWithoutTheOtherApplication) {
    const auto callTone = makeTone(folder.path(), "call", 440, 3.0);
    const auto otherTone = makeTone(folder.path(), "other", 3000, 3.0);
    Recorded callAudio, wholeSink;
    ApplicationAudioRecording call(*system, {.applicationName = "Call"}, {},
                                   [&](std::uint32_t, const AudioBlock& block) { callAudio.add(block); });
    call.start();
    auto sinkStream = record(AudioInput::monitorOfSink("speakers"), wholeSink);

    ChildProcess caller = play(callTone, "speakers", "Call");
    ChildProcess other = play(otherTone, "speakers", "Music");
    ASSERT_TRUE(caller.wait(std::chrono::seconds(30)));
    ASSERT_TRUE(other.wait(std::chrono::seconds(30)));
    call.stop();
    sinkStream->stop();

    EXPECT_GT(bandLevel(callAudio.samples(), 440), 0.05);
    EXPECT_LT(bandLevel(callAudio.samples(), 3000), 0.002);
    EXPECT_GT(bandLevel(wholeSink.samples(), 3000), 0.05);
}

TEST_F(SoundServer, callApplicationStreamEndingAndReturningIsFollowed) {
    const auto tone = makeTone(folder.path(), "call", 440, 1.0);
    EventLog log;
    auto subscription = system->events(log.handler());
    Recorded callAudio;
    std::mutex mutex;
    std::vector<std::uint32_t> sources;
    ApplicationAudioRecording call(*system, {.applicationName = "Call"}, {},
                                   [&](std::uint32_t stream, const AudioBlock& block) {
                                       {
                                           std::lock_guard lock(mutex);
                                           if (std::ranges::find(sources, stream) == sources.end())
                                               sources.push_back(stream);
                                       }
                                       callAudio.add(block);
                                   });
    call.start();
    EXPECT_TRUE(call.attachedStreams().empty());

    for (int round = 1; round <= 2; ++round) {
        ChildProcess caller = play(tone, "speakers", "Call");
        ASSERT_TRUE(caller.wait(std::chrono::seconds(30)));
        ASSERT_TRUE(log.waitFor(Kind::playbackStreamRemoved, static_cast<std::size_t>(round)));
        EXPECT_TRUE(callAudio.waitUntil([&](const std::vector<float>& samples) {
            return loudSeconds(samples) > 0.7 * round;
        })) << "round "
            << round;
    }
    call.stop();
    std::lock_guard lock(mutex);
    EXPECT_EQ(sources.size(), 2u);  // one recording per stream the call app opened
    EXPECT_TRUE(call.attachedStreams().empty());
    EXPECT_FALSE(call.lastError());
}

TEST_F(SoundServer, aStreamMovedOntoTheRecordedOutputIsReportedAndRecordedAndOneMovedAwayIsLetGo) {
    const auto tone = makeTone(folder.path(), "call", 440, 60.0);  // still playing after both moves
    EventLog log;
    auto subscription = system->events(log.handler());
    Recorded callAudio;
    ApplicationAudioRecording call(*system, {.applicationName = "Call", .output = "speakers"}, {},
                                   [&](std::uint32_t, const AudioBlock& block) { callAudio.add(block); });
    call.start();
    ChildProcess caller = play(tone, "room", "Call");
    ASSERT_TRUE(log.waitFor(Kind::playbackStreamAdded));
    const std::uint32_t stream = log.of(Kind::playbackStreamAdded)[0].stream;
    ASSERT_TRUE(log.waitUntil([&] { return outputOf(stream) == "room"; }));
    EXPECT_TRUE(call.attachedStreams().empty());  // it plays on another output

    // Each move is announced once the server names the new output (PipeWire may name none
    // while it relinks the stream, which is announced too), and the recording follows it.
    ASSERT_TRUE(moveUntilReported(log, stream, "speakers"));
    ASSERT_TRUE(log.waitFor(Kind::playbackStreamMoved));
    EXPECT_EQ(log.of(Kind::playbackStreamMoved).back().stream, stream);
    EXPECT_TRUE(callAudio.waitUntil([](const std::vector<float>& samples) { return loudSeconds(samples) > 0.5; }));

    ASSERT_TRUE(moveUntilReported(log, stream, "room"));
    EXPECT_TRUE(log.waitFor(Kind::recordingStreamRemoved));  // its monitor recording ended
    call.stop();
    caller.terminate(std::chrono::seconds(2));
}

TEST_F(SoundServer, playbackAndRecordingStreamsNameTheirApplication) {
    const auto tone = makeTone(folder.path(), "call", 440, 3.0);
    EventLog log;
    auto subscription = system->events(log.handler());
    ChildProcess caller = play(tone, "speakers", "Call");
    ASSERT_TRUE(log.waitFor(Kind::playbackStreamAdded));
    const auto playback = system->playbackStreams();
    ASSERT_EQ(playback.size(), 1u);
    EXPECT_EQ(playback[0].applicationName, "Call");
    // paplay is pacat under another name; the server reports the binary that runs.
    EXPECT_EQ(playback[0].binary, std::filesystem::canonical("/usr/bin/paplay").filename().string());
    EXPECT_EQ(playback[0].pid, caller.processID());
    EXPECT_TRUE(log.waitUntil([&] { return outputOf(playback[0].index) == "speakers"; }));

    Recorded heard;
    auto stream = record(AudioInput::defaultInput(), heard);
    ASSERT_TRUE(log.waitFor(Kind::recordingStreamAdded));
    const auto recording = system->recordingStreams();
    EXPECT_TRUE(std::ranges::any_of(recording, [](const AudioStreamInfo& info) { return info.pid == getpid(); }));
    caller.terminate(std::chrono::seconds(2));
}

// A recording stream opened corked, as a call app holds the microphone open but paused: the
// sound server says so. Made with libpulse itself, since no command-line client corks.
class CorkedRecording {
public:
    CorkedRecording() : loop_(pa_threaded_mainloop_new()) {
        pa_threaded_mainloop_start(loop_);
        pa_threaded_mainloop_lock(loop_);
        context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Corked");
        pa_context_set_state_callback(
            context_,
            [](pa_context*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); },
            loop_);
        pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr);
        while (PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) && pa_context_get_state(context_) != PA_CONTEXT_READY)
            pa_threaded_mainloop_wait(loop_);
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, 48000, 1};
        pa_proplist* properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_APPLICATION_PROCESS_BINARY, "teams-for-linux");
        stream_ = pa_stream_new_with_proplist(context_, "held", &spec, nullptr, properties);
        pa_proplist_free(properties);
        pa_stream_connect_record(stream_, nullptr, nullptr, PA_STREAM_START_CORKED);
        pa_threaded_mainloop_unlock(loop_);
    }
    ~CorkedRecording() {
        pa_threaded_mainloop_lock(loop_);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        pa_threaded_mainloop_unlock(loop_);
        pa_threaded_mainloop_stop(loop_);
        pa_threaded_mainloop_free(loop_);
    }

private:
    pa_threaded_mainloop* loop_;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
};

TEST_F(SoundServer, recordingStreamsSayWhetherTheyRunAndWhichSandboxedAppOpenedThem) {
    EventLog log;
    auto subscription = system->events(log.handler());
    auto portal =
        ChildProcess::spawn({.program = "parecord",
                             .arguments = {"--property=application.process.binary=firefox",
                                           "--property=pipewire.access.portal.app_id=org.mozilla.firefox", "/dev/null"},
                             .captureErrorOutput = false});
    ASSERT_TRUE(portal) << portal.error().message();
    CorkedRecording held;
    ASSERT_TRUE(log.waitFor(Kind::recordingStreamAdded, 2));
    auto find = [&](std::string_view binary) {
        for (const AudioStreamInfo& info : system->recordingStreams())
            if (info.binary == binary) return std::optional(info);
        return std::optional<AudioStreamInfo>();
    };
    // PipeWire describes a new stream as corked until it runs, then again once it does.
    auto settled = [&] {
        const auto firefox = find("firefox");
        return firefox && !firefox->corked && find("teams-for-linux");
    };
    for (int attempt = 0; attempt < 200 && !settled(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const auto firefox = find("firefox");
    const auto teams = find("teams-for-linux");
    ASSERT_TRUE(firefox && teams);
    EXPECT_EQ(firefox->flatpakID, "org.mozilla.firefox");
    EXPECT_FALSE(firefox->corked);
    EXPECT_TRUE(teams->corked);
    EXPECT_EQ(teams->flatpakID, "");
    portal->terminate(std::chrono::seconds(2));
}

TEST_F(SoundServer, defaultDeviceChangesDuringARecordingAreReported) {
    EventLog log;
    auto subscription = system->events(log.handler());
    Recorded heard;
    auto stream = record(AudioInput::defaultInput(), heard);

    ASSERT_EQ(run("pactl", {"set-default-sink", "room"}), 0);
    ASSERT_TRUE(log.waitFor(Kind::defaultOutputChanged));
    EXPECT_EQ(system->route().output.id, "room");

    ASSERT_EQ(run("pactl", {"set-default-source", "speakers.monitor"}), 0);
    ASSERT_TRUE(log.waitFor(Kind::defaultInputChanged));
    EXPECT_EQ(system->route().input.id, "speakers.monitor");

    // The default-input recording moved with the default: it hears what the speakers play. The
    // server moves the stream some time after it announced the new default (PipeWire's session
    // manager does it on its own turn), so the tone lasts long enough to be heard after a slow move.
    const auto tone = makeTone(folder.path(), "tone", 440, 4.0);
    ChildProcess call = play(tone, "speakers", "Call");
    ASSERT_TRUE(call.wait(std::chrono::seconds(30)));
    EXPECT_TRUE(heard.waitUntil([](const std::vector<float>& samples) { return loudSeconds(samples) > 0.7; }));
}

TEST_F(SoundServer, anInputDeviceThatComesAndGoesIsReportedWithItsBusAndASinksMonitorIsNot) {
    EventLog log;
    auto subscription = system->events(log.handler());
    // A USB headset's microphone; then a new sink, whose monitor is no input device.
    ASSERT_EQ(run("pactl", {"load-module", "module-remap-source", "master=room.monitor", "source_name=headset",
                            "source_properties=device.bus=usb"}),
              0);
    ASSERT_TRUE(log.waitFor(Kind::inputDeviceAdded));
    ASSERT_EQ(run("pactl", {"load-module", "module-remap-sink", "master=room", "sink_name=dock"}), 0);
    ASSERT_EQ(run("pactl", {"unload-module", "module-remap-source"}), 0);
    ASSERT_TRUE(log.waitFor(Kind::inputDeviceRemoved));
    run("pactl", {"unload-module", "module-remap-sink"});
    const std::vector<AudioEvent> added = log.of(Kind::inputDeviceAdded);
    const std::vector<AudioEvent> removed = log.of(Kind::inputDeviceRemoved);
    ASSERT_EQ(added.size(), 1u);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(added.front().bus, "usb");
    EXPECT_EQ(removed.front().bus, "usb");
    EXPECT_EQ(added.front().stream, removed.front().stream);
}

TEST_F(SoundServer, inputsLeaveOutTheSinksMonitorsAndChoosingOneMakesItTheDefault) {
    // A webcam's microphone that hears the room.
    ASSERT_EQ(run("pactl", {"load-module", "module-remap-source", "master=room.monitor", "source_name=webcam",
                            "source_properties=device.description=Webcam"}),
              0);
    // Read the devices afresh: the module's source is there from the start.
    auto connected = PulseAudioSystem::connect();
    ASSERT_TRUE(connected);
    PulseAudioSystem& fresh = **connected;
    auto ids = [&fresh] {
        std::vector<std::string> ids;
        for (const AudioDevice& input : fresh.inputs()) ids.push_back(input.id);
        std::ranges::sort(ids);
        return ids;
    };
    // The default input stays listed although it is a monitor; the speakers' monitor is not.
    EXPECT_EQ(ids(), (std::vector<std::string>{"room.monitor", "webcam"}));

    ASSERT_TRUE(fresh.setDefaultInput("webcam"));
    EXPECT_EQ(fresh.route().input, (AudioDevice{"webcam", "Webcam"}));
    EXPECT_EQ(ids(), (std::vector<std::string>{"webcam"}));
    Recorded heard;
    auto stream =
        fresh.openRecording(AudioInput::defaultInput(), {}, [&heard](const AudioBlock& block) { heard.add(block); });
    ASSERT_TRUE(stream);
    ChildProcess voice = play(makeTone(folder.path(), "voice", 440, 3.0), "room", "Voice");
    EXPECT_TRUE(heard.waitUntil([](const std::vector<float>& samples) { return loudSeconds(samples) > 0.7; }));
    voice.terminate(std::chrono::seconds(2));
    stream->reset();

    const auto missing = fresh.setDefaultInput("no-such-source");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, AudioError::Kind::noDevice);
    EXPECT_EQ(fresh.route().input.id, "webcam");
    run("pactl", {"set-default-source", "room.monitor"});
    run("pactl", {"unload-module", "module-remap-source"});
}

TEST_F(SoundServer, missingSinkOrStreamIsNoDevice) {
    const std::vector<AudioInput> inputs = {AudioInput::monitorOfSink("no-such-sink"),
                                            AudioInput::monitorOfStream(999999)};
    for (const AudioInput& input : inputs) {
        auto stream = system->openRecording(input, {}, [](const AudioBlock&) {});
        ASSERT_FALSE(stream);
        EXPECT_EQ(stream.error().kind, AudioError::Kind::noDevice);
    }
}

TEST_F(SoundServer, openingFromAHandlerFailsInsteadOfHanging) {
    std::promise<std::optional<AudioError::Kind>> outcome;  // none: it opened
    std::atomic<bool> tried{false};
    auto subscription = system->events([&](const AudioEvent& event) {
        if (event.kind != Kind::playbackStreamAdded || tried.exchange(true)) return;
        auto stream = system->openRecording(AudioInput::monitorOfStream(event.stream), {}, [](const AudioBlock&) {});
        outcome.set_value(stream ? std::nullopt : std::optional(stream.error().kind));
    });
    ChildProcess caller = play(makeTone(folder.path(), "call", 440, 1.0), "speakers", "Call");
    auto result = outcome.get_future();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(result.get(), AudioError::Kind::streamFailed);
    ASSERT_TRUE(caller.wait(std::chrono::seconds(30)));
}

TEST(ServerGoesAway, recordingsEndAndNewOnesSayThereIsNoServer) {
    auto system = PulseAudioSystem::connect();
    ASSERT_TRUE(system);
    EventLog log;
    auto subscription = (*system)->events(log.handler());
    auto stream = (*system)->openRecording(AudioInput::defaultInput(), {}, [](const AudioBlock&) {});
    ASSERT_TRUE(stream);

    ASSERT_EQ(run("pactl", {"exit"}), 0);
    ASSERT_TRUE(log.waitFor(Kind::serverLost));
    EXPECT_TRUE((*stream)->ended());
    auto again = (*system)->openRecording(AudioInput::defaultInput(), {}, [](const AudioBlock&) {});
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().kind, AudioError::Kind::noServer);
    EXPECT_NE(again.error().message().find("No sound server is running"), std::string::npos);
}

TEST(NoServer, connectingSaysThereIsNoServer) {
    auto system = PulseAudioSystem::connect();
    ASSERT_FALSE(system);
    EXPECT_EQ(system.error().kind, AudioError::Kind::noServer);
    EXPECT_EQ(system.error().caseName(), "noServer");
    EXPECT_NE(system.error().message().find("Start PulseAudio or PipeWire"), std::string::npos);
}

TEST(AudioApplication, ownsAStreamWhenAnyGivenTraitMatches) {
    const AudioStreamInfo helper{7, 4242, "chromium", "Chromium"};
    struct Case {
        AudioApplication application;
        bool owns;
    };
    const std::vector<Case> cases = {
        {{.pid = 4242}, true},
        {{.pid = 1}, false},
        {{.binary = "chromium"}, true},
        {{.applicationName = "Chromium"}, true},
        {{.pid = 1, .binary = "chromium"}, true},  // a helper process plays for the app
        {{.pid = 1, .binary = "firefox", .applicationName = "Firefox"}, false},
        {{}, false},  // no traits match nothing
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].application.owns(helper), cases[i].owns) << "case " << i;
    EXPECT_FALSE(AudioApplication{}.owns(AudioStreamInfo{}));  // empty traits never match empty ones
}

TEST(AudioApplication, everyOtherProcessOwnsEveryStreamButThatProcesssOwn) {
    const AudioApplication others = AudioApplication::everyOtherThan(4242);
    EXPECT_FALSE(others.owns({7, 4242, "nolt", "Nolt"}));
    EXPECT_TRUE(others.owns({8, 17, "paplay", "Call"}));
    EXPECT_TRUE(others.owns({9, std::nullopt, "", ""}));  // a client that names no process is not ours
}

TEST(AudioApplication, keptToAnOutputOwnsOnlyTheStreamsPlayingThere) {
    const AudioStreamInfo onSpeakers{.index = 7, .pid = 17, .applicationName = "Call", .output = "speakers"};
    const AudioStreamInfo inRoom{.index = 8, .pid = 17, .applicationName = "Call", .output = "room"};
    for (const AudioApplication& application :
         {AudioApplication::everyOtherThan(4242, "speakers"), AudioApplication{.pid = 17, .output = "speakers"}}) {
        EXPECT_TRUE(application.owns(onSpeakers));
        EXPECT_FALSE(application.owns(inRoom));
    }
    EXPECT_TRUE(AudioApplication::everyOtherThan(4242).owns(inRoom));  // no output: every output
}

}  // namespace
}  // namespace nolt::test
