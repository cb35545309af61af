/*
 * Records the microphone as mono buffers, either straight from an input or through an
 * echo-cancelling module loaded into the sound server for this source. open() tries the module
 * first when echo reduction is wanted and falls back to plain recording; within both, a chosen
 * input gives way to the default one. record() opens the stream and hands its buffers to the sink,
 * and close() undoes what open() set up. changed() asks for a rebuild after device or server
 * events, and rebuilt() logs how it went.
 */
#include "app/capture/MicrophoneSource.h"

#include <unistd.h>

#include "app/capture/CaptureSampleBuffers.h"
#include "app/capture/SystemAudioTapCleanup.h"
#include "core/base/MutexLock.h"

namespace nolt {
namespace {

// The value of `key=` in a module's argument text.
std::string argumentValue(const std::string& argument, std::string_view key) {
    // With the key source_name, "source_name=m1 sink_name=m1.sink" gives begin 12, a space at 14
    // and so "m1". For the last argument find() returns npos, and substr() then takes the rest of
    // the text. A missing key gives an empty text.
    const std::string needle = std::string(key) + "=";
    const std::size_t at = argument.find(needle);
    if (at == std::string::npos) return {};
    const std::size_t begin = at + needle.size();
    return argument.substr(begin, argument.find(' ', begin) - begin);
}

}  // namespace

std::string MicrophoneSource::noInputMessage() {
    return "No microphone input is available. Choose an input in the sound settings.";
}

MicrophoneSource::MicrophoneSource(AudioSystem& system, DiagnosticLog& log, bool voiceProcessing,
                                   std::optional<std::string> input, MainLoop* control)
    : SoundServerSource(system, log, "app.nolt.Nolt.microphone", RetryCount::beforeDelay, control),
      voiceProcessing_(voiceProcessing), input_(std::move(input)) {}

// A virtual call made from a base class's destructor would no longer reach this class's methods,
// so the stop belongs here, while the object is whole.
MicrophoneSource::~MicrophoneSource() { stop(); }

std::optional<std::string> MicrophoneSource::echoCancelledSource() const {
    // The name is copied out under the lock, because open() and close() may change it on another
    // thread.
    MutexLock lock(moduleMutex_);
    if (moduleSource_.empty()) return std::nullopt;
    return moduleSource_;
}

int MicrophoneSource::removeLeftovers(AudioSystem& system, DiagnosticLog& log) {
    std::expected<std::vector<AudioModule>, AudioError> modules = system.modules();
    if (!modules) return 0;
    // The source_name of a module carries the uid that openEchoCancelled() built from its process
    // id, and the cleanup judges each module by that name.
    std::vector<SystemAudioTapCleanup::Object> objects;
    for (const AudioModule& module : *modules)
        if (module.name == echoCancelModule)
            objects.push_back({module.index, argumentValue(module.argument, "source_name")});
    const auto leftovers =
        SystemAudioTapCleanup::leftovers(objects, {}, ::getpid(), SystemAudioTapCleanup::isProcessAlive);
    for (const std::uint32_t index : leftovers) (void)system.unloadModule(index);
    if (!leftovers.empty())
        log.log(DiagnosticCategory::capture, "systemAudio.tap.leftoversRemoved", DiagnosticLevel::warning,
                {{DiagnosticField::count, DiagnosticValue::integer(static_cast<std::int64_t>(leftovers.size()))}});
    // Counts the modules judged left over; the results of unloading them are not looked at.
    return static_cast<int>(leftovers.size());
}

std::expected<void, CaptureStartError> MicrophoneSource::record(const AudioInput& input) {
    // The callback holds its own share of the sink reference and never touches this object, so a
    // late block cannot reach a source that is gone. A block that monoSample() rejects is dropped.
    std::shared_ptr<CaptureSinkReference> sink = sink_;
    auto stream = system_.openRecording(input, {48000, 1}, [sink](const AudioBlock& block) {
        if (std::optional<CaptureBuffer> buffer = CaptureSampleBuffers::monoSample(block))
            sink->deliver(std::move(*buffer), AudioArtifact::Source::microphone);
    });
    if (!stream) return std::unexpected(errorOf(stream.error()));
    stream_ = std::move(*stream);
    return {};
}

std::expected<void, CaptureStartError> MicrophoneSource::openEchoCancelled(const std::string& master) {
    const AudioRoute route = system_.route();
    // The module needs an input to clean and an output whose sound it takes out, so without either
    // nothing is loaded.
    if (master.empty() || route.output.id.empty()) return std::unexpected(CaptureSourceError{noInputMessage(), {}});
    // The random part keeps two modules of one process apart, and the process id lets
    // removeLeftovers() recognise them later.
    const std::string name = SystemAudioTapCleanup::uid(::getpid(), UUID::random());
    const std::string argument = "source_name=" + name + " sink_name=" + name + ".sink source_master=" + master +
                                 " sink_master=" + route.output.id + " aec_method=webrtc";
    std::expected<std::uint32_t, AudioError> loaded = system_.loadModule(std::string(echoCancelModule), argument);
    if (!loaded) return std::unexpected(errorOf(loaded.error()));
    // Kept before recording starts, so that the failure path below can unload the module;
    // otherwise it would stay in the server with nobody recording from it.
    module_ = *loaded;
    std::expected<void, CaptureStartError> recorded = record(AudioInput::namedSource(name));
    if (!recorded) {
        (void)system_.unloadModule(*module_);
        module_.reset();
        return recorded;
    }
    // The name is published only once recording from it works, so echoCancelledSource() never
    // names a module that failed.
    MutexLock lock(moduleMutex_);
    moduleSource_ = name;
    return recorded;
}

std::expected<void, CaptureStartError> MicrophoneSource::open() {
    const std::string defaultInput = system_.route().input.id;
    if (voiceProcessing_ && !voiceProcessingFailed_) {
        // This source's own module is unloaded by now, so every one of this process is left over.
        removeLeftovers(system_, log_);
        std::expected<void, CaptureStartError> echo = openEchoCancelled(input_.value_or(defaultInput));
        // Only worth a second try when an input was chosen, since without one the first try
        // already used the default.
        if (!echo && input_) echo = openEchoCancelled(defaultInput);
        if (echo) {
            log_.log(DiagnosticCategory::capture, "microphone.engine.start",
                     {{DiagnosticField::echoReduction, DiagnosticValue::boolean(true)},
                      {DiagnosticField::kind, DiagnosticValue::token("audioUnit")},
                      {DiagnosticField::sampleRate, DiagnosticValue::number(48000)},
                      {DiagnosticField::channels, DiagnosticValue::integer(1)}});
            return echo;
        }
        DiagnosticFields fields = diagnosticFields(echo.error());
        fields.set(DiagnosticField::kind, DiagnosticValue::token("audioUnit"));
        fields.set(DiagnosticField::reason, DiagnosticValue::token("start"));
        log_.log(DiagnosticCategory::capture, "microphone.voiceProcessing.failed", DiagnosticLevel::warning, fields);
        // While this flag is set, later calls of open() skip the module and go straight to plain
        // recording, so a rebuild does not repeat the failed attempt.
        voiceProcessingFailed_ = true;
        log_.note(DiagnosticCategory::capture, DiagnosticLevel::warning,
                  "Voice processing unavailable: " + describe(echo.error()));
    }
    // Starts as an error so that having neither a chosen nor a default input ends with this
    // message. If a chosen input fails and there is no default, the error of that attempt is
    // returned instead.
    std::expected<void, CaptureStartError> plain = std::unexpected(CaptureSourceError{noInputMessage(), {}});
    if (input_) plain = record(AudioInput::namedSource(*input_));
    // A chosen input that is gone gives way to the default one.
    if (!plain && !defaultInput.empty()) plain = record(AudioInput::defaultInput());
    if (plain)
        log_.log(DiagnosticCategory::capture, "microphone.engine.start",
                 {{DiagnosticField::echoReduction, DiagnosticValue::boolean(false)},
                  {DiagnosticField::sampleRate, DiagnosticValue::number(48000)},
                  {DiagnosticField::channels, DiagnosticValue::integer(1)}});
    return plain;
}

void MicrophoneSource::close() {
    // The stream goes before the module because it may be recording from the module's source. Each
    // part is tested or simply cleared, so closing twice, or after a failed open(), does no harm.
    if (stream_) stream_->stop();
    stream_.reset();
    if (module_) (void)system_.unloadModule(*module_);
    module_.reset();
    MutexLock lock(moduleMutex_);
    moduleSource_.clear();
}

void MicrophoneSource::changed(const AudioEvent& event) {
    // A change of the default input asks for a rebuild even when a chosen input is set, as open()
    // may have fallen back to the default. Other kinds of event are ignored.
    if (event.kind == AudioEvent::Kind::defaultInputChanged) scheduleRebuild("inputDevice", 0.2);
    if (event.kind == AudioEvent::Kind::serverLost) scheduleRebuild("configurationChange", 0.2);
}

void MicrophoneSource::rebuilt(ConstantText reason, const std::optional<CaptureStartError>& error, int failures,
                               double) {
    if (!error) {
        log_.log(DiagnosticCategory::capture, "microphone.engine.restarted",
                 {{DiagnosticField::reason, DiagnosticValue::token(reason)}});
        return;
    }
    DiagnosticFields fields = diagnosticFields(*error);
    fields.set(DiagnosticField::count, DiagnosticValue::integer(failures));
    log_.log(DiagnosticCategory::capture, "microphone.engine.restartFailed", DiagnosticLevel::error, fields);
}

}  // namespace nolt
