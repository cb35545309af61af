/*
 * Decides from memory figures whether the note writer may run, and words a refusal for the user.
 * The decision first refuses during capture on a machine with little physical memory, however much
 * is free, and then compares the free memory with an estimate plus headroom. An allowed decision
 * has no message.
 */
#include "llmprotocol/MemoryGuard.h"

#include <fmt/format.h>

#include <algorithm>

namespace nolt::MemoryGuard {

namespace {

// Counts in units of 2^30 bytes: 1610612736 gives "1.5 GB".
std::string gigabytes(int64_t bytes) { return fmt::format("{:.1f} GB", static_cast<double>(bytes) / 1'073'741'824.0); }

}  // namespace

std::optional<std::string> Decision::message() const {
    if (const auto* low = std::get_if<RefuseLowMemory>(&value_)) {
        return "Not enough free memory to run the note writer right now (needs about " + gigabytes(low->requiredBytes) +
               ", " + gigabytes(low->availableBytes) + " free). Quit some apps and try again.";
    }
    if (std::holds_alternative<RefuseWhileRecording>(value_)) {
        return std::string(
            "This computer doesn't have enough memory to write notes while it records. "
            "Nolt will write them when recording stops.");
    }
    return std::nullopt;
}

int64_t estimatedResidentBytes(int64_t modelFileBytes, int64_t contextTokens) {
    return modelFileBytes + std::max<int64_t>(contextTokens, 0) * kvBytesPerToken + overheadBytes;
}

Decision decide(const Input& input) {
    if (input.captureActive && input.physicalBytes < noWriterDuringCaptureBelowBytes) {
        return Decision::refuseWhileRecording();
    }
    // A given figure replaces the estimate, context included, but never goes below the file size:
    // 3 GB expected for a 5 GB file counts as 5 GB.
    const int64_t estimate = input.expectedResidentBytes
                                 ? std::max(*input.expectedResidentBytes, input.modelFileBytes)
                                 : estimatedResidentBytes(input.modelFileBytes, input.contextTokens);
    const int64_t required = estimate + headroomBytes;
    if (input.availableBytes < required) {
        return Decision::refuseLowMemory(required, input.availableBytes);
    }
    return Decision::allow(required);
}

}  // namespace nolt::MemoryGuard
