/*
 * Mirrors the sound server's state in a cache and turns its changes into events, over one libpulse
 * context served by one loop thread. Server callbacks run on that thread with the loop lock held,
 * write the cache under cacheMutex_, and call handlers only after releasing it. Plain readers take
 * cacheMutex_ alone, while calls that need an answer take the loop lock, start an operation and
 * sleep until its callback signals. Where both locks are needed, the loop lock comes first.
 * start() must fill the cache before it sets connected_, which is what lets changes be announced.
 */
#include "platform/audio/PulseAudioSystem.h"

#include <pulse/error.h>
#include <pulse/proplist.h>
#include <pulse/rtclock.h>
#include <pulse/subscribe.h>
#include <pulse/timeval.h>

#include <charconv>

#include "core/base/MutexLock.h"
#include "platform/audio/PulseLoopLock.h"
#include "platform/audio/PulseRecordingStream.h"

namespace nolt {
namespace {

std::string property(const pa_proplist* properties, const char* key) {
    // pa_proplist_gets returns null for a missing key and for a value that is not text, so both
    // read as an empty string. The result is a copy, because the pointer belongs to the property
    // list, which libpulse frees after the callback.
    const char* value = properties ? pa_proplist_gets(properties, key) : nullptr;
    return value ? value : "";
}

// PipeWire's portal names a sandboxed client; PulseAudio's own Flatpak support does not, so
// "application.flatpak.id" (set by some clients themselves) is read too.
std::string flatpakID(const pa_proplist* properties) {
    std::string id = property(properties, "pipewire.access.portal.app_id");
    return id.empty() ? property(properties, "application.flatpak.id") : id;
}

// Builds the cached description of a stream from the client's own properties. Every property is
// optional: a missing text stays empty and a missing process id stays nullopt.
AudioStreamInfo streamInfo(std::uint32_t index, const pa_proplist* properties, bool corked, std::string output) {
    AudioStreamInfo info{index,
                         std::nullopt,
                         property(properties, PA_PROP_APPLICATION_PROCESS_BINARY),
                         property(properties, PA_PROP_APPLICATION_NAME),
                         flatpakID(properties),
                         corked,
                         std::move(output)};
    const std::string pid = property(properties, PA_PROP_APPLICATION_PROCESS_ID);
    pid_t value = 0;
    const auto [end, error] = std::from_chars(pid.data(), pid.data() + pid.size(), value);
    // The whole text must be a number that fits pid_t. "1234" gives 1234; "12a" stops at the 'a'
    // before the end, so the pid stays absent rather than becoming 12. Empty or overflowing text
    // leaves it absent too.
    if (error == std::errc() && end == pid.data() + pid.size() && !pid.empty()) info.pid = value;
    return info;
}

}  // namespace

// Owns one entry of handlers_ through its id, and removes it on destruction. It keeps a reference
// to the system, so it must not outlive it.
class PulseAudioSystem::Subscription final : public AudioSubscription {
public:
    Subscription(PulseAudioSystem& system, std::uint64_t id) : system_(system), id_(id) {}
    ~Subscription() override {
        // Handlers are called with the loop lock held, so taking it here waits for a running
        // callback to finish. Once the destructor returns, the handler cannot be called again.
        PulseLoopLock lock(system_.loop_);
        system_.handlers_.erase(id_);
    }

private:
    PulseAudioSystem& system_;
    std::uint64_t id_;
};

PulseAudioSystem::PulseAudioSystem() = default;

std::expected<std::unique_ptr<PulseAudioSystem>, AudioError> PulseAudioSystem::connect() {
    // The constructor is private, so std::make_unique cannot be used. If start() fails halfway,
    // the destructor cleans up whatever loop_ and context_ it had already created.
    std::unique_ptr<PulseAudioSystem> system(new PulseAudioSystem());
    if (auto started = system->start(); !started) return std::unexpected(started.error());
    return system;
}

// Connects, waits for the context to be ready, subscribes to changes and then reads the full state
// once. Until the loop thread runs, nothing else touches the context, so the first part needs no
// loop lock; everything after pa_threaded_mainloop_start does.
std::expected<void, AudioError> PulseAudioSystem::start() {
    loop_ = pa_threaded_mainloop_new();
    if (!loop_) return std::unexpected(AudioError{AudioError::Kind::noServer, "no main loop"});
    pa_threaded_mainloop_set_name(loop_, "nolt-sound");
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Nolt");
    if (!context_) return std::unexpected(AudioError{AudioError::Kind::noServer, "no context"});
    // Both callbacks are installed before connecting, so no state change is missed: the wait below
    // is woken by contextChanged.
    pa_context_set_state_callback(context_, &PulseAudioSystem::contextChanged, this);
    pa_context_set_subscribe_callback(context_, &PulseAudioSystem::serverChanged, this);
    // A null server name selects libpulse's default server. NOAUTOSPAWN makes the connection fail
    // when no server runs, instead of starting one.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return std::unexpected(AudioError{AudioError::Kind::noServer, pa_strerror(pa_context_errno(context_))});
    if (pa_threaded_mainloop_start(loop_) < 0)
        return std::unexpected(AudioError{AudioError::Kind::noServer, "the main loop did not start"});

    PulseLoopLock lock(loop_);
    // The state is read again after every wake, because a signal on the loop only says that
    // something happened. Connecting passes through several good states before READY; FAILED or
    // TERMINATED ends the wait with the context's error.
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(context_);
        if (state == PA_CONTEXT_READY) break;
        if (!PA_CONTEXT_IS_GOOD(state))
            return std::unexpected(AudioError{AudioError::Kind::noServer, pa_strerror(pa_context_errno(context_))});
        lock.wait();
    }
    const auto mask = static_cast<pa_subscription_mask_t>(
        PA_SUBSCRIPTION_MASK_SERVER | PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE |
        PA_SUBSCRIPTION_MASK_SINK_INPUT | PA_SUBSCRIPTION_MASK_SOURCE_OUTPUT);
    lock.finish(pa_context_subscribe(context_, mask, &PulseAudioSystem::succeeded, this));
    // Each list callback signals the loop on its last entry; the subscription is on already,
    // so whatever changes meanwhile arrives as an event afterwards.
    lock.finish(pa_context_get_server_info(context_, &PulseAudioSystem::serverInfo, this));
    // Sinks are read before playback streams, because sinkInputInfo looks up the sink's name in
    // the cache. In the other order, each stream's output would start out empty.
    lock.finish(pa_context_get_sink_info_list(context_, &PulseAudioSystem::sinkInfo, this));
    lock.finish(pa_context_get_source_info_list(context_, &PulseAudioSystem::sourceInfo, this));
    lock.finish(pa_context_get_sink_input_info_list(context_, &PulseAudioSystem::sinkInputInfo, this));
    lock.finish(pa_context_get_source_output_info_list(context_, &PulseAudioSystem::sourceOutputInfo, this));
    MutexLock cache(cacheMutex_);
    // Set last, with the loop lock still held, so no callback runs between the final list and this
    // line. While it is false, the callbacks fill the cache without announcing what they find as
    // new.
    connected_ = true;
    return {};
}

