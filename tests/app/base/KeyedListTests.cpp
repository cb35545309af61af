/*
 * Checks that assigning a new list to a keyed list produces steps which, replayed one at a time,
 * turn the old rows into the new ones. Tests build both lists from short id strings or number
 * ranges, hand them to assign() with a listener that mirrors the list, and then compare the rows,
 * the mirror and the recorded steps. The mirror copies the old rows when it is built, so it has to
 * be created before assign() runs. Fixed cases pin the exact steps, and random ones check only the
 * result.
 */
#include "app/base/KeyedList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace nolt {
namespace {

// The id is the key that decides whether a row is the same one; equality also covers contents, so
// a kept id with other contents makes a change step.
struct Row {
    std::string id;
    int contents = 0;
    bool operator==(const Row&) const = default;
};

using Kind = KeyedListStep::Kind;

std::vector<Row> rowsOf(const std::string& ids, int contents = 0) {
    std::vector<Row> rows;
    for (char id : ids) rows.push_back({std::string(1, id), contents});
    return rows;
}

// Leaves contents out, so the checks around each step compare order and membership only; contents
// are compared once, at the end of a test.
std::string idsOf(const std::vector<Row>& rows) {
    std::string ids;
    for (const Row& row : rows) ids += row.id;
    return ids;
}

// Plays the steps as a Qt list model does, on a copy of its own: each step from its indices
// alone (moves through Qt's destination-before-the-move rule), checked against the list after
// every step, so every intermediate state the views would see is a real one.
class MirrorModel final : public KeyedListListener {
public:
    MirrorModel(const KeyedList<Row>& list, std::vector<Row> next)
        : list_(list), next_(std::move(next)), shown_(list.rows()) {}

    // Called before the list takes the step, so the list still equals the mirror here. The mirror
    // then takes the step itself, and didApply() finds the two equal again.
    void willApply(const KeyedListStep& step) override {
        EXPECT_EQ(idsOf(list_.rows()), idsOf(shown_)) << "before a step";
        switch (step.kind) {
            case Kind::remove:
                ASSERT_LE(step.first + step.count, shown_.size());
                shown_.erase(shown_.begin() + step.first, shown_.begin() + step.first + step.count);
                break;
            case Kind::move: {
                // step.to is the index after the move, while Qt names the place before it. In
                // abcde, moving a from 0 to 4 gives destination 5; moving e from 4 to 0 keeps
                // destination 0.
                std::size_t destination = step.to > step.first ? step.to + 1 : step.to;
                ASSERT_LT(step.first, shown_.size());
                ASSERT_LE(destination, shown_.size());
                Row moving = shown_[step.first];
                shown_.insert(shown_.begin() + destination, moving);
                // The copy is already inserted at this point. If it went in before the old row,
                // that row has shifted up by one: for e moved from 4 to 0, the one to erase is at
                // 5.
                shown_.erase(shown_.begin() + (destination < step.first ? step.first + 1 : step.first));
                break;
            }
            case Kind::reorder: {
                // As a layout change: every row shown keeps its id and takes its new place.
                ASSERT_EQ(step.count, shown_.size());
                // Rows still to be inserted leave gaps in these places, but the relative order
                // holds. A row absent from the new list would make at() throw, so removals have to
                // come before a reorder.
                std::unordered_map<std::string, std::size_t> place;
                for (std::size_t i = 0; i < next_.size(); ++i) place[next_[i].id] = i;
                std::stable_sort(shown_.begin(), shown_.end(),
                                 [&](const Row& a, const Row& b) { return place.at(a.id) < place.at(b.id); });
                break;
            }
            case Kind::insert:
                ASSERT_LE(step.first, shown_.size());
                // Uses one index for both lists: with removals and moves done and insertions
                // coming from the front, everything before step.first is already in its final
                // place.
                shown_.insert(shown_.begin() + step.first, next_.begin() + step.first,
                              next_.begin() + step.first + step.count);
                break;
            case Kind::change:
                // Changes are given at new indices, so this is right only after the insertions
                // have been played.
                for (std::size_t i = step.first; i < step.first + step.count; ++i) shown_[i] = next_[i];
                break;
        }
        steps.push_back(step);
    }
    void didApply(const KeyedListStep&) override { EXPECT_EQ(idsOf(list_.rows()), idsOf(shown_)) << "after a step"; }

