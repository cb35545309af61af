// The task folder copy of a follow-up: its payload (token, notes, link, hash bytes), the link
// test, the receipts file's refresh and save, and each step of `add` against a scripted
// provider that suspends at every call, including the receipt limit.
#include "app/followups/FollowUpReminderExport.h"

#include <gtest/gtest.h>

#include "app/onboarding/DemoMeeting.h"
#include "core/async/Awaitables.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "core/base/SHA256.h"
#include "core/text/CountText.h"
#include "core/files/PosixFileSystem.h"
#include "core/retention/LibraryBackup.h"
#include "support/AsyncTesting.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

// Says yes for any segment and meeting, so the items built here do not depend on recorded audio
// being on disk.
const ReviewedFollowUps::HasAudio allPlayable = [](const TranscriptSegment&, const Meeting&) { return true; };

// Builds the review items of a single meeting and takes the first. `front()` on an empty list is
// undefined, so the demo meeting must keep yielding at least one item. The fixed timestamp keeps
// the default meeting the same from run to run.
ReviewedFollowUps::Item demoItem(Meeting meeting = DemoMeeting::make(Timestamp(1000))) {
    return ReviewedFollowUps::items(std::vector<Meeting>{meeting}, false, "", allPlayable).front();
}

TEST(FollowUpReminderPayload, IsTheSameOnEveryComputerAndCarriesTheActionsLink) {
    ReviewedFollowUps::Item item = demoItem();
    const FollowUpReminderPayload payload = FollowUpReminderPayload::of(item);
    // The token is derived from the meeting id and the claim key alone, not drawn at random, so
    // another computer with the same library arrives at the same token and can recognise a copy
    // that already exists.
    EXPECT_EQ(payload.token, UUID::derived("nolt-reminders|" + item.meeting->id.text() + ":" + item.claim.key).text());
    EXPECT_EQ(payload.title, item.claim.text);
    EXPECT_EQ(payload.notes, "Source: " + item.meeting->title);
    EXPECT_FALSE(payload.dueDay);
    EXPECT_EQ(payload.sourceURL, "nolt://meeting/" + item.meeting->id.text() + "?t=6.7&followUp=" + payload.token);
    EXPECT_TRUE(payload.isValid());

    // The item holds its meeting as shared and const, so the details are added to a copy and the
    // item is pointed at that copy. Owner, due day and "waiting on" then show up in the payload
    // while the meeting id and claim key stay as they were.
    Meeting plannedMeeting = *item.meeting;
    plannedMeeting.followUpDetails.push_back(
        FollowUpDetails::make(item.claim.key, "Priya", "2026-10-06", "Legal", Timestamp(1)));
    item.meeting = std::make_shared<const Meeting>(std::move(plannedMeeting));
    const FollowUpReminderPayload planned = FollowUpReminderPayload::of(item);
    EXPECT_EQ(planned.notes, "Owner: Priya\nWaiting on: Legal\nSource: " + item.meeting->title);
    EXPECT_EQ(planned.dueDay, "2026-10-06");
    // Planning details must not feed the token: if they did, editing an owner or a date would make
    // the same follow-up look new and it could be copied twice.
    EXPECT_EQ(planned.token, payload.token);

    // A passage without a usable time leaves "t" out.
    item.segment.startSeconds = std::numeric_limits<double>::quiet_NaN();
    // NaN cannot be written as a time, so the query starts directly with "followUp". The link
    // still names the meeting and the action, which is what the link test compares.
    EXPECT_EQ(FollowUpReminderPayload::of(item).sourceURL,
              "nolt://meeting/" + item.meeting->id.text() + "?followUp=" + payload.token);
}