// Copes with each stage start() may have reached: no loop, a loop without a context, or both.
PulseAudioSystem::~PulseAudioSystem() {
    if (!loop_) return;
    if (context_) {
        {
            PulseLoopLock lock(loop_);
            // With the callbacks removed first, the disconnect below does not reach
            // contextChanged, so an orderly shutdown is not announced as serverLost.
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_set_subscribe_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_);
        }
        // The loop lock has been released by the end of the inner scope. Stopping joins the loop
        // thread, which needs that lock to finish, so stopping while holding it would deadlock.
        pa_threaded_mainloop_stop(loop_);
        pa_context_unref(context_);
    } else {
        pa_threaded_mainloop_stop(loop_);
    }
    pa_threaded_mainloop_free(loop_);
}

AudioDevice PulseAudioSystem::shown(const Device& device) {
    return {device.name, device.description.empty() ? "Unknown device" : device.description};
}

AudioRoute PulseAudioSystem::route() const {
    MutexLock cache(cacheMutex_);
    // The server gives its defaults by name while the maps are keyed by index, hence the search. A
    // default named "mic" that is not described yet gives {"mic", "Unknown device"}; with no
    // default, both fields are empty.
    const auto named = [](const std::map<std::uint32_t, Device>& devices, const std::string& name) {
        for (const auto& [index, device] : devices)
            if (device.name == name) return shown(device);
        return AudioDevice{name, name.empty() ? "" : "Unknown device"};
    };
    return {named(sources_, defaultSource_), named(sinks_, defaultSink_), server_};
}

