// The busy questions over every combination of the app model's seven activity flags: the table
// states, for each question, the flags it counts; every other flag must leave its answer false.
// The questions about one meeting count a flag only when it names that meeting. Then the app
// model's own activity(): what it reads and what its observers hear.
#include "app/pipeline/AppActivity.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <string>

#include "AppModelFixture.h"

namespace nolt::test {
namespace {

// One enumerator for each field of AppActivity, so that the tests can walk the flags in loops and
// the tables can name them in sets. Six of them stand for optional meeting identifiers and `check`
// for a plain bool, a difference that activitySlot() reports by returning null. The tests build an
// activity from a number, ask each question in a table and expect true exactly when a set flag is
// among those the question counts.
enum class ActivityFlag { active, starting, stopping, busy, asking, speakers, check };
// The order matters. A flag's position is its bit in the first test, and the second test takes
// digits off a number in this order, with `check` last because that step does not divide the
// number further. A flag left out here would never be tried.
constexpr std::array allActivityFlags{ActivityFlag::active, ActivityFlag::starting, ActivityFlag::stopping,
                                      ActivityFlag::busy,   ActivityFlag::asking,   ActivityFlag::speakers,
                                      ActivityFlag::check};

std::string activityFlagName(ActivityFlag flag) {
    switch (flag) {
        case ActivityFlag::active: return "activeID";
        case ActivityFlag::starting: return "startingID";
        case ActivityFlag::stopping: return "stoppingID";
        case ActivityFlag::busy: return "busyID";
        case ActivityFlag::asking: return "askingID";
        case ActivityFlag::speakers: return "speakerAnalysisID";
        case ActivityFlag::check: return "diagnosticRunning";
    }
    return "";
}

// Returns the address inside the given activity, so callers can write through it; it is valid only
// while that activity lives. Null means that the flag is no identifier and the caller must set
// diagnosticRunning instead.
std::optional<UUID>* activitySlot(AppActivity& activity, ActivityFlag flag) {
    switch (flag) {
        case ActivityFlag::active: return &activity.activeID;
        case ActivityFlag::starting: return &activity.startingID;
        case ActivityFlag::stopping: return &activity.stoppingID;
        case ActivityFlag::busy: return &activity.busyID;
        case ActivityFlag::asking: return &activity.askingID;
        case ActivityFlag::speakers: return &activity.speakerAnalysisID;
        case ActivityFlag::check: return nullptr;
    }
    return nullptr;
}

// A question with the flags that should make it true. Flags missing from `counts` are tested as
// well: set on their own, they must leave the answer false.
struct BusyQuestion {
    std::string name;
    std::function<bool(const AppActivity&)> answer;
    std::set<ActivityFlag> counts;
};

const std::vector<BusyQuestion>& anyMeetingQuestions() {
    using enum ActivityFlag;
    // Built once and reused for all 128 combinations. The lambdas are for recordingBusy and
    // meetingWorkBusy, which also exist in a form taking an identifier: a bare member pointer to
    // an overloaded name would be ambiguous here.
    static const std::vector<BusyQuestion> table{
        {"recordingRuns", &AppActivity::recordingRuns, {active, starting}},
        {"recordingBusy", [](const AppActivity& a) { return a.recordingBusy(); }, {active, starting, stopping}},
        {"busyForNewRecording", &AppActivity::busyForNewRecording, {active, starting, stopping, check}},
        {"meetingWorkRuns", &AppActivity::meetingWorkRuns, {active, busy}},
        {"meetingWorkBusy",
         [](const AppActivity& a) { return a.meetingWorkBusy(); },
         {active, starting, stopping, busy}},
        {"busyForQuestion", &AppActivity::busyForQuestion, {active, starting, stopping, busy, asking}},
        {"speakerWorkBusy", &AppActivity::speakerWorkBusy, {active, starting, stopping, busy, speakers}},
        {"meetingAIWorkRuns", &AppActivity::meetingAIWorkRuns, {busy, asking, speakers}},
        {"actionBlocked", &AppActivity::actionBlocked, {active, starting, stopping, busy, asking, speakers, check}},
        {"audioInputLocked", &AppActivity::audioInputLocked, {starting, check}},
    };
    return table;
}

// The questions about the meeting `meeting`; the audio check names no meeting and never counts.
std::vector<BusyQuestion> oneMeetingQuestions(const UUID& meeting) {
    using enum ActivityFlag;
    // Each lambda copies the identifier, so the returned table does not depend on the argument
    // staying alive.
    return {
        {"isRecording", [meeting](const AppActivity& a) { return a.isRecording(meeting); }, {active}},
        {"recordingBusy(id)",
         [meeting](const AppActivity& a) { return a.recordingBusy(meeting); },
         {active, starting, stopping}},
        {"recordingShown", [meeting](const AppActivity& a) { return a.recordingShown(meeting); }, {active, stopping}},
        {"meetingWorkHolds", [meeting](const AppActivity& a) { return a.meetingWorkHolds(meeting); }, {active, busy}},
        {"meetingWorkBusy(id)",
         [meeting](const AppActivity& a) { return a.meetingWorkBusy(meeting); },
         {active, starting, stopping, busy}},
    };
}

// Builds the text for a failed check, in the fixed order of the flags. Flags from `other` are
// marked as belonging to another meeting, and two empty sets give "nothing".
std::string describedFlags(const std::set<ActivityFlag>& set, const std::set<ActivityFlag>& other = {}) {
    std::string text;
    for (ActivityFlag flag : allActivityFlags) {
        if (set.contains(flag)) text += activityFlagName(flag) + " ";
        if (other.contains(flag)) text += activityFlagName(flag) + "(other meeting) ";
    }
    return text.empty() ? "nothing" : text;
}

TEST(AppActivityTest, EachQuestionAboutAnyMeetingCountsItsFlagsInEveryCombination) {
    // Counts from 0 to 127, one bit for each flag. Mask 5, for example, has bits 0 and 2 set, so
    // active and stopping are on: recordingBusy must be true and audioInputLocked, which counts
    // starting and check, false.
    for (unsigned mask = 0; mask < (1u << allActivityFlags.size()); ++mask) {
        AppActivity activity;
        std::set<ActivityFlag> set;
        for (std::size_t bit = 0; bit < allActivityFlags.size(); ++bit) {
            if (!(mask & (1u << bit))) continue;
            const ActivityFlag flag = allActivityFlags[bit];
            set.insert(flag);
            if (std::optional<UUID>* id = activitySlot(activity, flag)) {
                *id = UUID::random();
            } else {
                activity.diagnosticRunning = true;
            }
        }
        for (const BusyQuestion& question : anyMeetingQuestions()) {
            // True when the two sets share a flag. For mask 0 the set is empty, so each question
            // must answer false.
            const bool expected =
                std::ranges::any_of(set, [&](ActivityFlag flag) { return question.counts.contains(flag); });
            EXPECT_EQ(question.answer(activity), expected) << question.name << " with " << describedFlags(set);
        }
    }
}

TEST(AppActivityTest, EachQuestionAboutOneMeetingCountsOnlyItsFlagsThatNameIt) {
    const UUID meeting = UUID::random();
    const UUID other = UUID::random();
    const std::vector<BusyQuestion> questions = oneMeetingQuestions(meeting);
    // Each identifier is absent, names the meeting or names another one; the check is on or off.
    unsigned combinations = 2;
    // Runs six times, once for each identifier and not for the check: 2 × 3^6 = 1458 combinations.
    for (std::size_t index = 0; index + 1 < allActivityFlags.size(); ++index) combinations *= 3;
    for (unsigned combination = 0; combination < combinations; ++combination) {
        AppActivity activity;
        std::set<ActivityFlag> naming;
        std::set<ActivityFlag> elsewhere;
        // Read as a number whose digits are flags, three states for an identifier and two for the
        // check. Combination 5 gives 5 % 3 = 2, so activeID names the other meeting, then 1 % 3 =
        // 1, so startingID names ours, and the rest are absent. isRecording is then false and
        // recordingBusy(id) true.
        unsigned rest = combination;
        for (ActivityFlag flag : allActivityFlags) {
            if (std::optional<UUID>* id = activitySlot(activity, flag)) {
                const unsigned state = rest % 3;
                rest /= 3;
                if (state == 1) {
                    *id = meeting;
                    naming.insert(flag);
                } else if (state == 2) {
                    *id = other;
                    elsewhere.insert(flag);
                }
            } else {
                // After six divisions by 3, `rest` is 0 or 1, so the check is off for combinations
                // 0 to 728 and on from 729.
                activity.diagnosticRunning = rest % 2 == 1;
                // The check names no meeting, so it is kept out of `naming` and thus out of the
                // expected answer; it is noted only for the failure text.
                if (activity.diagnosticRunning) elsewhere.insert(flag);
            }
        }
        for (const BusyQuestion& question : questions) {
            const bool expected =
                std::ranges::any_of(naming, [&](ActivityFlag flag) { return question.counts.contains(flag); });
            EXPECT_EQ(question.answer(activity), expected)
                << question.name << " with " << describedFlags(naming, elsewhere);
        }
    }
}

using AppModelActivityTest = AppModelFixture;

TEST_F(AppModelActivityTest, TheModelsActivityIsItsSevenFlagsAndEachChangeIsHeard) {
    EXPECT_EQ(model->activity(), AppActivity{});
    int heard = 0;
    // Declared after the counter, so it is destroyed first, and the callback, which refers to the
    // counter, does not outlive it.
    Subscriptions subscriptions;
    model->observeActivity(subscriptions, [&] { ++heard; });
    // Six different identifiers, so that two fields swapped in activity() would show in the
    // comparison below.
    const UUID a = UUID::random(), b = UUID::random(), c = UUID::random(), d = UUID::random(), e = UUID::random(),
               f = UUID::random();
    model->activeID.set(a);
    model->startingID.set(b);
    model->stoppingID.set(c);
    model->busyID.set(d);
    model->askingID.set(e);
    model->speakerAnalysisID.set(f);
    model->diagnosticRunning.set(true);
    // Exactly one call for each set, and none for the act of subscribing, which would have made it
    // eight.
    EXPECT_EQ(heard, 7);
    EXPECT_EQ(model->activity(), (AppActivity{.activeID = a,
                                              .startingID = b,
                                              .stoppingID = c,
                                              .busyID = d,
                                              .askingID = e,
                                              .speakerAnalysisID = f,
                                              .diagnosticRunning = true}));
    // What the model asks of itself goes through the same questions.
    EXPECT_FALSE(model->idleForImports());
    model->activeID.set(std::nullopt);
    model->startingID.set(std::nullopt);
    model->stoppingID.set(std::nullopt);
    model->busyID.set(std::nullopt);
    model->askingID.set(std::nullopt);
    model->speakerAnalysisID.set(std::nullopt);
    model->diagnosticRunning.set(false);
    EXPECT_TRUE(model->idleForImports());
}

}  // namespace
}  // namespace nolt::test