// Fixes the exact bytes that are hashed: keys in alphabetical order, no spaces, "/" written as
// "\/", and "dueDay" left out entirely when there is none rather than written as null. A receipt
// stores this hash as "payloadSHA256", so a change in the serialisation would give the same
// payload a different hash from the one already on disk.
TEST(FollowUpReminderPayload, HashesItsSortedCompactJSONWithEscapedSlashes) {
    const FollowUpReminderPayload payload{.token = "5A3E0C0E-0000-5000-8000-000000000001",
                                          .title = "Send a/b",
                                          .notes = "Source: X",
                                          .dueDay = std::nullopt,
                                          .completed = false,
                                          .sourceURL = "nolt://meeting/X"};
    EXPECT_EQ(payload.sha256(),
              SHA256::hexDigest(R"({"completed":false,"notes":"Source: X","sourceURL":"nolt:\/\/meeting\/X",)"
                                R"("title":"Send a\/b","token":"5A3E0C0E-0000-5000-8000-000000000001"})"));
    FollowUpReminderPayload due = payload;
    due.dueDay = "2026-10-06";
    due.completed = true;
    EXPECT_EQ(due.sha256(), SHA256::hexDigest(R"({"completed":true,"dueDay":"2026-10-06","notes":"Source: X",)"
                                              R"("sourceURL":"nolt:\/\/meeting\/X","title":"Send a\/b",)"
                                              R"("token":"5A3E0C0E-0000-5000-8000-000000000001"})"));
}

