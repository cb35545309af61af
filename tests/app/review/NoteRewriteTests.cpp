// Rewriting a meeting's AI notes: what the writer is sent, the proposal spliced into the note,
// accepting only while the note and its sources are unchanged, undoing only while the meeting
// is as the acceptance left it, the refusals in their sentences, and stale requests that
// publish nothing. The selection snap to whole characters is a table.
#include "app/review/NoteRewrite.h"
#include "app/review/NoteRewriteSheet.h"

#include <optional>

#include "app/pipeline/AppModelFixture.h"
#include "core/notes/NoteEvidence.h"

namespace nolt::test {
namespace {

// Puts a NoteRewriteModel on a fixture meeting and plays the writer with `ai`, which records what
// it is sent and hands back queued answers. A test queues an answer with reply(), runs preview()
// to its end, and then reads the proposal, the error and the stored meeting. The order matters:
// the answer has to be queued before the request starts. Accepting and undoing are checked against
// the store, so edits made through change() stand for edits made elsewhere. The snap table at the
// end needs no meeting and is a plain test.
class NoteRewriteTest : public AppModelFixture {
public:
    void SetUp() override {
        AppModelFixture::SetUp();
        settings([](AppSettings& s) { s.device.writing = ModelChoice(AIProvider::openAI, "gpt-5"); });
        id = newMeeting();
        change(id, [](Meeting& m) {
            m.roughNotes = "launch friday";
            m.generatedTranscript = "Alice: We move the launch to Friday.";
            m.enhancedNotes = note;
        });
        // emplace drops the model of an earlier SetUp, which the refusal table runs again for each
        // case, and builds one on the current store and meeting.
        rewrite.emplace(NoteRewriteModel::Services{.loop = loop, .store = *store, .ai = ai, .model = *model}, id);
    }
    // Starts a preview and runs it to its end.
    void preview(const std::string& request, std::optional<NoteRewriteRange> selection = std::nullopt,
                 const std::string& original = note) {
        rewrite->start(request, original, selection);
        // A refusal may set an error without reaching the writer, so either a recorded writing or
        // an error counts as progress; waiting on `running` alone could end before the request
        // began. Writings add up within a test, so for a second preview only `running` decides.
        settle([&] { return !rewrite->running.get() && ai.writings.size() + (rewrite->error.get() ? 1 : 0) > 0; });
        loop.runUntilIdle();
    }
    void reply(std::string text) {
        ai.writingAnswers.push_back(AIResult{.text = std::move(text), .inputTokens = 90, .outputTokens = 12});
    }
    // No error becomes an empty string, which lets the refusal table write "" for a request that
    // succeeds.
    std::string error() const { return rewrite->error.get().value_or(""); }

