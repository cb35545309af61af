/*
 * Turns the outcome of one module-list request into a verdict, with a flag that lets a single
 * probe run at a time. The lock guards the flag and the last result but is not held during the
 * request, so other callers get their answer without waiting for the server.
 */
#include "app/capture/SystemAudioPermissionProbe.h"

#include <array>

#include "core/base/MutexLock.h"

namespace nolt::SystemAudioPermissionProbe {
namespace {

Mutex lastLock;
bool inFlight GUARDED_BY(lastLock) = false;
std::optional<Result> last GUARDED_BY(lastLock);

void logVerdict(DiagnosticLog& log, Verdict verdict) {
    log.log(DiagnosticCategory::permissions, "systemAudio.permissionProbe",
            {{DiagnosticField::result, DiagnosticValue::name(verdict)}});
}

}  // namespace

std::string_view storedText(Verdict verdict) {
    // Indexed by the enum's value, so the order must match Verdict: noCallbacks is 2 and picks the
    // third text.
    static constexpr std::array<std::string_view, 4> texts{"granted", "notGranted", "noCallbacks", "pending"};
    return texts[static_cast<std::size_t>(verdict)];
}

Verdict run(AudioSystem& system, DiagnosticLog& log, const Clock& clock) {
    {
        MutexLock lock(lastLock);
        // This early answer is neither logged nor stored, so lastResult() keeps the last finished
        // verdict.
        if (inFlight) return Verdict::pending;
        inFlight = true;
    }
    std::expected<std::vector<AudioModule>, AudioError> answer = system.modules();
    const Verdict verdict = answer                                              ? Verdict::granted
                            : answer.error().kind == AudioError::Kind::noServer ? Verdict::noCallbacks
                                                                                : Verdict::notGranted;
    {
        MutexLock lock(lastLock);
        inFlight = false;
        last = Result{verdict, clock.now()};
    }
    logVerdict(log, verdict);
    return verdict;
}

std::optional<Result> lastResult() {
    MutexLock lock(lastLock);
    return last;
}

}  // namespace nolt::SystemAudioPermissionProbe