    const std::vector<Row>& shown() const { return shown_; }
    std::vector<KeyedListStep> steps;

private:
    const KeyedList<Row>& list_;
    std::vector<Row> next_;
    std::vector<Row> shown_;
};

std::size_t countOf(const std::vector<KeyedListStep>& steps, Kind kind) {
    return static_cast<std::size_t>(
        std::count_if(steps.begin(), steps.end(), [&](const auto& s) { return s.kind == kind; }));
}

// Removes and inserts count steps, each of which can cover a run of neighbouring rows; moves count
// single rows.
struct DiffCase {
    const char* name;
    std::string from;
    std::string to;
    std::size_t removes, moves, inserts;
};

class KeyedListDiffs : public testing::TestWithParam<DiffCase> {};

TEST_P(KeyedListDiffs, StepsLeadExactlyToTheNewListWithFewestMoves) {
    const DiffCase& c = GetParam();
    KeyedList<Row> list(rowsOf(c.from));
    std::vector<Row> next = rowsOf(c.to);
    MirrorModel model(list, next);
    list.assign(next, model);
    EXPECT_EQ(idsOf(list.rows()), c.to);
    EXPECT_EQ(model.shown(), next);
    EXPECT_EQ(countOf(model.steps, Kind::remove), c.removes);
    EXPECT_EQ(countOf(model.steps, Kind::move), c.moves);
    EXPECT_EQ(countOf(model.steps, Kind::insert), c.inserts);
    EXPECT_EQ(countOf(model.steps, Kind::change), 0u);
    for (std::size_t i = 0; i < next.size(); ++i) EXPECT_EQ(list.indexOf(next[i].id), i);
    EXPECT_FALSE(list.indexOf("?"));
}

// The fewest moves are the kept rows minus the longest series already in order. Swap keeps a, one
// of b, c, d, and e, so 5 - 3 = 2. EverythingAtOnce removes efg as one run, keeps five rows with
// three in order, hence two moves, and inserts x, y and z separately.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyedListDiffs,
    testing::Values(DiffCase{"Same", "abcde", "abcde", 0, 0, 0}, DiffCase{"FromEmpty", "", "abc", 0, 0, 1},
                    DiffCase{"ToEmpty", "abc", "", 1, 0, 0}, DiffCase{"RemovalsInRuns", "abcdefg", "adg", 2, 0, 0},
                    DiffCase{"InsertionsInRuns", "ad", "abcdef", 0, 0, 2},
                    DiffCase{"OneRowToTheTop", "abcde", "eabcd", 0, 1, 0},
                    DiffCase{"OneRowToTheBottom", "abcde", "bcdea", 0, 1, 0},
                    DiffCase{"Swap", "abcde", "adcbe", 0, 2, 0}, DiffCase{"Reversed", "abcdef", "fedcba", 0, 5, 0},
                    DiffCase{"EverythingAtOnce", "abcdefgh", "xhbaycdz", 1, 2, 3},
                    DiffCase{"AllNew", "abc", "xyz", 1, 0, 1}),
    [](const testing::TestParamInfo<DiffCase>& info) { return std::string(info.param.name); });

TEST(KeyedList, ReportsChangedContentsAsRunsAtTheirNewIndices) {
    KeyedList<Row> list(rowsOf("abcdef"));
    // a and e go, f moves to the top, x comes in; f, b and c change.
    std::vector<Row> next = rowsOf("fbcdx");
    // These are indices in the new list, the rows f, b and c. They were apart in the old one, yet
    // are reported as a single run because they now stand together.
    for (std::size_t i : {0, 1, 2}) next[i].contents = 1;
    MirrorModel model(list, next);
    list.assign(next, model);
    std::vector<KeyedListStep> changes;
    for (const KeyedListStep& step : model.steps) {
        if (step.kind == Kind::change) changes.push_back(step);
    }
    EXPECT_EQ(changes, (std::vector<KeyedListStep>{{Kind::change, 0, 3, 0}}));
    EXPECT_EQ(list.rows(), next);
    EXPECT_EQ(model.shown(), next);
}