std::vector<AudioDevice> PulseAudioSystem::inputs() const {
    MutexLock cache(cacheMutex_);
    std::vector<AudioDevice> inputs;
    // The map is ordered by index, which fixes the order of the result. A monitor is listed only
    // while it is the default source, so the current input can be found in the list.
    for (const auto& [index, source] : sources_)
        if (!source.monitor || source.name == defaultSource_) inputs.push_back(shown(source));
    return inputs;
}

std::expected<void, AudioError> PulseAudioSystem::setDefaultInput(const std::string& id) {
    if (auto error = unusable()) return std::unexpected(*error);
    // Shared by the two callbacks below through a pointer to this stack frame, so neither may run
    // after the function returns.
    struct Reply {
        pa_threaded_mainloop* loop;
        bool success = false;
        bool late = false;
    } reply{loop_};
    PulseLoopLock lock(loop_);
    lock.finish(pa_context_set_default_source(
        context_, id.c_str(),
        [](pa_context*, int success, void* data) {
            auto* reply = static_cast<Reply*>(data);
            reply->success = success != 0;
            pa_threaded_mainloop_signal(reply->loop, 0);
        },
        &reply));
    // False when the server refuses, and also when the connection ends before the callback has
    // run, since that is the initial value.
    if (!reply.success) return std::unexpected(AudioError{AudioError::Kind::noDevice, "no source named " + id});
    // PipeWire's session manager applies the choice after the server has answered: read the
    // defaults now, then wait for the change event that names the new input, two seconds at most.
    pa_time_event* deadline = pa_context_rttime_new(
        context_, pa_rtclock_now() + 2 * PA_USEC_PER_SEC,
        [](pa_mainloop_api*, pa_time_event*, const timeval*, void* data) {
            auto* reply = static_cast<Reply*>(data);
            reply->late = true;
            pa_threaded_mainloop_signal(reply->loop, 0);
        },
        &reply);
    lock.finish(pa_context_get_server_info(context_, &PulseAudioSystem::serverInfo, this));
    // Also true once the server is lost, because no change event would come after that.
    // contextChanged signals the loop, so the wait ends at once instead of running to the
    // deadline.
    const auto applied = [&] {
        MutexLock cache(cacheMutex_);
        return defaultSource_ == id || lost_;
    };
    while (deadline && !reply.late && !applied()) lock.wait();
    // Freed while the loop lock is held, so the timer cannot fire between the wait and this line
    // and write to `reply` after it is gone.
    if (deadline) pa_threaded_mainloop_get_api(loop_)->time_free(deadline);
    return {};
}

std::vector<AudioStreamInfo> PulseAudioSystem::playbackStreams() const {
    MutexLock cache(cacheMutex_);
    std::vector<AudioStreamInfo> streams;
    for (const auto& [index, info] : playback_) streams.push_back(info);
    return streams;
}

std::vector<AudioStreamInfo> PulseAudioSystem::recordingStreams() const {
    MutexLock cache(cacheMutex_);
    std::vector<AudioStreamInfo> streams;
    for (const auto& [index, info] : recording_) streams.push_back(info);
    return streams;
}

