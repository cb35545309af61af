// Starting a run's sources in a fixed order, the fallbacks when the call app's own audio cannot
// be recorded, and the undoing of a start that got nothing running.
#include "app/capture/AudioCapture.h"

namespace nolt {
namespace {

// Only this kind of error leads to a fallback; startWithFallbacks() returns any other first error
// unchanged.
bool isTapFailure(const CaptureStartError& error) { return std::holds_alternative<SystemAudioTapFailure>(error); }
bool isMicrophoneFailure(const CaptureStartError& error) {
    return std::holds_alternative<MicrophoneStartFailure>(error);
}

}  // namespace

// Makes up to three attempts: the chosen plan, the standard engine if permitted, then the
// microphone alone. Each attempt is a full startSources() call, which leaves nothing running when
// it fails.
std::expected<void, CaptureStartError> AudioCapture::startWithFallbacks() {
    std::expected<void, CaptureStartError> first = startSources(options_.plan);
    if (first || !isTapFailure(first.error())) return first;
    const SystemAudioTapFailure tap = std::get<SystemAudioTapFailure>(first.error());
    DiagnosticFields fields = tap.diagnosticFields();

    // Stands unless the standard engine is really tried and fails, when the actual error replaces
    // it.
    SystemAudioFallback::StandardEngineProblem problem = SystemAudioFallback::StandardEngineProblem::notPermitted();
    const std::optional<CapturePlan> standard = options_.plan.fallback();
    // Permission is asked only if the plan has a fallback and a check was supplied; without a
    // check the answer counts as no.
    const bool allowed = standard && options_.sources.outputMonitorAllowed && options_.sources.outputMonitorAllowed();
    if (allowed) {
        environment_.log.log(DiagnosticCategory::capture, "systemAudio.tap.fallback", DiagnosticLevel::warning, fields);
        std::expected<void, CaptureStartError> second = startSources(*standard);
        if (second) {
            onQueue([&] { fallback_ = SystemAudioFallback::standardEngine(tap); });
            return second;
        }
        // The last attempt depends on the microphone too, so its failure ends the tries here.
        if (isMicrophoneFailure(second.error())) return second;
        environment_.log.log(DiagnosticCategory::capture, "systemAudio.standard.failed", DiagnosticLevel::warning,
                             diagnosticFields(second.error()));
        fields.set(DiagnosticField::reason, DiagnosticValue::token("standardFailed"));
        problem = SystemAudioFallback::StandardEngineProblem::failedWith(describe(second.error()));
    } else {
        fields.set(DiagnosticField::reason, DiagnosticValue::token("standardNotPermitted"));
    }
    environment_.log.log(DiagnosticCategory::capture, "systemAudio.microphoneOnly", DiagnosticLevel::error, fields);

    // Built before the attempt because it is needed either way: as the fallback taken, or for the
    // system audio reason in the error below.
    const SystemAudioFallback fallback = SystemAudioFallback::microphoneOnly(tap, problem);
    std::expected<void, CaptureStartError> third = startSources(options_.plan.microphoneOnly());
    if (third) {
        onQueue([&] { fallback_ = fallback; });
        return third;
    }
    // Both parts failed, so the error carries the microphone's detail and why system audio was
    // unavailable.
    if (auto* microphone = std::get_if<MicrophoneStartFailure>(&third.error()))
        return std::unexpected(MicrophoneStartFailure{microphone->detail, fallback.systemAudioReason()});
    return third;
}

// All or nothing: sources_ and activePlan_ change only once every source of the plan runs, so a
// failed attempt cannot leave a trace that the next one would inherit.
std::expected<void, CaptureStartError> AudioCapture::startSources(const CapturePlan& plan) {
    std::shared_ptr<CaptureSink> sink = shared_from_this();
    std::vector<std::unique_ptr<CaptureSource>> started;
    const auto startSystem = [&]() -> std::expected<void, CaptureStartError> {
        if (!plan.recordsSystemAudio) return {};
        std::unique_ptr<CaptureSource> source =
            plan.system == ResolvedSystemAudioEngine::outputMonitor
                ? options_.sources.outputMonitor(plan.microphone.kind == CapturePlan::Microphone::Kind::standardStream)
                : options_.sources.applicationAudio();
        std::expected<void, CaptureStartError> result = source->start(sink);
        if (result) started.push_back(std::move(source));
        return result;
    };
    const auto startMicrophone = [&]() -> std::expected<void, CaptureStartError> {
        if (plan.microphone.kind == CapturePlan::Microphone::Kind::standardStream) return {};
        std::unique_ptr<CaptureSource> source = options_.sources.microphone(plan.microphone.voiceProcessing);
        std::expected<void, CaptureStartError> result = source->start(sink);
        if (result) {
            started.push_back(std::move(source));
            return result;
        }
        environment_.log.log(DiagnosticCategory::capture, "microphone.startFailed", DiagnosticLevel::error,
                             diagnosticFields(result.error()));
        // Whatever went wrong is wrapped in this one type; that is how startWithFallbacks() tells
        // a microphone failure from a system audio failure, which keeps its own type.
        return std::unexpected(MicrophoneStartFailure{describe(result.error()), std::nullopt});
    };

    // The first failure ends the attempt, so the order decides which error is seen. Without voice
    // processing, system audio goes first and its failure shows before the microphone is touched.
    const bool microphoneFirst = !plan.recordsSystemAudio || plan.microphone.isVoiceProcessingEngine();
    std::expected<void, CaptureStartError> result = microphoneFirst ? startMicrophone() : startSystem();
    if (result) result = microphoneFirst ? startSystem() : startMicrophone();
    if (!result) {
        // At most one source is running here, the first, when the second failed.
        for (auto& source : started) source->stop();
        return result;
    }
    sources_ = std::move(started);
    onQueue([&] { activePlan_ = plan; });
    return result;
}

void AudioCapture::woke() {
    for (auto& source : sources_) source->woke();
}

// Stops every source before destroying any. An empty list is normal after a failed start.
void AudioCapture::stopSources() {
    for (auto& source : sources_) source->stop();
    sources_.clear();
}

void AudioCapture::discardFailedStart() {
    stopSources();
    auto writers = onQueue([this] {
        // Closing the door and taking the writers is one queue step, so a late buffer cannot open
        // a new file after the others are discarded.
        accepting_ = false;
        return std::move(writers_);
    });
    // Discarded, not finished: a finished segment would be reported saved, and its file gone.
    for (auto& [source, writer] : writers) writer->discard();
    onQueue([this] {
        // An empty set marks no segment as saved, and the journal still gets its stop line.
        finishTimeline(elapsed(), {});
        finishJournal();
    });
}

}  // namespace nolt
