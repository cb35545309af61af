/*
 * Decides a retry's engine, checks its time range and words the engine label of a correction, from
 * the arguments alone.
 */
#include "app/speech/PassageRepair.h"

#include <cmath>

#include "core/model/ShownProvider.h"

namespace nolt::PassageRepair {

ModelChoice choice(std::string_view entry, const ModelChoice& deviceChoice, bool speechAnalyzerAvailable) {
    if (entry == kBuiltIn) {
        return ModelChoice(speechAnalyzerAvailable ? AIProvider::systemSpeechAnalyzer : AIProvider::onDevice, "auto");
    }
    if (entry == kWhisper) return ModelChoice(AIProvider::whisper, "v3");
    // Any other text lands here too, not just kCurrentEngine, so an unknown stored selection acts
    // as the current engine.
    return deviceChoice;
}

std::optional<std::string> rangeError(double start, double end) {
    // An infinite end would pass the comparisons, hence the finite checks. A range from 5 to 5 is
    // empty and refused.
    if (std::isfinite(start) && std::isfinite(end) && start >= 0 && end > start) return std::nullopt;
    return std::string(kInvalidRange);
}

std::optional<std::string> offDeviceNotice(const ModelChoice& choice) {
    if (!choice.provider().sendsDataOffDevice()) return std::nullopt;
    return "Retrying with " + std::string(shownProviderName(choice)) +
           " sends this selected audio clip to that provider.";
}

std::string revisionEngine(const std::string& accepted, const std::string& candidate,
                           const std::string& candidateEngine) {
    // Two empty texts are equal as well; without the second test they would credit an engine that
    // recognized nothing.
    if (accepted == candidate && !candidate.empty()) return candidateEngine;
    if (!candidate.empty()) return "manual after " + candidateEngine;
    return "manual";
}

}  // namespace nolt::PassageRepair