std::expected<std::unique_ptr<RecordingStream>, AudioError> PulseAudioSystem::openRecording(const AudioInput& input,
                                                                                            AudioFormat format,
                                                                                            BlockHandler onBlock) {
    // Opening waits for the server, which cannot answer while its own thread waits.
    if (pa_threaded_mainloop_in_thread(loop_))
        return std::unexpected(AudioError{AudioError::Kind::streamFailed, "opened from the sound server's thread"});
    // Stays empty for an input kind that none of the branches below handles, which leaves the
    // choice of source to the stream's opening.
    PulseRecordingStream::Target target;
    {
        // Held only while the target is chosen. Opening waits for the server, and the loop's
        // callbacks take this mutex, so keeping it any longer would block them.
        MutexLock cache(cacheMutex_);
        if (!connected_ || lost_) return std::unexpected(AudioError{AudioError::Kind::noServer, {}});
        if (input.kind == AudioInput::Kind::sinkMonitor) {
            // A sink is recorded through its monitor source, so the sink's id is translated to
            // that source's name.
            for (const auto& [index, sink] : sinks_)
                if (sink.name == input.sink) target.source = sink.monitorSource;
            if (!target.source)
                return std::unexpected(AudioError{AudioError::Kind::noDevice, "no sink named " + input.sink});
        } else if (input.kind == AudioInput::Kind::streamMonitor) {
            if (!playback_.contains(input.stream))
                return std::unexpected(
                    AudioError{AudioError::Kind::noDevice, "no playback stream " + std::to_string(input.stream)});
            // One stream's monitor is selected by stream index, not by source name, so
            // target.source stays unset.
            target.monitoredStream = input.stream;
        } else if (input.kind == AudioInput::Kind::namedSource) {
            // Passed on as given, without a lookup in sources_; a name the server does not know is
            // not caught here.
            target.source = input.source;
        }
    }
    auto stream = PulseRecordingStream::open(loop_, context_, target, format, std::move(onBlock));
    if (!stream) return std::unexpected(stream.error());
    return std::unique_ptr<RecordingStream>(std::move(*stream));
}

std::unique_ptr<AudioSubscription> PulseAudioSystem::events(AudioEventHandler onEvent) {
    PulseLoopLock lock(loop_);
    // Ids only count up and are not reused, so destroying a Subscription removes its own handler
    // and no later one.
    const std::uint64_t id = nextHandler_++;
    handlers_.emplace(id, std::move(onEvent));
    return std::make_unique<Subscription>(*this, id);
}

// The check made before every call that waits. On the loop's own thread such a wait would never
// end, because that thread has to deliver the answer. cacheMutex_ is released on return, before
// the caller takes the loop lock.
std::optional<AudioError> PulseAudioSystem::unusable() const {
    if (pa_threaded_mainloop_in_thread(loop_))
        return AudioError{AudioError::Kind::streamFailed, "called from the sound server's thread"};
    MutexLock cache(cacheMutex_);
    if (!connected_ || lost_) return AudioError{AudioError::Kind::noServer, {}};
    return std::nullopt;
}

namespace {

// What a module call's callback hands back to the waiting caller.
struct ModuleReply {
    pa_threaded_mainloop* loop = nullptr;
    // The starting values mean failure. If the connection ends before the callback has run, the
    // caller still finds PA_INVALID_INDEX, or success false, and reports an error.
    std::uint32_t index = PA_INVALID_INDEX;
    bool success = false;
    std::vector<AudioModule> modules;
};

// Reads the context's latest error, so it is called with the loop lock still held, before another
// operation can replace it.
std::string contextError(pa_context* context) { return pa_strerror(pa_context_errno(context)); }

}  // namespace

std::expected<std::uint32_t, AudioError> PulseAudioSystem::loadModule(const std::string& name,
                                                                      const std::string& argument) {
    if (auto error = unusable()) return std::unexpected(*error);
    PulseLoopLock lock(loop_);
    ModuleReply reply{.loop = loop_};
    lock.finish(pa_context_load_module(
        context_, name.c_str(), argument.c_str(),
        [](pa_context*, std::uint32_t index, void* data) {
            auto* reply = static_cast<ModuleReply*>(data);
            reply->index = index;
            pa_threaded_mainloop_signal(reply->loop, 0);
        },
        &reply));
    if (reply.index == PA_INVALID_INDEX)
        return std::unexpected(AudioError{AudioError::Kind::streamFailed, contextError(context_)});
    return reply.index;
}

std::expected<void, AudioError> PulseAudioSystem::unloadModule(std::uint32_t index) {
    if (auto error = unusable()) return std::unexpected(*error);
    PulseLoopLock lock(loop_);
    ModuleReply reply{.loop = loop_};
    lock.finish(pa_context_unload_module(
        context_, index,
        [](pa_context*, int success, void* data) {
            auto* reply = static_cast<ModuleReply*>(data);
            reply->success = success != 0;
            pa_threaded_mainloop_signal(reply->loop, 0);
        },
        &reply));
    if (!reply.success) return std::unexpected(AudioError{AudioError::Kind::noDevice, contextError(context_)});
    return {};
}

