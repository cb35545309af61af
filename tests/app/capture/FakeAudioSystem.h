// A sound server for the sources' rules: a settable route and list of inputs (choosing one
// makes it the route's input), a settable list of playback streams, recordings that open or fail as
// scripted (each open noted with the time on the given clock), modules that load or fail, and
// events the test sends. A sink that keeps what the sources tell it.
#pragma once

#include <map>
#include <mutex>

#include "app/capture/CaptureSink.h"
#include "platform/audio/AudioSystem.h"

namespace nolt::test {

// One mutex guards the route, inputs, modules, openings and handlers, so a source may call in from
// its own thread while the test inspects the result through openings() or modules().
class FakeAudioSystem final : public AudioSystem {
public:
    // The clock is kept by reference and read at each openRecording, so it must outlive this
    // object.
    explicit FakeAudioSystem(const Clock& clock) : clock_(clock) {}

    struct Open {
        AudioInput input;
        // Monotonic seconds: the difference between two openings is the delay before a retry.
        double at = 0;
    };

    AudioRoute route() const override {
        std::lock_guard lock(mutex_);
        return routeNow;
    }
    std::vector<AudioDevice> inputs() const override {
        std::lock_guard lock(mutex_);
        return inputsNow;
    }
    std::expected<void, AudioError> setDefaultInput(const std::string& id) override {
        std::lock_guard lock(mutex_);
        // Only the input half of the route changes. No event is sent, so a test that wants the
        // source to notice must call send() itself. An unknown id leaves the route as it was.
        for (const AudioDevice& input : inputsNow) {
            if (input.id != id) continue;
            routeNow.input = input;
            return {};
        }
        return std::unexpected(AudioError{AudioError::Kind::noDevice, "no source named " + id});
    }
    // Read without the mutex, as is the recording list, so set both before another thread can ask
    // for them.
    std::vector<AudioStreamInfo> playbackStreams() const override { return playback; }
    std::vector<AudioStreamInfo> recordingStreams() const override { return recording; }
    // The format and block handler are dropped, so a stream opened here never delivers audio.
    std::expected<std::unique_ptr<RecordingStream>, AudioError> openRecording(const AudioInput& input, AudioFormat,
                                                                              BlockHandler) override {
        std::lock_guard lock(mutex_);
        // Noted before the scripted refusal, so failed attempts count too. With failOpens at 2,
        // three calls leave three openings and only the third returns a stream.
        opens.push_back({input, clock_.monotonicSeconds()});
        if (failOpens > 0) {
            --failOpens;
            return std::unexpected(AudioError{AudioError::Kind::streamFailed, "refused"});
        }
        return std::make_unique<Stream>();
    }
    std::unique_ptr<AudioSubscription> events(AudioEventHandler onEvent) override {
        std::lock_guard lock(mutex_);
        // Ids start at 1 and are not reused, so a subscription that ends removes its own handler
        // and no later one.
        handlers_[++lastHandler_] = std::move(onEvent);
        return std::make_unique<Subscription>(*this, lastHandler_);
    }
    std::expected<std::uint32_t, AudioError> loadModule(const std::string& name, const std::string& argument) override {
        std::lock_guard lock(mutex_);
        if (failModules) return std::unexpected(AudioError{AudioError::Kind::streamFailed, "no such module"});
        loaded.push_back({++lastModule_, name, argument});
        return lastModule_;
    }
    std::expected<void, AudioError> unloadModule(std::uint32_t index) override {
        std::lock_guard lock(mutex_);
        // An index that matches nothing is still reported as success.
        std::erase_if(loaded, [&](const AudioModule& module) { return module.index == index; });
        return {};
    }
    std::expected<std::vector<AudioModule>, AudioError> modules() override {
        std::lock_guard lock(mutex_);
        return loaded;
    }

    void send(AudioEvent event) {
        std::vector<AudioEventHandler> handlers;
        {
            // Handlers are copied under the lock and called after it is released. A handler that
            // asks for route() or drops its subscription locks the same non-recursive mutex, and
            // would deadlock if it were still held.
            std::lock_guard lock(mutex_);
            for (const auto& [id, handler] : handlers_) handlers.push_back(handler);
        }
        for (const auto& handler : handlers) handler(event);
    }
    std::vector<Open> openings() const {
        std::lock_guard lock(mutex_);
        return opens;
    }

    // Set before the source runs, or under the source's control queue.
    AudioRoute routeNow{{"room.monitor", "Room"}, {"speakers", "Speakers"}};
    std::vector<AudioDevice> inputsNow{{"room.monitor", "Room"}, {"headset_mic", "Headset microphone"}};
    int failOpens = 0;
    // Stays in force until the test resets it, unlike failOpens, which counts down.
    bool failModules = false;
    std::vector<AudioModule> loaded;

    // The applications' playback and recording streams the server lists.
    std::vector<AudioStreamInfo> playback;
    std::vector<AudioStreamInfo> recording;

private:
    struct Stream final : RecordingStream {
        void stop() override {}
        // Stays false even after stop(), so a source never sees its stream end by itself.
        bool ended() const override { return false; }
    };
    struct Subscription final : AudioSubscription {
        Subscription(FakeAudioSystem& system, int id) : system(system), id(id) {}
        // Takes the system's mutex, so the system must outlive its subscriptions.
        ~Subscription() override {
            std::lock_guard lock(system.mutex_);
            system.handlers_.erase(id);
        }
        FakeAudioSystem& system;
        int id;
    };

    const Clock& clock_;
    mutable std::mutex mutex_;
    std::vector<Open> opens;
    std::map<int, AudioEventHandler> handlers_;
    int lastHandler_ = 0;
    std::uint32_t lastModule_ = 0;
};

// Has no lock of its own, so calls and checks must not overlap across threads.
class KeepingSink final : public CaptureSink {
public:
    explicit KeepingSink(MainLoop& loop) : loop_(loop) {}
    MainLoop& captureQueue() override { return loop_; }
    void append(const CaptureBuffer&, const AudioArtifact::Source&) override { ++buffers; }
    void sourceFailed(std::string message) override { failures.push_back(std::move(message)); }
    // A call without a message is kept as an empty entry, so the number and order of calls stay
    // visible.
    void systemAudioIssue(std::optional<std::string> message) override { issues.push_back(std::move(message)); }

    int buffers = 0;
    std::vector<std::string> failures;
    std::vector<std::optional<std::string>> issues;

private:
    MainLoop& loop_;
};

}  // namespace nolt::test
