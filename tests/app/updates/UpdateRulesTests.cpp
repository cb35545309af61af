// The update gate's plain rules: the first blocker and its words, the idle clock, the quit rule,
// how an update error is classified and shown, and the signed feed's items and the choice of
// the newest build.
#include <gtest/gtest.h>

#include "app/updates/UpdateCheckProblem.h"
#include "app/updates/UpdateFeed.h"
#include "app/updates/UpdateGate.h"
#include "app/updates/UpdateIdleClock.h"

namespace nolt {
namespace {

using Problem = UpdateCheckProblem;

// Each constant sets at most one flag and leaves the others at their defaults, so a result in the
// tests below can be put down to that one kind of work.
constexpr UpdateActivity idle{};
constexpr UpdateActivity recording{.recording = true};
constexpr UpdateActivity processing{.processing = true};
constexpr UpdateActivity writer{.writerRunning = true};

// The ranking is proved in pairs. Recording with processing gives recording, and processing with
// the writer gives processing, so the writer is named only when neither of the others runs. With
// no flag set there is no blocker, which is nullopt rather than a value of the enum.
TEST(UpdateBlocker, aRecordingBlocksBeforeProcessingAndProcessingBeforeTheWriter) {
    EXPECT_EQ(UpdateBlockers::first(idle), std::nullopt);
    EXPECT_EQ(UpdateBlockers::first({.recording = true, .processing = true}), UpdateBlocker::recording);
    EXPECT_EQ(UpdateBlockers::first({.processing = true, .writerRunning = true}), UpdateBlocker::processing);
    EXPECT_EQ(UpdateBlockers::first(writer), UpdateBlocker::privateWriter);
    EXPECT_EQ(UpdateBlockers::logReason(UpdateBlocker::recording).view(), "recording");
    // The log word for the private writer is "busy", so log words can't be derived from the
    // enumerators' names.
    EXPECT_EQ(UpdateBlockers::logReason(UpdateBlocker::privateWriter).view(), "busy");
    EXPECT_EQ(UpdateBlockers::waitingMessage(UpdateBlocker::processing),
              "Update ready — installs when Nolt finishes processing.");
    EXPECT_EQ(UpdateBlockers::deferralSentence(UpdateBlocker::recording),
              "Nolt checks for updates after this recording finishes.");
    EXPECT_EQ(UpdateBlockers::deferralSentence(UpdateBlocker::privateWriter),
              "Nolt checks for updates after this work finishes.");
}

// The clock is fed an activity and a time in seconds, and measures from the first idle look of an
// unbroken run. The limit is inclusive: after idle at 0, a look at 14 is too early and a look at
// 15 is enough.
TEST(UpdateIdleClock, idlenessMustLastFifteenSecondsWithoutABusyBreak) {
    UpdateIdleClock clock;
    EXPECT_FALSE(clock.observe(idle, 0));
    EXPECT_FALSE(clock.observe(idle, 2));
    EXPECT_FALSE(clock.observe(idle, 14));
    EXPECT_TRUE(clock.observe(idle, 15));

    // A busy look throws away the idle time gathered so far, and counting starts again at the next
    // idle look, not at the busy one. Idle at 15 makes 29 only 14 seconds, and 30 the full 15.
    // Counted from the busy look at 10, the look at 29 would already have passed.
    UpdateIdleClock broken;
    EXPECT_FALSE(broken.observe(idle, 0));
    EXPECT_FALSE(broken.observe(processing, 10));
    EXPECT_FALSE(broken.observe(idle, 15));
    EXPECT_FALSE(broken.observe(idle, 29));
    EXPECT_TRUE(broken.observe(idle, 30));
}

TEST(UpdateGate, checksAndRestartsWaitForTheFirstBlocker) {
    // The expected value is wrapped in Decision so that both sides of the comparison have the same
    // type.
    EXPECT_EQ(UpdateGate::relaunch(idle), UpdateGate::Decision(UpdateGate::Proceed{}));
    EXPECT_EQ(UpdateGate::relaunch(writer), UpdateGate::Decision(UpdateGate::Wait{UpdateBlocker::privateWriter}));
}

// A quit is decided from three inputs: the activity, whether the app is relaunching and whether an
// install is pending. A row's expected value is one of three outcomes: go ahead, refuse with the
// blocker, or go ahead without the staged install.
TEST(UpdateGate, quitRuleTable) {
    struct Row {
        UpdateActivity activity;
        bool relaunching;
        bool pending;
        UpdateGate::QuitDecision expected;
    };
    // Being idle lets the quit through with or without a relaunch. A relaunch during a recording
    // is refused even with nothing pending, and recording is the blocker named when processing
    // runs too. A plain quit while processing with an install pending cancels that install, while
    // a busy writer with nothing pending holds up nothing.
    const std::vector<Row> rows{
        {idle, true, true, UpdateGate::Proceed{}},
        {idle, false, true, UpdateGate::Proceed{}},
        {recording, true, false, UpdateGate::Refuse{UpdateBlocker::recording}},
        {{.recording = true, .processing = true}, true, true, UpdateGate::Refuse{UpdateBlocker::recording}},
        {processing, false, true, UpdateGate::CancelStagedInstall{}},
        {writer, false, false, UpdateGate::Proceed{}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(UpdateGate::quit(row.activity, row.relaunching, row.pending), row.expected);
    }
}

// Builds an error of the framework's domain. The default cause is a null pointer, which ends the
// chain, so nested calls read from the outermost error inwards.
UpdateError framework(int code, std::string description = "", std::shared_ptr<const UpdateError> cause = {}) {
    return UpdateError::framework(code, std::move(description), std::move(cause));
}

// Moves an error to the heap as a shared, constant cause. The outer error then keeps the inner one
// alive, however long the chain grows.
std::shared_ptr<const UpdateError> wrap(UpdateError error) {
    return std::make_shared<const UpdateError>(std::move(error));
}

TEST(UpdateCheckProblem, classificationTable) {
    struct Row {
        const char* name;
        UpdateError error;
        std::optional<Problem> expected;
    };
    // Used twice in the table: as the error itself, and as the cause below a feed error that
    // carries no status of its own.
    const UpdateError network{UpdateError::Domain::network, 7, "Could not connect.", {}};
    // Nullopt means there is no problem to report, as for the updater's own refusal and for "no
    // update". In the download rows the status stands one level down, in a description whose own
    // code is 9, so causes have to be searched too. In the signature row the outer text ends in
    // (404), yet code 3001 two levels below decides: a failed verification must win over a status.
    const std::vector<Row> rows{
        {"own refusal", UpdateError::updater(1, "busy"), std::nullopt},
        {"network, any code", network, Problem::cannotConnect},
        {"foreign domain", UpdateError{UpdateError::Domain::other, 5, "x", {}}, Problem::other},
        {"unreadable feed", framework(UpdateError::feedUnreadable), Problem::feedUnreadable},
        {"no update", framework(UpdateError::noUpdate), std::nullopt},
        {"download, 404 below", framework(2001, "failed", wrap(framework(9, "gone (404)"))), Problem::notPublished},
        {"download, 503 below", framework(2001, "failed", wrap(framework(9, "busy (503)"))), Problem::cannotConnect},
        {"feed, 404 then a space", framework(1002, "not there (404) "), Problem::notPublished},
        {"feed, no status", framework(1002, "failed", wrap(network)), Problem::cannotConnect},
        {"signature deep in the chain",
         framework(1002, "failed (404)", wrap(framework(8, "a", wrap(framework(3001, "signature"))))),
         Problem::notVerified},
        {"other code", framework(4000), Problem::other},
    };
    for (const Row& row : rows) EXPECT_EQ(UpdateCheckProblems::classify(row.error), row.expected) << row.name;
}

TEST(UpdateCheckProblem, theChainIsCutAfterEightErrors) {
    std::shared_ptr<const UpdateError> deep;
    // The first round makes the innermost error, code 3000, and the other eleven wrap it in code
    // 9. Seen from outside, the verification error is therefore the twelfth, past the eight that
    // are kept. Each round hands the old pointer on as the cause before it is replaced.
    for (int depth = 0; depth < 12; ++depth) deep = wrap(framework(depth == 0 ? 3000 : 9, "", deep));
    EXPECT_EQ(UpdateCheckProblems::errorChain(*deep).size(), 8u);
    // The verification failure lies deeper than eight: the error is not read as one.
    EXPECT_EQ(UpdateCheckProblems::classify(*deep), Problem::other);
}

// A status is three digits in brackets that end the description. Trailing spaces and line breaks
// are ignored, but other text after the bracket, two digits or a letter among the digits give no
// status.
TEST(UpdateCheckProblem, statusesAreReadOnlyAtTheVeryEnd) {
    EXPECT_EQ(UpdateCheckProblems::httpStatus(framework(0, "no (404)")), 404);
    EXPECT_EQ(UpdateCheckProblems::httpStatus(framework(0, "no (404)\n ")), 404);
    EXPECT_EQ(UpdateCheckProblems::httpStatus(framework(0, "no (404) later")), std::nullopt);
    EXPECT_EQ(UpdateCheckProblems::httpStatus(framework(0, "no (40)")), std::nullopt);
    EXPECT_EQ(UpdateCheckProblems::httpStatus(framework(0, "(4a4)")), std::nullopt);
}

// The second argument tells whether a person started the check. With false, each of the five
// problems stays silent. With true, a title and an advice line come back, and the host appears in
// the title when the server couldn't be reached.
TEST(UpdateCheckProblem, onlyAChecksThePersonStartedShowsAnAlert) {
    using UpdateCheckProblems::Alert;
    for (Problem problem : {Problem::cannotConnect, Problem::notPublished, Problem::feedUnreadable,
                            Problem::notVerified, Problem::other}) {
        EXPECT_EQ(UpdateCheckProblems::presentation(problem, false, "u.example.com"),
                  UpdateCheckProblems::Presentation(UpdateCheckProblems::Silent{}));
    }
    EXPECT_EQ(UpdateCheckProblems::presentation(Problem::cannotConnect, true, "u.example.com"),
              UpdateCheckProblems::Presentation(
                  Alert{"Couldn't reach u.example.com", "Check your connection and try again."}));
    EXPECT_EQ(UpdateCheckProblems::presentation(Problem::notVerified, true, "h"),
              UpdateCheckProblems::Presentation(
                  Alert{"The update couldn't be verified", "Nolt didn't install it. Try again later."}));
}

// Writes one feed item as JSON. The values go in unescaped, so they must hold no quotes or
// backslashes. The channel key is left out altogether when the channel is empty, which is how an
// item on the default channel looks.
std::string item(std::string_view version, std::string_view build, std::string_view channel = "",
                 std::string_view url = "https://u.example.com/n.update") {
    std::string text = R"({"version":")" + std::string(version) + R"(","build":")" + std::string(build) +
                       R"(","url":")" + std::string(url) + R"(","length":10,"sha256":")" + std::string(64, 'A') + "\"";
    if (!channel.empty()) text += R"(,"channel":")" + std::string(channel) + "\"";
    return text + "}";
}

TEST(UpdateFeed, readsItemsAndLeavesOutIncompleteOnes) {
    // Of five items two survive. The third has an empty build, the fourth a plain http address,
    // and the fifth has no length and a hash of only two digits.
    const std::string text = R"({"items":[)" + item("1.4", "52") + "," + item("1.5", "60", "beta") + "," +
                             item("1.6", "", "") + "," + item("1.7", "70", "", "http://u.example.com/plain") +
                             R"(,{"version":"1.8","build":"80","url":"https://u.example.com/x","sha256":"00"}]})";
    const std::optional<std::vector<UpdateItem>> items = UpdateFeed::parse(text);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ((*items)[0].build, "52");
    // The feed gave the hash in capitals, and parsing turns it into lower case.
    EXPECT_EQ((*items)[0].sha256, std::string(64, 'a'));
    EXPECT_EQ((*items)[1].channel, "beta");
    // A feed with the wrong shape fails as a whole, unlike a faulty item, which is merely dropped.
    // Tried here are a top level that is no object, items that are no list, and text that breaks
    // off.
    EXPECT_FALSE(UpdateFeed::parse("[1,2]"));
    EXPECT_FALSE(UpdateFeed::parse(R"({"items":3})"));
    EXPECT_FALSE(UpdateFeed::parse("{\"items\":["));
}

TEST(UpdateFeed, theNewestBuildAboveThisOneOnAnAllowedChannel) {
    const std::vector<UpdateItem> items =
        *UpdateFeed::parse(R"({"items":[)" + item("1.2.9", "1.2.9") + "," + item("1.2.10", "1.2.10") + "," +
                           item("1.3", "1.3", "beta") + "]}");
    // Builds are compared number by number: 10 is above 9, although as text "1.2.10" would sort
    // before "1.2.9". The beta build 1.3 is passed over because no extra channel is allowed.
    EXPECT_EQ(UpdateFeed::newest(items, "1.2.8", {}, std::nullopt)->build, "1.2.10");
    EXPECT_EQ(UpdateFeed::newest(items, "1.2.8", {"beta"}, std::nullopt)->build, "1.3");
    // The last argument names a build to leave out, so the choice falls to the next one below it
    // that is still above 1.2.8.
    EXPECT_EQ(UpdateFeed::newest(items, "1.2.8", {}, "1.2.10")->build, "1.2.9");
    // The running build itself doesn't count as newer, and an allowed channel doesn't bring back a
    // build below the running one.
    EXPECT_EQ(UpdateFeed::newest(items, "1.2.10", {}, std::nullopt), std::nullopt);
    EXPECT_EQ(UpdateFeed::newest(items, "2", {"beta"}, std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace nolt

#include "app/updates/UpdateSettingsText.h"

namespace nolt {
namespace {

TEST(UpdateSettingsText, versionLastCheckAndProblemLines) {
    EXPECT_EQ(UpdateSettingsText::versionLine("1.4", "52"), "Nolt 1.4 (build 52)");
    EXPECT_EQ(UpdateSettingsText::versionLine("", "52"), "Nolt ? (build 52)");
    // The present is passed in, so the wording doesn't depend on when the test runs. 300 seconds
    // earlier reads as 5 minutes, and 90,000 seconds, which is 25 hours, as yesterday.
    const Timestamp now(100'000);
    EXPECT_EQ(UpdateSettingsText::lastCheckLine(std::nullopt, now, "en_US"), "Not checked yet");
    EXPECT_EQ(UpdateSettingsText::lastCheckLine(Timestamp(100'000 - 300), now, "en_US"), "Last checked 5 minutes ago");
    EXPECT_EQ(UpdateSettingsText::lastCheckLine(Timestamp(100'000 - 90'000), now, "en_US"), "Last checked yesterday");
    EXPECT_EQ(UpdateSettingsText::problemLine(UpdateCheckProblem::cannotConnect, "u.example.com"),
              "Last check failed: couldn't reach u.example.com.");
    // A problem of the kind other gets a line without the host, and no problem gives an empty
    // line.
    EXPECT_EQ(UpdateSettingsText::problemLine(UpdateCheckProblem::other, "h"), "Last check failed.");
    EXPECT_EQ(UpdateSettingsText::problemLine(std::nullopt, "h"), "");
}

TEST(UpdateSettingsText, theDownloadSwitchTellsWhatIsTrueOfThisCopy) {
    using UpdateSettingsText::DownloadSwitch;
    struct Case {
        bool checks, downloads, installsItself;
        DownloadSwitch shown;
    };
    // When the copy can't install updates itself, this one result stands whatever the stored
    // settings say: even a download setting of true is shown unchecked, with the note that
    // explains it.
    const DownloadSwitch cannot{.enabled = false, .checked = false, .note = UpdateSettingsText::cannotInstallItself};
    const Case cases[] = {
        {true, true, true, {.enabled = true, .checked = true, .note = {}}},
        {true, false, true, {.enabled = true, .checked = false, .note = {}}},
        // Automatic checks off: greyed out, keeping its value.
        {false, true, true, {.enabled = false, .checked = true, .note = {}}},
        // A copy that cannot replace itself never downloads in the background.
        {true, true, false, cannot},
        {false, false, false, cannot},
    };
    // A failure prints the three inputs as digits, for example 110 for checks and downloads on in
    // a copy that can't install itself.
    for (const Case& c : cases) {
        EXPECT_EQ(UpdateSettingsText::downloadSwitch(c.checks, c.downloads, c.installsItself), c.shown)
            << c.checks << c.downloads << c.installsItself;
    }
}

}  // namespace
}  // namespace nolt