std::expected<std::vector<AudioModule>, AudioError> PulseAudioSystem::modules() {
    if (auto error = unusable()) return std::unexpected(*error);
    PulseLoopLock lock(loop_);
    ModuleReply reply{.loop = loop_};
    // The callback runs once per module with last 0, then once more with a null info: last is
    // positive at the end of the list and negative on an error. Two modules make three calls. An
    // empty list still ends with a positive last, so it succeeds with no modules.
    lock.finish(pa_context_get_module_info_list(
        context_,
        [](pa_context*, const pa_module_info* info, int last, void* data) {
            auto* reply = static_cast<ModuleReply*>(data);
            if (info && !last)
                reply->modules.push_back(
                    {info->index, info->name ? info->name : "", info->argument ? info->argument : ""});
            reply->success = reply->success || last > 0;
            pa_threaded_mainloop_signal(reply->loop, 0);
        },
        &reply));
    if (!reply.success) return std::unexpected(AudioError{AudioError::Kind::streamFailed, contextError(context_)});
    return reply.modules;
}

// Calls handlers in the order they subscribed. The ids are copied first because a handler may
// change the map; one added during the round does not see this event.
void PulseAudioSystem::send(AudioEvent event) {
    // A handler may end its own subscription; look each one up again before calling it.
    std::vector<std::uint64_t> ids;
    for (const auto& [id, handler] : handlers_) ids.push_back(id);
    for (const std::uint64_t id : ids)
        if (auto found = handlers_.find(id); found != handlers_.end()) found->second(event);
}

// Wakes start(), which is waiting for the subscription to be confirmed.
void PulseAudioSystem::succeeded(pa_context*, int, void* self) {
    pa_threaded_mainloop_signal(static_cast<PulseAudioSystem*>(self)->loop_, 0);
}

void PulseAudioSystem::lost(pa_mainloop_api*, void* self) {
    static_cast<PulseAudioSystem*>(self)->send({AudioEvent::Kind::serverLost, 0});
}

void PulseAudioSystem::contextChanged(pa_context* context, void* self) {
    auto* system = static_cast<PulseAudioSystem*>(self);
    const pa_context_state_t state = pa_context_get_state(context);
    // Reached when the context has failed or terminated. The stream maps are emptied without
    // removal events, since serverLost stands for them all; the device maps and default names stay
    // as last known.
    if (!PA_CONTEXT_IS_GOOD(state)) {
        bool wasConnected = false;
        {
            MutexLock cache(system->cacheMutex_);
            // Read before lost_ is set, so that only the first loss after a successful start is
            // announced. A failure while connecting is reported by start() instead.
            wasConnected = system->connected_ && !system->lost_;
            system->lost_ = true;
            system->playback_.clear();
            system->recording_.clear();
        }
        // libpulse fails the context's streams right after this callback: announce the loss
        // once they have ended, so a listener finds every recording ended.
        if (wasConnected)
            pa_mainloop_api_once(pa_threaded_mainloop_get_api(system->loop_), &PulseAudioSystem::lost, self);
    }
    pa_threaded_mainloop_signal(system->loop_, 0);
}