    // Static because a default argument of preview() and a lambda without captures in SetUp both
    // use it, and neither could reach an ordinary member.
    static inline const std::string note = "## Decisions\n- Launch moves to Friday.\n- Alice owns it.";
    // Optional because the model needs the store and the meeting id, which exist only once SetUp
    // has run.
    std::optional<NoteRewriteModel> rewrite;
    UUID id;
};

TEST_F(NoteRewriteTest, AWholeNotePreviewSendsTheNoteWithShortExcerptsAndIsAcceptedAndUndone) {
    // The link belongs to the first claim of the note. It is there so that undo has to bring back
    // the evidence as well as the text.
    const EvidenceLink link =
        EvidenceLink::make(NoteEvidence::claims(note).at(0).key, UUID::random(), loop.clock().now());
    change(id, [&](Meeting& m) { m.evidenceLinks = {link}; });
    reply("\n\n  The launch is on Friday; Alice owns it.  \n");
    preview("  Shorter, please.  ");

    ASSERT_EQ(ai.writings.size(), 1u);
    EXPECT_EQ(ai.writings[0].instructions, NoteRewriteModel::instructions);
    // The request arrives trimmed, and the rough notes come before the transcript in the excerpts.
    EXPECT_EQ(ai.writings[0].user, "REQUEST:\nShorter, please.\n\nNOTE TEXT TO REPLACE:\n" + note +
                                       "\n\nSUPPORTING EXCERPTS (partial):\nYOUR NOTES:\nlaunch friday\nTRANSCRIPT:\n"
                                       "Alice: We move the launch to Friday.");
    ASSERT_TRUE(rewrite->proposal.get());
    EXPECT_EQ(rewrite->proposal.get()->replacement, "The launch is on Friday; Alice owns it.");
    // No selection means the whole note, here 0 to 55. The byte count serves as the character
    // count only because this note is plain ASCII.
    EXPECT_EQ(rewrite->proposal.get()->selection, (NoteRewriteRange{0, static_cast<std::int64_t>(note.size())}));
    // Usage is booked by the preview itself, before anything is accepted.
    ASSERT_EQ(meeting(id).aiUsage.size(), 1u);
    EXPECT_EQ(meeting(id).aiUsage[0].kind, AIUsageRecord::Kind::writing);

    // A replacement edited by hand is taken as typed: its final line break reaches the note, while
    // the writer's own text was trimmed.
    rewrite->setReplacement("The launch is on Friday.\n");
    ASSERT_TRUE(rewrite->canAccept());
    ASSERT_TRUE(rewrite->accept());
    EXPECT_EQ(meeting(id).enhancedNotes, "The launch is on Friday.\n");
    EXPECT_TRUE(rewrite->accepted.get());
    EXPECT_FALSE(rewrite->canAccept());

    ASSERT_TRUE(rewrite->canUndo());
    rewrite->undoAccept();
    EXPECT_EQ(meeting(id).enhancedNotes, note);
    EXPECT_EQ(meeting(id).evidenceLinks, std::vector<EvidenceLink>{link});
    EXPECT_FALSE(rewrite->accepted.get());
    // The same proposal can be accepted again.
    EXPECT_TRUE(rewrite->canAccept());
}

TEST_F(NoteRewriteTest, ASelectionIsSplicedIntoTheRestOfTheNote) {
    // Counted in characters the family emoji is one, at 5, so "Friday" covers 20 up to 26 and the
    // full stop stays outside. In UTF-8 the emoji alone takes 18 bytes, so byte offsets would cut
    // the note in the wrong place.
    const std::string withEmoji = "Plan 👨‍👩‍👧 café: launch Friday.";
    change(id, [&](Meeting& m) { m.enhancedNotes = withEmoji; });
    reply("Monday");
    // "Friday" after the family emoji and the accented letter, counted in characters.
    preview("Change the day", NoteRewriteRange{20, 26}, withEmoji);
    ASSERT_EQ(ai.writings.size(), 1u);
    // The line break right after "Friday" shows that the selection was sent without the full stop.
    EXPECT_NE(ai.writings[0].user.find("NOTE TEXT TO REPLACE:\nFriday\n"), std::string::npos);
    ASSERT_TRUE(rewrite->accept());
    EXPECT_EQ(meeting(id).enhancedNotes, "Plan 👨‍👩‍👧 café: launch Monday.");
}

TEST_F(NoteRewriteTest, AnAcceptAfterAConcurrentEditIsRefusedAndKeepsThePreview) {
    reply("Launch on Friday.");
    preview("Shorter");
    ASSERT_TRUE(rewrite->canAccept());
    // Edited elsewhere after the preview: the transcript only, then the note.
    change(id, [](Meeting& m) { m.transcriptEdits = "Alice: We move the launch to Monday."; });
    // The note itself is still unchanged here; a different transcript is enough to block
    // acceptance, because the proposal was written from it.
    EXPECT_FALSE(rewrite->canAccept());
    // Taking the transcript edit back leaves the note as the only difference, so the refusal below
    // is due to the note alone.
    change(id, [](Meeting& m) {
        m.transcriptEdits.reset();
        m.enhancedNotes = "Edited by hand.";
    });
    EXPECT_FALSE(rewrite->accept());
    EXPECT_EQ(error(), NoteRewriteModel::acceptRefused);
    EXPECT_EQ(meeting(id).enhancedNotes, "Edited by hand.");
    EXPECT_TRUE(rewrite->proposal.get());
}

TEST_F(NoteRewriteTest, UndoIsRefusedOnceTheMeetingChangedAfterAcceptance) {
    reply("Launch on Friday.");
    preview("Shorter");
    ASSERT_TRUE(rewrite->accept());
    // A new title does not touch the note, yet it blocks undo: the whole meeting has to be as the
    // acceptance left it.
    change(id, [](Meeting& m) { m.title = "Renamed"; });
    EXPECT_FALSE(rewrite->canUndo());
    // Called although canUndo() is false, to show that undoAccept() checks for itself, reports the
    // refusal and leaves both the note and `accepted` alone.
    rewrite->undoAccept();
    EXPECT_EQ(error(), NoteRewriteModel::undoRefused);
    EXPECT_EQ(meeting(id).enhancedNotes, "Launch on Friday.");
    EXPECT_TRUE(rewrite->accepted.get());
}

TEST_F(NoteRewriteTest, RefusalsNameTheirReasonAndLeaveNoProposal) {
    const std::string longNote(3'000, 'a');
    // `arrange` changes the fresh fixture before the request, `expected` is the sentence shown or
    // "" for success, and `asksWriter` tells a refusal made beforehand from one caused by the
    // reply.
    struct Case {
        std::string what;
        std::function<void(NoteRewriteTest&)> arrange;
        std::string request;
        std::optional<NoteRewriteRange> selection;
        std::string expected;
        bool asksWriter;
    };
    // Length is counted after trimming, so 500 characters between spaces pass and 501 do not. That
    // passing case queues no reply and relies on the answer `ai` gives by default. The range 0 to
    // 500 fails because the note has 55 characters.
    const std::vector<Case> cases{
        {"blank request", {}, " \n ", std::nullopt, NoteRewriteModel::requestLength(), false},
        {"501 characters", {}, std::string(501, 'x'), std::nullopt, NoteRewriteModel::requestLength(), false},
        {"500 characters and spaces", {}, "  " + std::string(500, 'x') + "  ", std::nullopt, "", true},
        {"empty selection",
         {},
         "Shorter",
         NoteRewriteRange{3, 3},
         AIError::of(AIError::Kind::invalidResponse).message(),
         false},
        {"beyond the note",
         {},
         "Shorter",
         NoteRewriteRange{0, 500},
         AIError::of(AIError::Kind::invalidResponse).message(),
         false},
        {"no writer",
         [](NoteRewriteTest& t) {
             t.settings([](AppSettings& s) { s.device.writing = ModelChoice(AIProvider::whisper, ""); });
         },
         "Shorter", std::nullopt, std::string(NoteRewriteModel::noWriter), false},
        {"on-device limit",
         [&](NoteRewriteTest& t) {
             t.settings([](AppSettings& s) { s.device.writing = ModelChoice(AIProvider::systemLanguageModel, ""); });
             // The note is made 3,000 characters long so that the range 0 to 2,501 lies inside it
             // and fails for its size alone, one past the limit.
             t.change(t.id, [&](Meeting& m) { m.enhancedNotes = longNote; });
         },
         "Shorter", NoteRewriteRange{0, 2'501},
         "Select a smaller part of the original note (up to 2500 characters) for this writer.", false},
        {"another operation", [](NoteRewriteTest& t) { t.model->busyID.set(UUID::random()); }, "Shorter", std::nullopt,
         std::string(NoteRewriteModel::noteChanged), false},
        {"blank reply", [](NoteRewriteTest& t) { t.reply(" \n\n "); }, "Shorter", std::nullopt,
         std::string(NoteRewriteModel::emptyOrTooLarge), true},
        {"writer failure",
         [](NoteRewriteTest& t) {
             t.ai.writingAnswers.push_back(std::unexpected(AIError::providerMessage("Rate limited.")));
         },
         "Shorter", std::nullopt, "Rate limited.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new meeting and new settings for each case keep a busy id or a changed writer from
        // leaking into the next one.
        TearDown();
        SetUp();
        // Emptied so that `asksWriter` and the wait in preview() see this case's writings only.
        ai.writings.clear();
        ai.writingAnswers.clear();
        if (c.arrange) c.arrange(*this);
        // Read after `arrange`, since the on-device case has replaced the note by then.
        const std::string original = meeting(id).enhancedNotes;
        preview(c.request, c.selection, original);
        EXPECT_EQ(error(), c.expected);
        EXPECT_EQ(!ai.writings.empty(), c.asksWriter);
        EXPECT_EQ(rewrite->proposal.get().has_value(), c.expected.empty());
        EXPECT_FALSE(rewrite->running.get());
    }
}

TEST_F(NoteRewriteTest, TheOnDeviceLimitAllowsExactly2500Characters) {
    EXPECT_EQ(NoteRewriteModel::selectionLimit(AIProvider::systemLanguageModel), 2'500u);
    EXPECT_EQ(NoteRewriteModel::selectionLimit(AIProvider::openAI), 6'000u);
}

TEST_F(NoteRewriteTest, ACancelledRequestIsCountedButNeverShown) {
    reply("Launch on Friday.");
    // Cancels from inside the writer's call, so the answer comes back to a request that is no
    // longer current. It must leave neither a proposal nor an error.
    ai.onWrite = [&] { rewrite->cancel(); };
    rewrite->start("Shorter", note, std::nullopt);
    settle([&] { return !ai.writings.empty(); });
    loop.runUntilIdle();
    EXPECT_FALSE(rewrite->running.get());
    EXPECT_FALSE(rewrite->proposal.get());
    EXPECT_FALSE(rewrite->error.get());
    // A later request publishes its own reply.
    ai.onWrite = {};
    // The cancelled request has already used up the first queued answer, so this one goes to the
    // new request.
    reply("Friday launch.");
    preview("Shorter");
    ASSERT_TRUE(rewrite->proposal.get());
    EXPECT_EQ(rewrite->proposal.get()->replacement, "Friday launch.");
}

TEST_F(NoteRewriteTest, AReplacementEqualToTheSelectionCannotBeAccepted) {
    reply(note);
    preview("Same");
    ASSERT_TRUE(rewrite->proposal.get());
    // The proposal is still shown, but accepting it would change nothing.
    EXPECT_FALSE(rewrite->canAccept());
    rewrite->setReplacement("");
    EXPECT_FALSE(rewrite->proposal.get()->result());
}

TEST_F(NoteRewriteTest, TheSheetOpensWithTheNoteAndDefaultRequestAndClosingCancels) {
    // The sheet follows this value: setting a meeting id opens it, and close() clears the id
    // again.
    Published<std::optional<UUID>> shown;
    NoteRewriteSheet sheet(
        {.features = {.loop = loop, .store = *store, .ai = ai, .model = *model}, .rewriteMeetingID = shown});
    EXPECT_FALSE(sheet.open());
    shown.set(id);
    ASSERT_TRUE(sheet.open());
    EXPECT_EQ(sheet.original(), note);
    EXPECT_EQ(sheet.request(), NoteRewriteSheet::defaultRequest);
    EXPECT_TRUE(sheet.canPreview());
    EXPECT_EQ(sheet.providerNotice(),
              "Preview sends the selected note text, your request and short notes/transcript excerpts to " +
                  std::string(AIProvider(AIProvider::openAI).displayName()) + ". Attachments are excluded.");
    sheet.setRequest(std::string(501, 'x'));
    EXPECT_FALSE(sheet.canPreview());
    sheet.setRequest("Shorter");
    reply("Launch on Friday.");
    // Six characters, "## Dec", are less than the whole note, which is why the caption speaks of
    // replacing a part.
    sheet.preview(NoteRewriteRange{0, 6});
    settle([&] { return sheet.model()->proposal.get().has_value(); });
    EXPECT_EQ(sheet.replaceCaption(), NoteRewriteSheet::replacesPart);
    sheet.close();
    EXPECT_FALSE(sheet.open());
    EXPECT_FALSE(shown.get());
}

TEST(NoteRewriteSelectionTest, SelectionsSnapToWholeCharacters) {
    // "a😀e\u0301👨‍👩‍👧b" in UTF-16: a(0) 😀(1-2) e(3) U+0301(4) family(5-12) b(13).
    const std::string text = "a😀e\u0301👨‍👩‍👧b";
    // `start` and `end` are UTF-16 units as a text field counts them, while `expected` counts
    // whole characters. The text has 14 units but five characters.
    struct Case {
        std::int64_t start, end;
        std::optional<NoteRewriteRange> expected;
    };
    // A start inside a character moves back to its beginning and an end inside one moves on to its
    // end. For 12 to 14, unit 12 is the last of the family, so the start becomes character 3 and
    // the end 5. An end past the text is cut to its length, and reversed ends are swapped: 3 to 0
    // reads as 0 to 3, which is "a" and the emoji.
    const std::vector<Case> cases{
        {0, 1, NoteRewriteRange{0, 1}},   {0, 2, NoteRewriteRange{0, 2}},  // ends inside the surrogate pair
        {2, 3, NoteRewriteRange{1, 2}},                                    // starts inside it
        {3, 4, NoteRewriteRange{2, 3}},                                    // ends before the combining mark
        {4, 5, NoteRewriteRange{2, 3}},                                    // only the combining mark
        {6, 8, NoteRewriteRange{3, 4}},                                    // inside the ZWJ sequence
        {12, 14, NoteRewriteRange{3, 5}},                                  // the sequence's last unit and "b"
        {0, 99, NoteRewriteRange{0, 5}},  {5, 5, std::nullopt},            // an insertion point
        {14, 14, std::nullopt},           {3, 0, NoteRewriteRange{0, 2}},  // reversed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + "-" + std::to_string(c.end));
        EXPECT_EQ(NoteRewriteSelection::snapped(text, c.start, c.end), c.expected);
    }
    // A carriage return and line feed are one character.
    EXPECT_EQ(NoteRewriteSelection::snapped("a\r\nb", 2, 3), (NoteRewriteRange{1, 2}));
}

}  // namespace
}  // namespace nolt::test
