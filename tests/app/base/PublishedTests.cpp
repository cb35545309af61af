/*
 * Checks a value that tells its observers when it changes. Observers are called within set or
 * modify, with no loop involved, and the Subscription returned by observe keeps each one connected
 * until it is reset or destroyed. The later tests cover what happens when observers, subscriptions
 * or the source itself come and go at awkward moments.
 */
#include "app/base/Published.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/Subscriptions.h"

namespace nolt {
namespace {

TEST(Published, TellsObserversAtOnceAndOnlyOnARealChange) {
    Published<std::string> alert;
    std::vector<std::string> seen;
    int nudges = 0;
    Subscription values = alert.observe([&](const std::string& value) { seen.push_back(value); });
    Subscription plain = alert.observe([&] { nudges += 1; });
    // The value starts as an empty string, so setting an empty string is no change and returns
    // false.
    EXPECT_FALSE(alert.set(""));
    EXPECT_TRUE(alert.set("Disk full"));
    EXPECT_FALSE(alert.set("Disk full"));
    EXPECT_TRUE(alert.set(""));
    EXPECT_EQ(seen, (std::vector<std::string>{"Disk full", ""}));
    EXPECT_EQ(nudges, 2);
    EXPECT_EQ(alert.get(), "");
}

TEST(Published, AChangeInPlaceTellsObserversOnlyWhenItSaysItChanged) {
    Published<std::vector<std::string>> names(std::vector<std::string>{"Ana"});
    std::vector<std::vector<std::string>> seen;
    Subscription values = names.observe([&](const std::vector<std::string>& value) { seen.push_back(value); });
    EXPECT_TRUE(names.modify([](std::vector<std::string>& list) {
        list.push_back("Ben");
        return true;
    }));
    // The callback's return value decides whether observers are told. The list holds two names
    // here, so empty() gives false and the log keeps its single entry.
    EXPECT_FALSE(names.modify([](std::vector<std::string>& list) { return list.empty(); }));
    EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{{"Ana", "Ben"}}));
    EXPECT_EQ(names.get(), (std::vector<std::string>{"Ana", "Ben"}));
}

TEST(Published, AnEndedSubscriptionHearsNothingMore) {
    Published<int> value(1);
    int calls = 0;
    {
        Subscriptions held;
        // The observers add different amounts so that the sum shows which ones ran: one change
        // with both held gives 1 + 10 = 11, and the total must stay there.
        held += value.observe([&] { calls += 1; });
        held += value.observe([&] { calls += 10; });
        value.set(2);
        EXPECT_EQ(held.size(), 2u);
    }
    value.set(3);
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(value.observerCount(), 0u);

    Subscription moved = value.observe([&] { calls += 100; });
    Subscription target = std::move(moved);
    EXPECT_FALSE(moved.active());
    target.reset();
    value.set(4);
    EXPECT_EQ(calls, 11);
}

TEST(Published, ObserversMayComeAndGoWhileBeingTold) {
    Published<int> value;
    std::vector<std::string> log;
    Subscription second;
    Subscription added;
    Subscription first = value.observe([&](int v) {
        log.push_back("first " + std::to_string(v));
        second.reset();
        if (!added.active()) added = value.observe([&](int w) { log.push_back("added " + std::to_string(w)); });
    });
    second = value.observe([&] { log.push_back("second"); });
    // On the first change the first observer ends the second before its turn and adds a new one,
    // which is not told of the change under way. On the next change the added one is told 2.
    value.set(1);
    value.set(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "first 2", "added 2"}));
}

TEST(Published, ASubscriptionMayOutliveItsSource) {
    Subscription left;
    {
        Published<int> value;
        left = value.observe([] {});
    }
    // active() tells whether the subscription was released, not whether its source still exists.
    EXPECT_TRUE(left.active());
    left.reset();
    EXPECT_FALSE(left.active());
}

TEST(Published, ASetFromAnObserverNotifiesAgainWithTheNewerValue) {
    Published<int> value;
    std::vector<int> seen;
    Subscription clamp = value.observe([&](int v) {
        if (v > 10) value.set(10);
    });
    Subscription record = value.observe([&](int v) { seen.push_back(v); });
    value.set(50);
    EXPECT_EQ(value.get(), 10);
    // Setting 50 makes the clamp set 10 inside the first notification. The recorder hears 10 from
    // that inner round and 10 again when the outer round reaches it, so 50 is never recorded.
    EXPECT_EQ(seen, (std::vector<int>{10, 10}));
}

}  // namespace
}  // namespace nolt
