// AudioSystem on libpulse's threaded main loop: one connection, one loop thread. A server
// subscription keeps the cached route, sinks, sources and application streams current and
// turns changes into AudioEvents; nothing here ever polls. Served by PulseAudio and by
// PipeWire's pipewire-pulse. When the server goes away, every recording ends, serverLost is
// sent once, and later recordings fail with noServer. See AudioSystem for the thread contract.
#pragma once

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/thread-mainloop.h>

#include <cstdint>
#include <map>
#include <string>

#include "core/base/Mutex.h"
#include "platform/audio/AudioSystem.h"

namespace nolt {

class PulseAudioSystem final : public AudioSystem {
public:
    // Connects to the server PULSE_SERVER names (or the session's own); noServer when none answers.
    [[nodiscard]] static std::expected<std::unique_ptr<PulseAudioSystem>, AudioError> connect();
    ~PulseAudioSystem() override;
    PulseAudioSystem(const PulseAudioSystem&) = delete;
    PulseAudioSystem& operator=(const PulseAudioSystem&) = delete;

    AudioRoute route() const override;
    std::vector<AudioDevice> inputs() const override;
    [[nodiscard]] std::expected<void, AudioError> setDefaultInput(const std::string& id) override;
    std::vector<AudioStreamInfo> playbackStreams() const override;
    std::vector<AudioStreamInfo> recordingStreams() const override;
    [[nodiscard]] std::expected<std::unique_ptr<RecordingStream>, AudioError> openRecording(
        const AudioInput& input, AudioFormat format, BlockHandler onBlock) override;
    std::unique_ptr<AudioSubscription> events(AudioEventHandler onEvent) override;
    [[nodiscard]] std::expected<std::uint32_t, AudioError> loadModule(const std::string& name,
                                                                      const std::string& argument) override;
    [[nodiscard]] std::expected<void, AudioError> unloadModule(std::uint32_t index) override;
    [[nodiscard]] std::expected<std::vector<AudioModule>, AudioError> modules() override;

private:
    class Subscription;
    struct Device {
        std::string name;
        std::string description;
        std::string monitorSource;  // sinks only
        bool monitor = false;       // sources only: a sink's monitor
        std::string bus;            // sources only: "device.bus"
    };
    // For a person: its description, else "Unknown device".
    static AudioDevice shown(const Device& device);

    PulseAudioSystem();
    [[nodiscard]] std::expected<void, AudioError> start();
    // With the loop lock held: noServer when the server is gone, or a call from its thread.
    std::optional<AudioError> unusable() const;

    static void succeeded(pa_context* context, int success, void* self);
    static void lost(pa_mainloop_api* api, void* self);
    static void contextChanged(pa_context* context, void* self);
    static void serverChanged(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index, void* self);
    static void serverInfo(pa_context* context, const pa_server_info* info, void* self);
    static void sinkInfo(pa_context* context, const pa_sink_info* info, int last, void* self);
    static void sourceInfo(pa_context* context, const pa_source_info* info, int last, void* self);
    static void sinkInputInfo(pa_context* context, const pa_sink_input_info* info, int last, void* self);
    static void sourceOutputInfo(pa_context* context, const pa_source_output_info* info, int last, void* self);
    // The id of the sink with this index; empty when the cache does not know it.
    std::string sinkName(std::uint32_t index) const;

    // Change one of the stream maps under the cache lock (named by member: a reference to it
    // would be taken before the lock is). learn() announces a new stream as `kind`, and a known
    // one whose output changed as playbackStreamMoved (only playback streams name one).
    void forget(std::map<std::uint32_t, AudioStreamInfo> PulseAudioSystem::*streams, std::uint32_t index,
                AudioEvent::Kind kind);
    void learn(std::map<std::uint32_t, AudioStreamInfo> PulseAudioSystem::*streams, AudioStreamInfo info,
               AudioEvent::Kind kind);
    void send(AudioEvent event);  // on the loop's thread

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;

    mutable Mutex cacheMutex_;
    bool connected_ GUARDED_BY(cacheMutex_) = false;
    bool lost_ GUARDED_BY(cacheMutex_) = false;
    std::string defaultSink_ GUARDED_BY(cacheMutex_);
    std::string defaultSource_ GUARDED_BY(cacheMutex_);
    std::string server_ GUARDED_BY(cacheMutex_);
    std::map<std::uint32_t, Device> sinks_ GUARDED_BY(cacheMutex_);
    std::map<std::uint32_t, Device> sources_ GUARDED_BY(cacheMutex_);
    std::map<std::uint32_t, AudioStreamInfo> playback_ GUARDED_BY(cacheMutex_);
    std::map<std::uint32_t, AudioStreamInfo> recording_ GUARDED_BY(cacheMutex_);

    // Changed and called only under the loop lock, so a handler never runs once removed.
    std::map<std::uint64_t, AudioEventHandler> handlers_;
    std::uint64_t nextHandler_ = 0;
};

}  // namespace nolt
