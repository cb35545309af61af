#include "app/capture/StandardRecorderSource.h"

#include "app/capture/CaptureSampleBuffers.h"
#include "app/capture/MicrophoneSource.h"

namespace nolt {
StandardRecorderSource::StandardRecorderSource(AudioSystem& system, DiagnosticLog& log, bool includeMicrophone,
                                               MainLoop* control)
    : SoundServerSource(system, log, "app.nolt.Nolt.standard", RetryCount::afterDelay, control),
      includeMicrophone_(includeMicrophone) {}

StandardRecorderSource::~StandardRecorderSource() { stop(); }

std::expected<void, CaptureStartError> StandardRecorderSource::open() {
    const AudioRoute route = system_.route();
    if (route.output.id.empty())
        return std::unexpected(CaptureSourceError{"No output is available for system audio capture.", {}});
    std::shared_ptr<CaptureSinkReference> sink = sink_;
    auto output =
        system_.openRecording(AudioInput::monitorOfSink(route.output.id), {48000, 2}, [sink](const AudioBlock& block) {
            if (auto buffer = CaptureSampleBuffers::sample(block))
                sink->deliver(std::move(*buffer), AudioArtifact::Source::system);
        });
    if (!output) return std::unexpected(errorOf(output.error()));
    if (includeMicrophone_) {
        if (route.input.id.empty()) {
            (*output)->stop();
            return std::unexpected(CaptureSourceError{MicrophoneSource::noInputMessage(), {}});
        }
        auto input = system_.openRecording(AudioInput::defaultInput(), {48000, 1}, [sink](const AudioBlock& block) {
            if (auto buffer = CaptureSampleBuffers::monoSample(block))
                sink->deliver(std::move(*buffer), AudioArtifact::Source::microphone);
        });
        if (!input) {
            (*output)->stop();
            return std::unexpected(errorOf(input.error()));
        }
        microphoneStream_ = std::move(*input);
    }
    systemStream_ = std::move(*output);
    return {};
}

void StandardRecorderSource::close() {
    if (systemStream_) systemStream_->stop();
    if (microphoneStream_) microphoneStream_->stop();
    systemStream_.reset();
    microphoneStream_.reset();
}

void StandardRecorderSource::changed(const AudioEvent& event) {
    if (event.kind == AudioEvent::Kind::defaultOutputChanged) scheduleRebuild("outputDevice", 0.2);
    if (event.kind == AudioEvent::Kind::serverLost)
        if (std::shared_ptr<CaptureSink> sink = sink_->current())
            sink->sourceFailed("Audio stream stopped: " + AudioError{AudioError::Kind::noServer, {}}.message());
}

void StandardRecorderSource::rebuilt(ConstantText reason, const std::optional<CaptureStartError>& error, int failures,
                                     double seconds) {
    if (!error) {
        log_.log(DiagnosticCategory::capture, "systemAudio.standard.rebuilt",
                 {{DiagnosticField::reason, DiagnosticValue::token(reason)},
                  {DiagnosticField::durationSeconds, DiagnosticValue::seconds(seconds)}});
        return;
    }
    DiagnosticFields fields = diagnosticFields(*error);
    fields.set(DiagnosticField::reason, DiagnosticValue::token(reason));
    fields.set(DiagnosticField::count, DiagnosticValue::integer(failures));
    log_.log(DiagnosticCategory::capture, "systemAudio.standard.rebuildFailed", DiagnosticLevel::error, fields);
}

}  // namespace nolt
