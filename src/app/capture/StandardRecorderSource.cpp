/*
 * Records the system track by letting the output monitor's blocks set the pace and filling them
 * with other processes' sound. The per-stream callback holds samples in the shared mix, and each
 * monitor block is zeroed, takes what is held and goes to the sink. open() builds everything in
 * local variables and hands it to the members at the end, so a failed open leaves no member set.
 * Changes of output lead to a rebuild through the base class, while a lost server is reported to
 * the sink.
 */
#include "app/capture/StandardRecorderSource.h"

#include <syslog.h>
#include <unistd.h>

#include <algorithm>

#include "app/capture/CaptureSampleBuffers.h"
#include "app/capture/MicrophoneSource.h"
#include "core/base/MutexLock.h"

namespace nolt {

StandardRecorderSource::StandardRecorderSource(AudioSystem& system, DiagnosticLog& log, bool includeMicrophone,
                                               MainLoop* control)
    : SoundServerSource(system, log, "app.nolt.Nolt.standard", RetryCount::afterDelay, control),
      includeMicrophone_(includeMicrophone) {}

// Stopping has to happen here: in the base destructor this class's close() could no longer be
// reached, and the callbacks' streams would already be gone.
StandardRecorderSource::~StandardRecorderSource() { stop(); }

std::expected<void, CaptureStartError> StandardRecorderSource::open() {
    const AudioRoute route = system_.route();
    if (route.output.id.empty())
        return std::unexpected(CaptureSourceError{"No output is available for system audio capture.", {}});
    // The callbacks run on the server's thread, so they hold shared pointers to the sink reference
    // and the mix rather than reaching through this source.
    std::shared_ptr<CaptureSinkReference> sink = sink_;
    std::shared_ptr<Mix> mix = mix_;
    {
        // Sound held from before a rebuild would otherwise be added to the first block of the new
        // recording.
        MutexLock lock(mix->lock);
        mix->pending.clear();
    }
    auto output = system_.openRecording(AudioInput::monitorOfSink(route.output.id), {48000, 2},
                                        [sink, mix](const AudioBlock& block) {
                                            std::optional<CaptureBuffer> buffer = CaptureSampleBuffers::sample(block);
                                            if (!buffer) return;
                                            std::span<float> samples = buffer->samples.buffer(0);
                                            // The copy keeps the monitor block's length but not
                                            // its sound. Without the fill, other applications
                                            // would be heard twice, once from the monitor and once
                                            // from the mix.
                                            std::ranges::fill(samples, 0.0f);
                                            {
                                                // The lock covers only the mixing and is released
                                                // before delivery, so a slow sink does not hold up
                                                // the callbacks that add samples.
                                                MutexLock lock(mix->lock);
                                                mix->pending.addInto(samples);
                                            }
                                            sink->deliver(std::move(*buffer), AudioArtifact::Source::system);
                                        });
    if (!output) return std::unexpected(errorOf(output.error()));
    // A stream that could not be attached (one that ended meanwhile) is only missing from the mix.
    auto others = std::make_unique<ApplicationAudioRecording>(
        system_, AudioApplication::everyOtherThan(getpid(), route.output.id), AudioFormat{48000, 2},
        [mix](std::uint32_t stream, const AudioBlock& block) {
            MutexLock lock(mix->lock);
            mix->pending.hold(stream, block.samples);
        });
    others->start();
    if (includeMicrophone_) {
        if (route.input.id.empty()) {
            // The monitor and the per-stream recordings are already running here, and close()
            // cannot reach them because the members are not set yet, so both are stopped by hand.
            // The refused input below needs the same.
            others->stop();
            (*output)->stop();
            return std::unexpected(CaptureSourceError{MicrophoneSource::noInputMessage(), {}});
        }
        auto input = system_.openRecording(AudioInput::defaultInput(), {48000, 1}, [sink](const AudioBlock& block) {
            if (auto buffer = CaptureSampleBuffers::monoSample(block))
                sink->deliver(std::move(*buffer), AudioArtifact::Source::microphone);
        });
        if (!input) {
            others->stop();
            (*output)->stop();
            return std::unexpected(errorOf(input.error()));
        }
        microphoneStream_ = std::move(*input);
    }
    systemStream_ = std::move(*output);
    others_ = std::move(others);
    return {};
}

void StandardRecorderSource::close() {
    // Each pointer is tested because close() also runs after a failed rebuild, when all three are
    // empty, and the microphone stream is absent when none was asked for.
    if (others_) others_->stop();
    if (systemStream_) systemStream_->stop();
    if (microphoneStream_) microphoneStream_->stop();
    others_.reset();
    systemStream_.reset();
    microphoneStream_.reset();
}

void StandardRecorderSource::changed(const AudioEvent& event) {
    if (event.kind == AudioEvent::Kind::defaultOutputChanged) scheduleRebuild("outputDevice", 0.2);
    // No rebuild is scheduled for a lost server; the sink is told instead, if one is still set.
    if (event.kind == AudioEvent::Kind::serverLost) {
        const std::string reason = AudioError{AudioError::Kind::noServer, {}}.message();
        ::syslog(LOG_NOTICE, "Audio stream stopped: %s", reason.c_str());
        // The person reads the reason after the recording's own "Capture stopped unexpectedly: ".
        if (std::shared_ptr<CaptureSink> sink = sink_->current()) sink->sourceFailed(reason);
    }
}

void StandardRecorderSource::rebuilt(ConstantText reason, const std::optional<CaptureStartError>& error, int failures,
                                     double seconds) {
    if (!error) {
        log_.log(DiagnosticCategory::capture, "systemAudio.standard.rebuilt",
                 {{DiagnosticField::reason, DiagnosticValue::token(reason)},
                  {DiagnosticField::durationSeconds, DiagnosticValue::seconds(seconds)}});
        return;
    }
    // Starts from the error's own fields, then adds the reason and the number of failures in a
    // row.
    DiagnosticFields fields = diagnosticFields(*error);
    fields.set(DiagnosticField::reason, DiagnosticValue::token(reason));
    fields.set(DiagnosticField::count, DiagnosticValue::integer(failures));
    log_.log(DiagnosticCategory::capture, "systemAudio.standard.rebuildFailed", DiagnosticLevel::error, fields);
}

}  // namespace nolt