TEST(KeyedList, KeepsTheFirstRowOfARepeatedId) {
    KeyedList<Row> list;
    std::vector<Row> next = rowsOf("abca");
    next[3].contents = 9;
    // The second a, with contents 9, is dropped whole: it neither adds a row nor overwrites the
    // contents of the first. This also runs assign() without a listener.
    list.assign(next);
    EXPECT_EQ(list.rows(), rowsOf("abc"));
    EXPECT_EQ(list.indexOf("a"), 0u);
}

TEST(KeyedList, TakesItsIdFromAKeyFunction) {
    struct Named {
        int number;
        std::string name;
        bool operator==(const Named&) const = default;
    };
    // The key may be of another type than a string; indexOf() then takes that type, here an int.
    struct ByNumber {
        int operator()(const Named& row) const { return row.number; }
    };
    KeyedList<Named, ByNumber> list({{1, "one"}, {2, "two"}});
    list.assign({{2, "two"}, {3, "three"}, {1, "uno"}});
    EXPECT_EQ(list.indexOf(1), 2u);
    EXPECT_EQ(list[2].name, "uno");
}

std::vector<Row> numbered(int first, int last) {
    std::vector<Row> rows;
    for (int i = first; i < last; ++i) rows.push_back({std::to_string(i), 0});
    return rows;
}

TEST(KeyedList, AReSortIsOneReorderBetweenRemovalsAndInsertions) {
    std::vector<Row> from = numbered(0, 200);
    std::vector<Row> next = numbered(0, 200);
    std::reverse(next.begin(), next.end());
    next.erase(next.begin() + 10);               // "189" goes
    next.insert(next.begin() + 20, Row{"new"});  // one row comes
    next[0].contents = 1;                        // "199" changes
    KeyedList<Row> list(from);
    MirrorModel model(list, next);
    list.assign(next, model);
    // Each step counts in the list as the earlier ones left it: 189 is an old index, the reorder
    // covers the 199 rows remaining, and 20 and 0 are positions in the new list.
    EXPECT_EQ(
        model.steps,
        (std::vector<KeyedListStep>{
            {Kind::remove, 189, 1, 0}, {Kind::reorder, 0, 199, 0}, {Kind::insert, 20, 1, 0}, {Kind::change, 0, 1, 0}}));
    EXPECT_EQ(list.rows(), next);
    EXPECT_EQ(model.shown(), next);
}

struct ChangeCase {
    const char* name;
    // The new list is the old one (200 rows), reversed or not; the rows changed in it are
    // every `every`-th from `first` up to `last`.
    bool reversed;
    std::size_t first, last, every;
    std::vector<KeyedListStep> steps;
};

class KeyedListChanges : public testing::TestWithParam<ChangeCase> {};

TEST_P(KeyedListChanges, ChangedRowsComeAsRunsUntilTooScatteredThenAsOneSpan) {
    const ChangeCase& c = GetParam();
    std::vector<Row> next = numbered(0, 200);
    if (c.reversed) std::reverse(next.begin(), next.end());
    // The check on every keeps the NoneChanged case, where it is 0, from stepping by nothing.
    for (std::size_t i = c.first; c.every > 0 && i < c.last; i += c.every) next[i].contents = 1;
    KeyedList<Row> list(numbered(0, 200));
    MirrorModel model(list, next);
    list.assign(next, model);
    EXPECT_EQ(model.steps, c.steps);
    EXPECT_EQ(list.rows(), next);
    EXPECT_EQ(model.shown(), next);
    for (std::size_t i = 0; i < next.size(); ++i) EXPECT_EQ(list.indexOf(next[i].id), i);
}

