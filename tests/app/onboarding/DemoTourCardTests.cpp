// The demo tour's cards by step: what each offers, and that a stored step outside 0 to 3 still
// draws a card by the rules of the last one.
#include "app/onboarding/DemoTourCard.h"

#include <gtest/gtest.h>

#include <vector>

namespace nolt::test {
namespace {

using Action = DemoTourCard::Action;

TEST(DemoTourCardTest, EachStepOffersItsActionAndNavigation) {
    struct Case {
        std::int64_t step;
        const char* title;
        const char* counter;
        std::optional<Action> action;
        bool back, next, finish, receipt;
    };
    const std::vector<Case> cases{
        {0, "Your notes, then Nolt's", "1 of 4", std::nullopt, false, true, false, false},
        {1, "Hear the source", "2 of 4", Action::playPassage, true, true, false, false},
        {2, "Confirm only what you heard", "3 of 4", Action::openReview, true, true, false, false},
        {3, "After a real call", "4 of 4", Action::exportMarkdown, true, false, true, true},
        // Out of range: the last card's texts, no step action and no receipt.
        {7, "After a real call", "8 of 4", std::nullopt, true, false, true, false},
    };
    for (const Case& c : cases) {
        const DemoTourCard card(c.step);
        EXPECT_EQ(card.title(), c.title) << c.step;
        EXPECT_EQ(card.counter(), c.counter) << c.step;
        EXPECT_EQ(card.accessibleLabel(), std::string("Demo tour, step ") + c.counter) << c.step;
        const auto action = card.stepAction();
        EXPECT_EQ(action ? std::optional(action->action) : std::nullopt, c.action) << c.step;
        EXPECT_EQ(card.showsBack(), c.back) << c.step;
        EXPECT_EQ(card.showsNext(), c.next) << c.step;
        EXPECT_EQ(card.showsFinish(), c.finish) << c.step;
        EXPECT_EQ(card.showsReceipt(), c.receipt) << c.step;
    }
    EXPECT_EQ(DemoTourCard(1).stepAction()->label, "Play the launch-date line");
}

}  // namespace
}  // namespace nolt::test
