/*
 * Picks the activity an update waits for and words it for the log and the person. first() makes
 * the choice, and the other functions only turn its result into text.
 */
#include "app/updates/UpdateBlocker.h"

namespace nolt::UpdateBlockers {

std::optional<UpdateBlocker> first(const UpdateActivity& activity) {
    // The order of these tests is the priority: while recording and processing both run, the
    // answer is `recording`.
    if (activity.recording) return UpdateBlocker::recording;
    if (activity.processing) return UpdateBlocker::processing;
    if (activity.writerRunning) return UpdateBlocker::privateWriter;
    return std::nullopt;
}

ConstantText logReason(UpdateBlocker blocker) {
    return blocker == UpdateBlocker::recording ? ConstantText("recording") : ConstantText("busy");
}

std::string_view waitingMessage(UpdateBlocker blocker) {
    switch (blocker) {
        case UpdateBlocker::recording: return "Update ready — installs when this recording ends.";
        case UpdateBlocker::processing: return "Update ready — installs when Nolt finishes processing.";
        case UpdateBlocker::privateWriter: return "Update ready — installs when the private note writer finishes.";
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::string deferralSentence(UpdateBlocker blocker) {
    // Processing and the private writer share one word here, although waitingMessage() tells them
    // apart.
    const std::string_view word = blocker == UpdateBlocker::recording ? "recording" : "work";
    return "Nolt checks for updates after this " + std::string(word) + " finishes.";
}

}  // namespace nolt::UpdateBlockers