std::vector<KeyedListStep> runsEvery(std::size_t every, std::size_t count) {
    std::vector<KeyedListStep> runs;
    for (std::size_t i = 0; i < count; ++i) runs.push_back({Kind::change, i * every, 1, 0});
    return runs;
}

// Rows 0, 3, up to 189 make 64 runs, which is still allowed. Going on to 192 makes 65, so one span
// from 0 to 192 replaces them, 193 rows long. In the re-sort, rows 1, 3, up to 199 are 100 runs
// and become 199 rows from 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyedListChanges,
    testing::Values(
        ChangeCase{"NoneChanged", false, 0, 0, 0, {}},
        ChangeCase{"OneRun", false, 10, 20, 1, {{Kind::change, 10, 10, 0}}},
        ChangeCase{"AsManyRunsAsAllowed", false, 0, 192, 3, runsEvery(3, KeyedListDiff::kMaxChangeRuns)},
        ChangeCase{"OneRunTooMany", false, 0, 195, 3, {{Kind::change, 0, 193, 0}}},
        ChangeCase{"EveryOtherRowInAReSort", true, 1, 200, 2, {{Kind::reorder, 0, 200, 0}, {Kind::change, 1, 199, 0}}}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST(KeyedList, NewRowsAmongWidelyScatteredChangesKeepTheirContents) {
    // As a cleared search lists every meeting again: each result row changes back into a
    // meeting row, with new rows between them, so the changes come as one span over new rows.
    std::vector<Row> from = numbered(0, 100);
    std::vector<Row> next;
    for (const Row& kept : from) {
        next.push_back({kept.id, 1});
        next.push_back({kept.id + "-new", 2});
    }
    KeyedList<Row> list(from);
    MirrorModel model(list, next);
    list.assign(next, model);
    // The kept rows sit at 0, 2, up to 198, which is 100 separate runs, so one span of 199 rows
    // covers them. It also takes in the new rows at odd indices, whose contents 2 must survive.
    EXPECT_EQ(model.steps.back(), (KeyedListStep{Kind::change, 0, 199, 0}));
    EXPECT_EQ(list.rows(), next);
    EXPECT_EQ(model.shown(), next);
}

TEST(KeyedList, RandomEditsAlwaysLeadToTheNewList) {
    // The fixed seed makes a failing round repeatable; the trace below names it.
    std::mt19937 random(20260305);
    for (int round = 0; round < 300; ++round) {
        // Small lists for moves one by one, larger ones for re-sorts too.
        int size = round % 3 == 0 ? 300 : 30;
        // Twice as many ids as a list can hold, so two lists drawn from separate shuffles share
        // some rows and differ in others. Either may also come out empty.
        std::vector<Row> pool = numbered(0, size * 2);
        std::shuffle(pool.begin(), pool.end(), random);
        std::vector<Row> from(pool.begin(), pool.begin() + static_cast<long>(random() % size));
        std::shuffle(pool.begin(), pool.end(), random);
        std::vector<Row> next(pool.begin(), pool.begin() + static_cast<long>(random() % size));
        if (round % 2 == 1) {
            // Mostly the same rows, a few of them moved: single moves.
            next = from;
            // The size check also guards the remainder below, which would divide by zero for an
            // empty list.
            for (int k = 0; k < 3 && next.size() > 1; ++k) {
                std::swap(next[random() % next.size()], next[random() % next.size()]);
            }
        }
        // The old rows all have contents 0, so about half of the kept rows change on top of the
        // moves.
        for (Row& row : next) row.contents = static_cast<int>(random() % 2);
        SCOPED_TRACE(testing::Message() << "round " << round);
        KeyedList<Row> list(from);
        MirrorModel model(list, next);
        list.assign(next, model);
        ASSERT_EQ(list.rows(), next);
        ASSERT_EQ(model.shown(), next);
    }
}

}  // namespace
}  // namespace nolt
