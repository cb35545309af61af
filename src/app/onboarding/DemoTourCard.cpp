/*
 * Picks the fixed texts and the button of one tour card by switching on the stored step. The step
 * is not range-checked here, so each switch has a default: title and body give the fourth card's
 * texts there, while stepAction gives no button. The views returned point at string literals, so
 * they stay valid after the card is gone.
 */
#include "app/onboarding/DemoTourCard.h"

namespace nolt {

std::string_view DemoTourCard::title() const {
    switch (step_) {
        case 0: return "Your notes, then Nolt's";
        case 1: return "Hear the source";
        case 2: return "Confirm only what you heard";
        default: return "After a real call";
    }
}

std::string_view DemoTourCard::body() const {
    switch (step_) {
        case 0:
            return "\u201cMy notes\u201d holds the rough lines someone jotted during the call. \u201cEnhanced\u201d is the "
                   "tidy note Nolt writes from those lines and the transcript.";
        case 1: return "Click any line in the note to hear the moment it came from. Try the launch date.";
        case 2:
            // True only while the launch-date statement stays out of the demo's confirmed claims,
            // so change the two together.
            return "A check means someone played the passage and confirmed it. The launch-date line has none: the "
                   "audio calls Friday a target. The review walks through each decision and action.";
        default:
            return "Nolt shows a capture receipt the moment recording stops, so you know both sides were saved. Then "
                   "copy a recap or export the note from More.";
    }
}

// Not clamped: step 0 gives "1 of 4", and a stored 7 would give "8 of 4".
std::string DemoTourCard::counter() const { return std::to_string(step_ + 1) + " of " + std::to_string(cards); }

std::optional<DemoTourCard::StepAction> DemoTourCard::stepAction() const {
    switch (step_) {
        case 1: return StepAction{"Play the launch-date line", "play.fill", Action::playPassage};
        case 2: return StepAction{"Review decisions & actions", "checklist", Action::openReview};
        case 3: return StepAction{"Export as Markdown\u2026", "square.and.arrow.up", Action::exportMarkdown};
        default: return std::nullopt;
    }
}

}  // namespace nolt
