/*
 * Records a call application's sound from the default output and delivers it to the sink as the
 * system track. open() starts a recording whose blocks arrive in receive(), which lets one stream
 * set the pace and mixes the others into it. A check repeated each second looks for missing audio
 * and schedules rebuilds, as do output changes and waking. The stall watchdog, primary stream,
 * held samples and rebuild count are shared between these paths under callbackLock_.
 */
#include "app/capture/CallAudioSource.h"

#include "app/capture/CaptureSampleBuffers.h"
#include "app/capture/SystemAudioPermissionProbe.h"
#include "core/base/MutexLock.h"

namespace nolt {
namespace {

// A primary stream silent this long hands the mix to another stream.
constexpr double primaryTimeout = 0.5;

}  // namespace

CallAudioSource::CallAudioSource(AudioSystem& system, DiagnosticLog& log, CallApplication application,
                                 MainLoop* control)
    : SoundServerSource(system, log, "app.nolt.Nolt.callaudio.control", RetryCount::afterDelay, control),
      application_(std::move(application)) {}

// Stopped here while this class's members and overrides still exist; both are gone once the base
// destructor runs.
CallAudioSource::~CallAudioSource() { stop(); }

int CallAudioSource::rebuilds() const {
    MutexLock lock(callbackLock_);
    return rebuilds_;
}

std::expected<void, CaptureStartError> CallAudioSource::open() {
    // An unset callback and one that finds no application fail alike.
    std::optional<AudioApplication> application = application_ ? application_() : std::nullopt;
    if (!application) return std::unexpected(SystemAudioTapFailure{SystemAudioTapFailure::Kind::tapCreation, {}});
    // Only what plays on the default output is the call: sound sent to another output (a
    // virtual microphone, a loopback, a room's speaker) stays out. A change of the default
    // output rebuilds, and so follows it.
    application->output = system_.route().output.id;
    // The probe runs before the first recording only; rebuilds find out by failing.
    using Verdict = SystemAudioPermissionProbe::Verdict;
    const Verdict verdict = probed_ ? Verdict::granted : SystemAudioPermissionProbe::run(system_, log_, clock_);
    // Set whatever the verdict, so the probe runs at most once per source and a later open() goes
    // straight to the recording.
    probed_ = true;
    switch (verdict) {
        case Verdict::granted: break;
        case Verdict::notGranted:
            return std::unexpected(SystemAudioTapFailure{SystemAudioTapFailure::Kind::permissionNotGranted, {}});
        case Verdict::noCallbacks:
            return std::unexpected(SystemAudioTapFailure{SystemAudioTapFailure::Kind::unsupportedSystem, {}});
        case Verdict::pending:
            return std::unexpected(SystemAudioTapFailure{SystemAudioTapFailure::Kind::permissionPending, {}});
    }
    // The callback captures this object, so the recording must be stopped before the source goes
    // away.
    auto recording = std::make_unique<ApplicationAudioRecording>(
        system_, *application, AudioFormat{48000, 2},
        [this](std::uint32_t stream, const AudioBlock& block) { receive(stream, block); });
    recording->start();
    // An error alone is not fatal: if at least one stream attached, there is sound to record and
    // the recording is kept.
    if (const std::optional<AudioError> error = recording->lastError(); error && recording->attachedStreams().empty()) {
        recording->stop();
        if (error->kind == AudioError::Kind::noServer)
            return std::unexpected(SystemAudioTapFailure{SystemAudioTapFailure::Kind::unsupportedSystem, {}});
        return std::unexpected(SystemAudioTapFailure::withStatus(SystemAudioTapFailure::Kind::deviceStart,
                                                                 static_cast<std::int32_t>(error->kind)));
    }
    {
        // Stream choice and held samples belong to the previous recording and must not leak into
        // this one. Only lastAudio is set, not the whole watchdog, so its count of fruitless
        // rebuilds survives a rebuild.
        MutexLock lock(callbackLock_);
        stall_.lastAudio = clock_.monotonicSeconds();  // a new recording gets the full grace period
        primary_.reset();
        pending_.clear();
    }
    recording_ = std::move(recording);
    return {};
}

void CallAudioSource::close() {
    if (recording_) recording_->stop();
    recording_.reset();
}

void CallAudioSource::started() {
    log_.log(DiagnosticCategory::capture, "systemAudio.tap.start",
             {{DiagnosticField::sampleRate, DiagnosticValue::number(48000)},
              {DiagnosticField::channels, DiagnosticValue::integer(2)},
              {DiagnosticField::excludesSelf, DiagnosticValue::boolean(true)}});
    scheduleCheck();
}

void CallAudioSource::stopped() {
    log_.log(DiagnosticCategory::capture, "systemAudio.tap.stop",
             {{DiagnosticField::rebuilds, DiagnosticValue::integer(rebuilds())},
              {DiagnosticField::leftovers, DiagnosticValue::integer(0)}});
}

// Each timer arms the next one, so the chain ends by itself at the first tick that finds the
// source stopped.
void CallAudioSource::scheduleCheck() {
    later(1.0, [this] {
        if (!running()) return;
        checkForStall();
        scheduleCheck();
    });
}

void CallAudioSource::checkForStall() {
    // While a rebuild is pending, silence is expected and must not count as another stall.
    if (!recording_ || rebuildPending()) return;
    TapStallWatchdog::Action action;
    int count = 0;
    {
        // The verdict and count are copied out together, so logging, scheduling and calling the
        // sink happen without holding up receive().
        MutexLock lock(callbackLock_);
        action = stall_.check(clock_.monotonicSeconds());
        count = stall_.fruitlessRebuilds;
    }
    if (action.kind == TapStallWatchdog::Action::Kind::rebuild) {
        log_.log(DiagnosticCategory::capture, "systemAudio.tap.stalled", DiagnosticLevel::warning,
                 {{DiagnosticField::count, DiagnosticValue::integer(count)}});
        scheduleRebuild("stalled", action.after);
    } else if (action.kind == TapStallWatchdog::Action::Kind::giveUp) {
        log_.log(DiagnosticCategory::capture, "systemAudio.tap.gaveUp", DiagnosticLevel::error,
                 {{DiagnosticField::count, DiagnosticValue::integer(count)}});
        if (std::shared_ptr<CaptureSink> sink = sink_->current())
            sink->systemAudioIssue(TapStallWatchdog::notArrivingMessage());
    }
}

void CallAudioSource::changed(const AudioEvent& event) {
    if (event.kind != AudioEvent::Kind::defaultOutputChanged) return;
    restart("outputDevice");
}

void CallAudioSource::awake() { restart("wake"); }

// The watchdog starts afresh because the interruption has a known cause; earlier stalls should not
// count against the new device. The rebuild follows 0.2 seconds later.
void CallAudioSource::restart(ConstantText reason) {
    {
        MutexLock lock(callbackLock_);
        stall_.reset(clock_.monotonicSeconds());
    }
    scheduleRebuild(reason, 0.2);
}

// Only successes raise rebuilds_, the figure logged at stop; a failure is logged with its reason
// and the number of failures.
void CallAudioSource::rebuilt(ConstantText reason, const std::optional<CaptureStartError>& error, int failures,
                              double seconds) {
    if (!error) {
        {
            MutexLock lock(callbackLock_);
            ++rebuilds_;
        }
        log_.log(DiagnosticCategory::capture, "systemAudio.tap.rebuilt",
                 {{DiagnosticField::reason, DiagnosticValue::token(reason)},
                  {DiagnosticField::durationSeconds, DiagnosticValue::seconds(seconds)},
                  {DiagnosticField::sampleRate, DiagnosticValue::number(48000)}});
        return;
    }
    DiagnosticFields fields = diagnosticFields(*error);
    fields.set(DiagnosticField::reason, DiagnosticValue::token(reason));
    fields.set(DiagnosticField::count, DiagnosticValue::integer(failures));
    log_.log(DiagnosticCategory::capture, "systemAudio.tap.rebuildFailed", DiagnosticLevel::error, fields);
}

void CallAudioSource::receive(std::uint32_t stream, const AudioBlock& block) {
    std::optional<CaptureBuffer> buffer;
    bool recovered = false;
    {
        MutexLock lock(callbackLock_);
        // The first block's stream becomes primary and stays so while its blocks keep coming. If
        // stream 7 last delivered at 10.0, a block of stream 9 at 10.3 is held, but one at 10.6 is
        // 0.6 seconds later, past the 0.5 limit, and makes 9 the primary.
        const bool primaryGone = !primary_ || block.captureTime - primaryAt_ > primaryTimeout;
        if (primaryGone) primary_ = stream;
        if (stream != *primary_) {
            // Held samples go out with the primary's next block, so the sink gets one mixed
            // sequence instead of overlapping streams.
            pending_.hold(stream, block.samples);
            return;
        }
        primaryAt_ = block.captureTime;
        buffer = CaptureSampleBuffers::sample(block);
        // A block that cannot be converted still renews the primary's time above, but does not
        // reset the watchdog.
        if (!buffer) return;
        pending_.addInto(buffer->samples.buffer(0));
        // Read before the reset, so that recovery after giving up is noticed.
        recovered = stall_.gaveUp;
        stall_.reset(clock_.monotonicSeconds());
    }
    // From here the lock is released, so the sink's code never runs under it.
    std::shared_ptr<CaptureSink> sink = sink_->current();
    if (!sink) return;
    if (recovered) {
        log_.log(DiagnosticCategory::capture, "systemAudio.tap.recovered");
        // An empty issue follows the message that checkForStall() sent when it gave up.
        sink->systemAudioIssue(std::nullopt);
    }
    sink_->deliver(std::move(*buffer), AudioArtifact::Source::system);
}

}  // namespace nolt
