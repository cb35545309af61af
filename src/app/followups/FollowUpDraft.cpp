/*
 * Sorts a meeting's claims into decisions and open actions, then sets each group under its heading
 * between a fixed greeting and closing.
 */
#include "app/followups/FollowUpDraft.h"

#include <algorithm>
#include <vector>

#include "core/notes/NoteDocument.h"

namespace nolt::FollowUpDraft {

namespace {

void section(std::string& out, std::string_view heading, const std::vector<std::string>& lines) {
    // An empty group drops its heading too, so a recap with actions only goes straight to "Next
    // steps".
    if (lines.empty()) return;
    out += heading;
    out += '\n';
    for (const std::string& line : lines) out += "\u2022 " + line + "\n";
    out += '\n';
}

}  // namespace

std::string text(const Meeting& meeting, const EvidenceReview::AudioTest& hasAudio) {
    std::vector<std::string> decisions;
    std::vector<std::string> actions;
    for (const EvidenceClaim& claim : EvidenceReview::claims(meeting.enhancedNotes)) {
        // With notes gone, every claim that is not an action is listed as a decision.
        if (claim.kind == EvidenceClaim::Kind::note || NoteDocument::isFlagged(claim)) continue;
        const bool isAction = claim.kind == EvidenceClaim::Kind::action;
        // Only actions are looked up among the completed keys; a decision is never dropped for
        // being ticked off.
        if (isAction &&
            std::ranges::find(meeting.completedFollowUpKeys, claim.key) != meeting.completedFollowUpKeys.end()) {
            continue;
        }
        if (!EvidenceReview::isConfirmed(claim, meeting, hasAudio)) continue;
        (isAction ? actions : decisions).push_back(claim.text);
    }
    if (decisions.empty() && actions.empty()) return {};
    std::string out = "Subject: Follow-up: " + meeting.title + "\n\nHi,\n\nHere is my recap of what we agreed:\n\n";
    section(out, "Decisions", decisions);
    section(out, "Next steps", actions);
    out += "Please correct anything I missed.\n\nThanks,";
    return out;
}

}  // namespace nolt::FollowUpDraft
