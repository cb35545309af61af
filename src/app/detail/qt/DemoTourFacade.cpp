/*
 * Presents the demo tour to QML for whichever meeting is selected, and keeps no card of its own.
 * Each read asks the tour for the card again, so after a change of the onboarding state or the
 * selection it is enough to emit changed(). Button calls also look up the selection or the card at
 * the moment they run, and do nothing when what they need is absent.
 */
#include "app/detail/qt/DemoTourFacade.h"

#include "app/onboarding/qt/SetupText.h"

namespace nolt {

using setupText::q;

DemoTourFacade::DemoTourFacade(MeetingDetailServices& services, MeetingDetailActions& actions,
                               OnboardingController& onboarding, QObject* parent)
    : QObject(parent), store_(services.store), tour_(services, actions, onboarding) {
    auto changes = [this] { emit changed(); };
    subscriptions_ += onboarding.state().observe(changes);
    subscriptions_ += store_.selectedID().observe(changes);
}

// Empty both without a selection and when the tour has no card for the selected meeting; the
// getters below turn that into an empty text or false.
std::optional<DemoTourCard> DemoTourFacade::card() const {
    const std::optional<UUID> meeting = selected();
    return meeting ? tour_.card(*meeting) : std::nullopt;
}

bool DemoTourFacade::banner() const {
    const std::optional<UUID> meeting = selected();
    return meeting && tour_.showsBanner(*meeting);
}

QString DemoTourFacade::title() const { return card() ? q(card()->title()) : QString(); }
QString DemoTourFacade::body() const { return card() ? q(card()->body()) : QString(); }
QString DemoTourFacade::counter() const { return card() ? q(card()->counter()) : QString(); }
QString DemoTourFacade::label() const { return card() ? q(card()->accessibleLabel()) : QString(); }
QString DemoTourFacade::stepAction() const {
    // The action is copied out because card() returns a temporary that is gone after this
    // statement.
    const auto action = card() ? card()->stepAction() : std::nullopt;
    return action ? q(action->label) : QString();
}
QString DemoTourFacade::stepSymbol() const {
    const auto action = card() ? card()->stepAction() : std::nullopt;
    return action ? q(action->symbol) : QString();
}
bool DemoTourFacade::showsBack() const { return card() && card()->showsBack(); }
bool DemoTourFacade::showsNext() const { return card() && card()->showsNext(); }
bool DemoTourFacade::showsFinish() const { return card() && card()->showsFinish(); }
bool DemoTourFacade::showsReceipt() const { return card() && card()->showsReceipt(); }
// This text and the four after it are fixed and do not depend on the selection, which is why their
// properties can be constant.
QString DemoTourFacade::bannerLead() const { return q(DemoTourCard::bannerLead); }
QString DemoTourFacade::bannerText() const { return q(DemoTourCard::bannerText); }
QString DemoTourFacade::receiptTitle() const { return q(DemoTourCard::receiptTitle); }
QString DemoTourFacade::receiptStatus() const { return q(DemoTourCard::receiptStatus); }
QString DemoTourFacade::receiptLengths() const { return q(DemoTourCard::receiptLengths); }

void DemoTourFacade::deleteDemo() {
    // Asks isDemo() again before deleting, since the selection may have moved to an ordinary
    // meeting after the banner was drawn.
    if (const std::optional<UUID> meeting = selected(); meeting && tour_.isDemo(*meeting)) tour_.deleteDemo(*meeting);
}

void DemoTourFacade::performStepAction() {
    const std::optional<UUID> meeting = selected();
    // Takes one copy of the card, so the test and the action performed come from the same step.
    const std::optional<DemoTourCard> shown = card();
    const auto action = shown ? shown->stepAction() : std::nullopt;
    if (meeting && action) tour_.perform(action->action, *meeting);
}

void DemoTourFacade::next() {
    // Passes along the step of the card on show, unlike back() and skip(), which need no card
    // here.
    if (const std::optional<DemoTourCard> shown = card()) tour_.next(shown->step());
}

}  // namespace nolt
