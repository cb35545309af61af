/*
 * Builds the recap in one pass per kind of statement: the kinds come in a fixed order, claims keep
 * their given order within a kind, and a kind without lines gets no heading. Nothing is stored
 * between calls.
 */
#include "app/review/ReviewRecap.h"

#include <utility>

#include "core/notes/NoteDocument.h"
#include "core/text/Whitespace.h"

namespace nolt::ReviewRecap {

std::string markdown(std::string_view title, const std::vector<EvidenceClaim>& claims,
                     const ClaimReviewQueue::IsConfirmed& isConfirmed, bool includeUnverified) {
    const std::string_view trimmed = Whitespace::trimmed(title);
    std::string text = "## " + std::string(trimmed.empty() ? "Meeting recap" : trimmed) + "\n\n";
    const std::pair<EvidenceClaim::Kind, std::string_view> sections[] = {
        {EvidenceClaim::Kind::decision, "Decisions"},
        {EvidenceClaim::Kind::action, "Action items"},
        {EvidenceClaim::Kind::note, "Notes"},
    };
    bool any = false;
    for (const auto& [kind, heading] : sections) {
        std::string lines;
        for (const EvidenceClaim& claim : claims) {
            // The flagged check comes before isConfirmed, so a flagged claim stays out even if it
            // is also confirmed or the unverified ones are asked for.
            if (claim.kind != kind || NoteDocument::isFlagged(claim)) continue;
            if (isConfirmed(claim)) {
                lines += "- " + claim.text + "\n";
            } else if (includeUnverified) {
                lines += "- " + claim.text + " _(unverified)_\n";
            }
        }
        if (lines.empty()) continue;
        text += "### " + std::string(heading) + "\n" + lines + "\n";
        any = true;
    }
    if (!any) return text + std::string(nothingConfirmed) + "\n";
    // A section ends with a blank line; dropping one newline leaves the recap ending in a single
    // one, as in the branch above.
    text.pop_back();
    return text;
}

}  // namespace nolt::ReviewRecap
