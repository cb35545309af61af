/*
 * Builds alert text by appending to one string: the fixed sentences are set down in order, and
 * those about confirmations, an edited transcript or failed deletions are added only when the
 * report calls for them. The functions read nothing but their arguments, so the removal or discard
 * has to be finished before its result is passed in here.
 */
#include "app/guards/ConsentAlerts.h"
#include "core/text/CountText.h"

namespace nolt::ConsentAlerts {

namespace {

using CountText::counted;

// The separator goes in only once there is text before it, so "a" and "b" give "a; b", a single
// part stands alone and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
    return text;
}

}  // namespace

std::string removed(const ConsentRemovalReport& report) {
    std::string text = "Removed the other participants' audio (" + counted(report.deletedFiles, "file") + ") and " +
                       counted(report.removedPassages, "transcript passage") +
                       ". Your microphone track and notes were kept.";
    // Zero adds nothing; 1 reads "1 confirmed statement now shows as unverified." and 2 reads "2
    // confirmed statements now show as unverified."
    if (report.orphanedConfirmations >= 1) {
        text += " " + std::to_string(report.orphanedConfirmations) + " confirmed statement" +
                (report.orphanedConfirmations == 1 ? " now shows" : "s now show") + " as unverified.";
    }
    if (report.editedTranscriptNeedsReview) {
        text += " Your edited transcript was cleaned of system-audio lines; check it for anything you typed yourself.";
    }
    text +=
        " If you used speakers instead of headphones, their voices may also be on your microphone track, and "
        "your notes may still mention what they said.";
    if (!report.failures.empty()) text += " Some files could not be deleted: " + joined(report.failures) + ".";
    return text;
}

std::string removalFailed(std::string_view reason) {
    return "Could not remove the other participants' audio: " + std::string(reason);
}

std::string discarded(const std::vector<std::string>& failures) {
    if (failures.empty()) {
        return "The recording was stopped and everything it captured was deleted. Nothing was transcribed.";
    }
    return "The recording was stopped, but some files could not be deleted: " + joined(failures);
}

}  // namespace nolt::ConsentAlerts