void PulseAudioSystem::serverChanged(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index,
                                     void* self) {
    auto* system = static_cast<PulseAudioSystem*>(self);
    // The event type packs two values into one number. A removed playback stream arrives as 0x22:
    // the facility mask keeps 0x02, a sink input, and the type mask keeps 0x20, a removal.
    const auto facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const bool removed = (type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_REMOVE;
    pa_operation* operation = nullptr;
    switch (facility) {
        case PA_SUBSCRIPTION_EVENT_SERVER:
            operation = pa_context_get_server_info(context, &PulseAudioSystem::serverInfo, self);
            break;
        case PA_SUBSCRIPTION_EVENT_SINK:
        case PA_SUBSCRIPTION_EVENT_SOURCE: {
            const bool sink = facility == PA_SUBSCRIPTION_EVENT_SINK;
            if (removed) {
                // Copied before the erase, because the event sent afterwards still needs the
                // device's bus. It stays empty for sinks, monitors and unknown indexes, whose
                // removal is not announced.
                std::optional<Device> input;
                bool announce = false;
                {
                    MutexLock cache(system->cacheMutex_);
                    auto& devices = sink ? system->sinks_ : system->sources_;
                    if (auto found = devices.find(index); found != devices.end()) {
                        if (!sink && !found->second.monitor) input = found->second;
                        devices.erase(found);
                    }
                    announce = system->connected_;
                }
                if (announce && input) system->send({AudioEvent::Kind::inputDeviceRemoved, index, input->bus});
            } else if (sink) {
                // Asked for before the stream list, so that a new sink is in the cache by the time
                // sinkInputInfo looks up its name.
                if (pa_operation* described =
                        pa_context_get_sink_info_by_index(context, index, &PulseAudioSystem::sinkInfo, self))
                    pa_operation_unref(described);
                // PipeWire's pulse server does not always announce a stream it moved to another
                // sink, but the sinks it moved between change: their streams are described again.
                operation = pa_context_get_sink_input_info_list(context, &PulseAudioSystem::sinkInputInfo, self);
            } else {
                operation = pa_context_get_source_info_by_index(context, index, &PulseAudioSystem::sourceInfo, self);
            }
            break;
        }
        case PA_SUBSCRIPTION_EVENT_SINK_INPUT:
            if (removed)
                system->forget(&PulseAudioSystem::playback_, index, AudioEvent::Kind::playbackStreamRemoved);
            else
                operation = pa_context_get_sink_input_info(context, index, &PulseAudioSystem::sinkInputInfo, self);
            break;
        case PA_SUBSCRIPTION_EVENT_SOURCE_OUTPUT:
            if (removed)
                system->forget(&PulseAudioSystem::recording_, index, AudioEvent::Kind::recordingStreamRemoved);
            else
                operation =
                    pa_context_get_source_output_info(context, index, &PulseAudioSystem::sourceOutputInfo, self);
            break;
        default: break;
    }
    // Releasing the reference does not cancel the request; its callback still comes later on this
    // thread. Waiting for it here would deadlock. It is null after a removal, or when the request
    // could not be made.
    if (operation) pa_operation_unref(operation);
}

void PulseAudioSystem::serverInfo(pa_context*, const pa_server_info* info, void* self) {
    auto* system = static_cast<PulseAudioSystem*>(self);
    // Info is null when the request failed; the cache then keeps its old values, but the signal
    // below must still wake whoever waits.
    if (info) {
        bool inputChanged = false;
        bool outputChanged = false;
        bool announce = false;
        {
            MutexLock cache(system->cacheMutex_);
            const std::string source = info->default_source_name ? info->default_source_name : "";
            const std::string sink = info->default_sink_name ? info->default_sink_name : "";
            // Compared before the new names are stored. A server change that leaves both defaults
            // alone therefore sends nothing.
            inputChanged = source != system->defaultSource_;
            outputChanged = sink != system->defaultSink_;
            system->defaultSource_ = source;
            system->defaultSink_ = sink;
            system->server_ = info->server_name ? info->server_name : "";
            // The space is added only after a name: "pulseaudio" and "16.1" give "pulseaudio
            // 16.1", while a version alone gives "16.1".
            if (info->server_version)
                system->server_ += std::string(system->server_.empty() ? "" : " ") + info->server_version;
            announce = system->connected_;
        }
        if (announce && inputChanged) system->send({AudioEvent::Kind::defaultInputChanged, 0});
        if (announce && outputChanged) system->send({AudioEvent::Kind::defaultOutputChanged, 0});
    }
    pa_threaded_mainloop_signal(system->loop_, 0);
}

void PulseAudioSystem::sinkInfo(pa_context*, const pa_sink_info* info, int last, void* self) {
    auto* system = static_cast<PulseAudioSystem*>(self);
    // Only real entries are stored. The closing call, or the error for a sink that vanished before
    // it was described, has no info and merely signals.
    if (info && !last) {
        MutexLock cache(system->cacheMutex_);
        system->sinks_[info->index] = {info->name ? info->name : "", info->description ? info->description : "",
                                       info->monitor_source_name ? info->monitor_source_name : ""};
    }
    pa_threaded_mainloop_signal(system->loop_, 0);
}

void PulseAudioSystem::sourceInfo(pa_context*, const pa_source_info* info, int last, void* self) {
    auto* system = static_cast<PulseAudioSystem*>(self);
    if (info && !last) {
        // A source that monitors no sink has PA_INVALID_INDEX here; such a source counts as a real
        // input.
        const bool monitor = info->monitor_of_sink != PA_INVALID_INDEX;
        const std::string bus = property(info->proplist, "device.bus");
        bool arrived = false;
        {
            MutexLock cache(system->cacheMutex_);
            // Those listed at connection were there before: only later ones arrive.
            arrived = system->connected_ && !monitor && !system->sources_.contains(info->index);
            system->sources_[info->index] = {
                info->name ? info->name : "", info->description ? info->description : "", {}, monitor, bus};
        }
        if (arrived) system->send({AudioEvent::Kind::inputDeviceAdded, info->index, bus});
    }
    pa_threaded_mainloop_signal(system->loop_, 0);
}

// Takes cacheMutex_ and releases it on return. sinkInputInfo calls it while building learn()'s
// argument, so it is finished before learn() locks the same mutex.
std::string PulseAudioSystem::sinkName(std::uint32_t index) const {
    MutexLock cache(cacheMutex_);
    const auto found = sinks_.find(index);
    return found == sinks_.end() ? std::string() : found->second.name;
}

// A move to another sink arrives as a change of the stream, described afresh.
void PulseAudioSystem::sinkInputInfo(pa_context*, const pa_sink_input_info* info, int last, void* self) {
    auto* system = static_cast<PulseAudioSystem*>(self);
    if (info && !last)
        system->learn(&PulseAudioSystem::playback_,
                      streamInfo(info->index, info->proplist, info->corked != 0, system->sinkName(info->sink)),
                      AudioEvent::Kind::playbackStreamAdded);
    pa_threaded_mainloop_signal(system->loop_, 0);
}

// A recording stream gets an empty output every time, so learn() never sees it change and never
// reports it as moved.
void PulseAudioSystem::sourceOutputInfo(pa_context*, const pa_source_output_info* info, int last, void* self) {
    auto* system = static_cast<PulseAudioSystem*>(self);
    if (info && !last)
        system->learn(&PulseAudioSystem::recording_, streamInfo(info->index, info->proplist, info->corked != 0, {}),
                      AudioEvent::Kind::recordingStreamAdded);
    pa_threaded_mainloop_signal(system->loop_, 0);
}

void PulseAudioSystem::learn(std::map<std::uint32_t, AudioStreamInfo> PulseAudioSystem::*streams, AudioStreamInfo info,
                             AudioEvent::Kind kind) {
    bool added = false;
    bool moved = false;
    bool announce = false;
    // Kept aside because info is moved into the map before the events that need its index are
    // sent.
    const std::uint32_t index = info.index;
    {
        MutexLock cache(cacheMutex_);
        auto& known = this->*streams;
        const auto found = known.find(index);
        added = found == known.end();
        // Compared before the entry is overwritten. Stream 7 going from sink "a" to "b" counts as
        // moved, and so does one whose output was empty until its sink became known. A change of
        // corked alone updates the cache silently.
        moved = !added && found->second.output != info.output;
        known.insert_or_assign(index, std::move(info));
        announce = connected_;
    }
    if (!announce) return;
    if (added) send({kind, index});
    if (moved) send({AudioEvent::Kind::playbackStreamMoved, index});
}

void PulseAudioSystem::forget(std::map<std::uint32_t, AudioStreamInfo> PulseAudioSystem::*streams, std::uint32_t index,
                              AudioEvent::Kind kind) {
    bool removed = false;
    {
        MutexLock cache(cacheMutex_);
        // Nothing is sent for an index the map does not hold, such as a stream that ended before
        // it was ever described, so a removal is announced only for a stream that was in the
        // cache.
        removed = (this->*streams).erase(index) > 0;
    }
    if (removed) send({kind, index});
}

}  // namespace nolt