TEST(FollowUpReminderPayload, LimitsAndTheLinkTest) {
    FollowUpReminderPayload payload = FollowUpReminderPayload::of(demoItem());
    struct Case {
        std::function<void(FollowUpReminderPayload&)> change;
        bool valid;
    };
    // Each case changes one field of a valid payload. The limits are inclusive: 16,000 passes and
    // 16,001 fails for the title, 32,000 and 32,001 for the notes. "2026-02-30" has the right
    // shape but is no calendar day. The last two break the tie between link and token, first by
    // cutting "&followUp=..." off the link, then by adding a letter so that its value no longer
    // equals the token.
    const Case cases[] = {
        {[](FollowUpReminderPayload& p) { p.title = std::string(16'000, 't'); }, true},
        {[](FollowUpReminderPayload& p) { p.title = std::string(16'001, 't'); }, false},
        {[](FollowUpReminderPayload& p) { p.notes = std::string(32'000, 'n'); }, true},
        {[](FollowUpReminderPayload& p) { p.notes = std::string(32'001, 'n'); }, false},
        {[](FollowUpReminderPayload& p) { p.dueDay = "2026-02-30"; }, false},
        {[](FollowUpReminderPayload& p) { p.token = "not a token"; }, false},
        {[](FollowUpReminderPayload& p) { p.sourceURL = p.sourceURL.substr(0, p.sourceURL.find("&followUp")); }, false},
        {[](FollowUpReminderPayload& p) { p.sourceURL += "x"; }, false},
    };
    for (const Case& c : cases) {
        FollowUpReminderPayload changed = payload;
        c.change(changed);
        EXPECT_EQ(changed.isValid(), c.valid) << changed.sourceURL.substr(0, 80);
    }
    const std::string base = payload.sourceURL.substr(0, payload.sourceURL.find('?'));
    struct Link {
        std::optional<std::string> candidate;
        bool same;
    };
    // Two links mean the same action when the meeting and the "followUp" token both match. The
    // time is ignored, so "?t=99" still matches a link made with "t=6.7", and when "followUp" is
    // repeated the first one counts. An absent link, a missing or malformed token, another token
    // or another meeting does not match.
    for (const Link& c :
         {Link{std::nullopt, false}, Link{payload.sourceURL, true},
          Link{base + "?t=99&followUp=" + payload.token, true},
          Link{base + "?followUp=" + payload.token + "&followUp=X", true},
          Link{base + "?followUp=" + UUID::random().text(), false}, Link{base + "?followUp=not-a-uuid", false},
          Link{"nolt://meeting/" + UUID::random().text() + "?followUp=" + payload.token, false}, Link{base, false}}) {
        EXPECT_EQ(FollowUpReminderLink::refersToSameAction(c.candidate, payload.sourceURL), c.same)
            << c.candidate.value_or("(none)");
    }
}

// A back-end that answers each call after one second of the loop's time, as scripted.
class ScriptedProvider final : public FollowUpReminderProvider {
public:
    // The defaults script the plain success path: access granted, no copy found, a new one made in
    // "Tasks". A test overrides just the answer it is about, and must put it back before going on
    // to a later step.
    Outcome<void> authorizeAnswer{};
    Outcome<std::optional<FollowUpReminderSnapshot>> findAnswer{std::nullopt};
    Outcome<FollowUpReminderSnapshot> createAnswer{FollowUpReminderSnapshot{"NEW.ics", "Tasks", std::nullopt}};
    // These hooks run after the wait and before the answer is returned, so a test can change the
    // outside state while `add` is suspended in that call.
    std::function<void()> whileAuthorizing;
    std::function<void()> whileFinding;
    // The identifier passed to the latest `find`, kept so a test can see whether the receipt's
    // identifier reached the provider.
    std::optional<std::string> preferred;
    int creates = 0;

    Task<Outcome<void>> authorize() override {
        co_await sleepFor(1);
        if (whileAuthorizing) whileAuthorizing();
        co_return authorizeAnswer;
    }
    // The first argument is left unnamed because the scripted answer does not depend on it.
    Task<Outcome<std::optional<FollowUpReminderSnapshot>>> find(std::string,
                                                                std::optional<std::string> remembered) override {
        preferred = std::move(remembered);
        co_await sleepFor(1);
        if (whileFinding) whileFinding();
        co_return findAnswer;
    }
    // Answers without a sleep of its own, so the provider's waits in a full `add` come to two
    // seconds, one in `authorize` and one in `find`.
    Task<Outcome<FollowUpReminderSnapshot>> create(FollowUpReminderPayload payload) override {
        ++creates;
        // The scripted snapshot takes on the link of the payload being added, as a real copy would
        // carry it. A scripted failure has no snapshot to fill and is returned as it is.
        if (createAnswer) createAnswer->sourceURL = payload.sourceURL;
        co_return createAnswer;
    }
};

class FollowUpExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto scripted = std::make_unique<ScriptedProvider>();
        // The exporter takes ownership, so the raw pointer has to be read before the move. It
        // stays valid only as long as this exporter does; a test that replaces `exporter` must not
        // use `provider` afterwards.
        provider = scripted.get();
        exporter = std::make_unique<FollowUpReminderExport>(std::move(scripted), FollowUpReminderReceipts(files, local),
                                                            [] { return Timestamp(7000); });
    }
    // Runs one `add` to its end by moving the loop's time a second at a step and stopping once the
    // result is stored. The five steps must cover the waits of the provider, which are two seconds
    // here; a slower script needs a higher bound. `result` is declared before the scope so that it
    // outlives the task writing to it.
    FollowUpReminderExport::Outcome add(
        const FollowUpReminderPayload& p, std::function<bool()> current = [] { return true; }) {
        std::optional<FollowUpReminderExport::Outcome> result;
        TaskScope scope(loop);
        scope.spawn(storeResult(exporter->add(p, std::move(current)), result));
        for (int i = 0; i < 5 && !result; ++i) loop.advance(1);
        return std::move(*result);
    }
    // A success is reported as `failed`, so a test that expects any other error also fails when
    // the add unexpectedly succeeds. It cannot tell a success from a real `failed`.
    static FollowUpReminderError errorOf(const FollowUpReminderExport::Outcome& outcome) {
        return outcome ? FollowUpReminderError::failed : outcome.error().error;
    }
    // A missing or unreadable file gives "". The limit of 4,194,304 bytes has to exceed the
    // oversized receipts case, whose text is compared in full.
    std::string receiptsText() { return files.readFile(local / "reminders-receipts.json", 1 << 22).value_or(""); }
    // The folder is made first because the scratch directory starts out without "library/local". A
    // failed ASSERT here leaves this helper but not the test that called it.
    void writeReceipts(const std::string& text) {
        ASSERT_TRUE(files.createFolderDurably(local));
        ASSERT_TRUE(files.replaceAtomically(local / "reminders-receipts.json", text));
    }
    // Builds a file with `count` receipts holding just the required fields. The tokens are derived
    // from the index, so two calls with the same count give identical text, which the limit test
    // relies on when it compares the file with a fresh call.
    static std::string receiptsWith(std::size_t count) {
        std::string text = R"({"schemaVersion":1,"receipts":{)";
        for (std::size_t i = 0; i < count; ++i) {
            if (i) text += ',';
            text += "\"" + UUID::derived(std::to_string(i)).text() +
                    R"(":{"identifier":"a","listName":"L","exportedAt":1})";
        }
        return text + "}}";
    }

    TemporaryDirectory scratch;
    std::filesystem::path local = scratch / "library" / "local";
    PosixFileSystem posix;
    FileSystem& files = posix;
    ManualLoop loop;
    ScriptedProvider* provider = nullptr;
    std::unique_ptr<FollowUpReminderExport> exporter;
    FollowUpReminderPayload payload = FollowUpReminderPayload::of(demoItem());
};

TEST_F(FollowUpExportTest, CreatesOnceThenAdoptsAndNeverCopiesAgainAfterADeletion) {
    const FollowUpReminderExport::Outcome created = add(payload);
    ASSERT_TRUE(created);
    // The list name stands between Unicode isolate marks (U+2068 and U+2069), so a name written
    // right to left does not reorder the sentence around it.
    EXPECT_EQ(created->message(), "Added to \u2068Tasks\u2069 in your task folder. Its copy stays separate from Nolt.");
    EXPECT_TRUE(exporter->hasReceipt(payload));
    EXPECT_NE(receiptsText().find("\"payloadSHA256\":\"" + payload.sha256() + "\""), std::string::npos)
        << receiptsText();
    EXPECT_TRUE(exporter->busyTokens().get().empty());

    // The extra "&t=1" makes the link differ as text while meeting and token still match, so the
    // copy must be recognised by the link test and not by comparing strings.
    provider->findAnswer = FollowUpReminderSnapshot{"NEW.ics", "Tasks", payload.sourceURL + "&t=1"};
    const FollowUpReminderExport::Outcome adopted = add(payload);
    ASSERT_TRUE(adopted);
    EXPECT_FALSE(adopted->created);
    EXPECT_EQ(provider->preferred, "NEW.ics") << "the receipt's identifier is tried first";
    EXPECT_EQ(
        adopted->message(),
        "Already in \u2068Tasks\u2069 in your task folder. Nolt left the existing copy and any edits there unchanged.");

    // Nothing is found although a receipt exists, which is read as the person having deleted the
    // copy. The add is refused instead of making it again, so the count of creations stays at one
    // over all three attempts.
    provider->findAnswer = std::optional<FollowUpReminderSnapshot>();
    EXPECT_EQ(errorOf(add(payload)), FollowUpReminderError::previouslyAddedUnavailable);
    EXPECT_EQ(provider->creates, 1);
}

// The refusals are taken in turn on one exporter, with each scripted answer reset or replaced
// before the next. None of them may leave a receipt behind, since that would change the outcome of
// the steps after it.
TEST_F(FollowUpExportTest, EachStepRefusesAsItsCaseSays) {
    FollowUpReminderPayload invalid = payload;
    invalid.dueDay = "2026-02-30";
    EXPECT_EQ(errorOf(add(invalid)), FollowUpReminderError::invalidDetails);
    EXPECT_EQ(errorOf(add(payload, [] { return false; })), FollowUpReminderError::staleSource);

    // The source is current when the add starts and turns stale during the wait for access, so a
    // single check at the start would miss it. The hook refers to this local and is cleared once
    // the step is done.
    bool current = true;
    provider->whileAuthorizing = [&] { current = false; };
    EXPECT_EQ(errorOf(add(payload, [&] { return current; })), FollowUpReminderError::staleSource)
        << "checked again after the access wait";
    provider->whileAuthorizing = nullptr;

    provider->authorizeAnswer = std::unexpected(FollowUpReminderFailure{.error = FollowUpReminderError::denied});
    EXPECT_EQ(errorOf(add(payload)), FollowUpReminderError::denied);
    provider->authorizeAnswer = {};

    provider->findAnswer = std::unexpected(FollowUpReminderFailure{.error = FollowUpReminderError::duplicateCopies});
    EXPECT_EQ(errorOf(add(payload)), FollowUpReminderError::duplicateCopies);
    // The provider returns a copy whose link names another meeting. Adopting it would tie the
    // receipt to the wrong action, so the answer counts as a failed lookup.
    provider->findAnswer = FollowUpReminderSnapshot{"other.ics", "Tasks", "nolt://meeting/" + UUID::random().text()};
    EXPECT_EQ(errorOf(add(payload)), FollowUpReminderError::lookupFailed);

    // A receipt written by another window during the lookup is seen before anything is made.
    provider->findAnswer = std::optional<FollowUpReminderSnapshot>();
    // The lookup itself finds nothing, so an exporter that trusted the receipts it read at the
    // start would go on to create a second copy. Reading them again after the lookup is what keeps
    // `creates` at zero.
    provider->whileFinding = [&] {
        writeReceipts(R"({"schemaVersion":1,"receipts":{")" + payload.token +
                      R"(":{"identifier":"x.ics","listName":"L","exportedAt":1}}})");
    };
    EXPECT_EQ(errorOf(add(payload)), FollowUpReminderError::previouslyAddedUnavailable);
    EXPECT_EQ(provider->creates, 0);
    // A refusal has to release the token as well; one left in the set would make later attempts
    // for the same follow-up answer `busy`.
    EXPECT_TRUE(exporter->busyTokens().get().empty());
}

TEST_F(FollowUpExportTest, ASecondAttemptForABusyTokenIsRefusedAndTheFirstGoesOn) {
    std::optional<FollowUpReminderExport::Outcome> first;
    TaskScope scope(loop);
    scope.spawn(storeResult(exporter->add(payload, [] { return true; }), first));
    // Starts the first add without moving time, so it stays suspended in the access wait and holds
    // its token. The second `add` below drives the same loop, which carries the first one forward
    // too.
    loop.runUntilIdle();
    EXPECT_TRUE(exporter->busyTokens().get().contains(payload.token));
    EXPECT_EQ(errorOf(add(payload)), FollowUpReminderError::busy);
    for (int i = 0; i < 3 && !first; ++i) loop.advance(1);
    ASSERT_TRUE(first && *first);
    EXPECT_TRUE((*first)->created);
}

TEST_F(FollowUpExportTest, UnreadableReceiptsStopBeforeAccessAndKeepTheirBytes) {
    // In order: a schema version other than 1, a key that is no UUID, an entry without
    // "exportedAt", one receipt too many, one byte too many, and JSON that breaks off. Each is
    // refused rather than treated as an empty file, because a save on top of it would lose the
    // receipts it may hold.
    const std::string cases[] = {
        R"({"schemaVersion":2,"receipts":{}})",
        R"({"schemaVersion":1,"receipts":{"not-a-uuid":{"identifier":"a","listName":"L","exportedAt":1}}})",
        R"({"schemaVersion":1,"receipts":{")" + UUID::random().text() + R"(":{"identifier":"a","listName":"L"}}})",
        receiptsWith(FollowUpReminderReceipts::maxReceipts + 1),
        std::string(FollowUpReminderReceipts::maxBytes + 1, ' '),
        "{",
    };
    int asked = 0;
    provider->whileAuthorizing = [&] { ++asked; };
    for (const std::string& text : cases) {
        writeReceipts(text);
        EXPECT_EQ(errorOf(add(payload)), FollowUpReminderError::unreadableReceipts) << text.substr(0, 60);
        EXPECT_EQ(receiptsText(), text);
    }
    // The regular file has to go before a link can take its name.
    ASSERT_TRUE(files.removeFile(local / "reminders-receipts.json"));
    ASSERT_TRUE(files.createSymbolicLink(scratch / "elsewhere.json", local / "reminders-receipts.json"));
    EXPECT_EQ(errorOf(add(payload)), FollowUpReminderError::unreadableReceipts) << "a link is never read";
    // One counter covers the cases above and the link, showing that the receipts are checked
    // before the person is asked for access.
    EXPECT_EQ(asked, 0);
}

TEST_F(FollowUpExportTest, UnknownKeysSurviveARefreshAndASave) {
    const std::string other = UUID::random().text();
    // Unknown keys stand both at the top level and inside an entry. The add then rewrites the file
    // with its own receipt, and both must come through with their values and their place in the
    // key order.
    writeReceipts(R"({"future":[1,2],"schemaVersion":1,"receipts":{")" + other +
                  R"(":{"note":"kept","identifier":"a","listName":"L","exportedAt":1}}})");
    ASSERT_TRUE(add(payload));
    const std::string text = receiptsText();
    EXPECT_TRUE(text.starts_with(R"({"future":[1,2],"schemaVersion":1,)")) << text;
    EXPECT_NE(text.find(R"({"note":"kept","identifier":"a","listName":"L","exportedAt":1})"), std::string::npos)
        << text;
}

// 41-N1: at the limit a new copy says the limit is reached, and adopting under a new token is
// refused too, so the file never holds more than its most receipts.
TEST_F(FollowUpExportTest, AtTheReceiptLimitNothingNewIsRecordedAndTheFileStaysReadable) {
    // The generated tokens come from plain index numbers, so the payload's own token is not among
    // them and recording it would need one more entry.
    writeReceipts(receiptsWith(FollowUpReminderReceipts::maxReceipts));
    EXPECT_EQ(errorOf(add(payload)), FollowUpReminderError::receiptLimitReached);
    EXPECT_EQ(provider->creates, 0);
    // A matching copy now exists, so nothing would have to be created, but adopting it still needs
    // a receipt and is refused for the same reason.
    provider->findAnswer = FollowUpReminderSnapshot{"found.ics", "Tasks", payload.sourceURL};
    EXPECT_EQ(errorOf(add(payload)), FollowUpReminderError::receiptLimitReached);
    EXPECT_EQ(receiptsText(), receiptsWith(FollowUpReminderReceipts::maxReceipts));
    EXPECT_EQ(FollowUpReminderFailure{.error = FollowUpReminderError::receiptLimitReached}.message(),
              "This library already keeps receipts for " + CountText::grouped(FollowUpReminderReceipts::maxReceipts) +
                  " copied actions, the most it can. No reminder was created.");
}

TEST_F(FollowUpExportTest, AReceiptThatCannotBeSavedStillCountsAndSaysSo) {
    ASSERT_TRUE(files.createFolderDurably(local / "reminders-receipts.json"));
    const FollowUpReminderExport::Outcome outcome = add(payload);
    EXPECT_EQ(errorOf(outcome), FollowUpReminderError::unreadableReceipts) << "a folder in the file's place";
    ASSERT_TRUE(files.removeTree(local / "reminders-receipts.json"));
    // The third argument replaces the step that writes the file with one that reports failure. The
    // new provider has the default script, so the copy itself is made and only the receipt cannot
    // be saved.
    exporter = std::make_unique<FollowUpReminderExport>(
        std::make_unique<ScriptedProvider>(),
        FollowUpReminderReceipts(files, local, [](const std::string&, const std::filesystem::path&) { return false; }),
        [] { return Timestamp(7000); });
    const FollowUpReminderExport::Outcome warned = add(payload);
    ASSERT_TRUE(warned);
    EXPECT_TRUE(warned->receiptWarning);
    EXPECT_TRUE(warned->message().ends_with(
        " Nolt could not save the local receipt; the next attempt will check for the existing copy."));
    // The replaced save writes nothing, so this receipt is known from memory alone. Within this
    // exporter it still guards against a second copy.
    EXPECT_TRUE(exporter->hasReceipt(payload));
}

// The receipts name this computer's task copies: a backup never carries them to another one.
TEST(FollowUpReminderReceipts, StayWithThisComputerInABackup) {
    // The path is relative to the library folder, the same "local" folder the fixture above uses.
    EXPECT_TRUE(LibraryBackup::staysInPlace("local/" + std::string(FollowUpReminderReceipts::fileName)));
}

}  // namespace
}  // namespace nolt::test
