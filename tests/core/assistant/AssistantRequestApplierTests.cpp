/*
 * Applies assistant requests to a meeting or to the synced settings, and checks the summary or
 * refusal each gives and whether it can be undone. The fixture supplies a ready meeting with one
 * recording and one passage, and builds requests for it. A successful apply changes its target in
 * place and returns a change, which the fixture turns into the audit entry that undo takes. Undo
 * relies on that entry's values and on the target still being as the change left it. Refused
 * requests must leave their target as it was.
 */
#include "core/assistant/AssistantRequestApplier.h"
#include "core/assistant/AssistantTagAdapter.h"
#include "core/notes/NoteDocument.h"
#include "core/text/Whitespace.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace nolt {
namespace {

namespace Applier = AssistantRequestApplier;
using Kind = AssistantRequest::Kind;

// Each test gets a fresh fixture, so changes to the meeting do not carry over from one test to the
// next.
class ApplierTest : public ::testing::Test {
protected:
    // The passage points at the recording by id, which a confirmation needs to find its audio. The
    // ready state matters as well, since notes are refused while a meeting is being recorded or
    // processed.
    ApplierTest() {
        meeting.title = "Launch";
        meeting.state = Meeting::State::ready;
        AudioArtifact recording;
        recording.relativePath = "audio/mic.m4a";
        meeting.audio.push_back(recording);
        TranscriptSegment segment;
        segment.audioArtifactID = recording.id;
        segment.startSeconds = 42.7;
        segment.text = "We ship in May.";
        meeting.transcriptSegments.push_back(segment);
    }

    AssistantRequest request(Kind kind) {
        AssistantRequest value = AssistantRequest::make(UUID::random(), kind, Timestamp(1), "Claude");
        value.meetingID = meeting.id;
        return value;
    }

    // Copies the values from the change, not from the request, because undo works from what was
    // really recorded. The status is left at its default, which counts as applied; a rejected
    // entry cannot be undone.
    AssistantAuditLog::Entry entry(const AssistantRequest& request, const Applier::Change& change) {
        return AssistantAuditLog::Entry{.id = UUID::random(),
                                        .at = Timestamp(2),
                                        .requestID = request.id,
                                        .kind = request.kind,
                                        .meetingID = request.meetingID,
                                        .summary = change.summary,
                                        .previousValue = change.previousValue,
                                        .newValue = change.newValue};
    }

    // Derives the key from the notes as they are now, so the notes must be set first. An index
    // past the last claim throws.
    std::string claimKey(std::size_t index) const { return NoteDocument(meeting.enhancedNotes).claims().at(index).key; }

    Meeting meeting;
};

TEST_F(ApplierTest, InsertsUnderTheNamedSectionOrAddsIt) {
    struct Case {
        const char* notes;
        std::optional<std::string> section;
        const char* markdown;
        const char* result;
        std::optional<std::string> heading;
    };
    // A section matches whatever its letter case, heading level, bold marks or closing colon. Text
    // goes after the section's last line, deeper headings included: "- b" lands after "- d" and
    // before "## Next". A bold line alone is no heading, so "Decisions" is added at the end. The
    // heading is returned only when an existing one was used.
    const Case cases[] = {
        {"## Action Items\n- one\n- two\n\n## Risks\n- r", "action items", "- three",
         "## Action Items\n- one\n- two\n- three\n\n## Risks\n- r", "Action Items"},
        {"### **Plan:**\n- a\n#### Detail\n- d\n## Next\n- n", "Plan", "- b",
         "### **Plan:**\n- a\n#### Detail\n- d\n- b\n## Next\n- n", "Plan"},
        {"Intro  \n\n", "Decisions", "- x", "Intro\n\n## Decisions\n- x", std::nullopt},
        {"", "Decisions", "- x", "## Decisions\n- x", std::nullopt},
        {"**Decisions**\n- a", "Decisions", "- x", "**Decisions**\n- a\n\n## Decisions\n- x", std::nullopt},
        {"Body\n", std::nullopt, "- x", "Body\n\n- x", std::nullopt},
        {"  \n", std::nullopt, "- x", "- x", std::nullopt},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.notes);
        const Applier::Insertion insertion = Applier::insert(testCase.markdown, testCase.section, testCase.notes);
        EXPECT_EQ(insertion.notes, testCase.result);
        EXPECT_EQ(insertion.heading, testCase.heading);
    }
}

TEST_F(ApplierTest, AppendNoteSummarisesAndUndoesOnlyWhileUntouched) {
    meeting.enhancedNotes = "## Action Items\n- one";
    AssistantRequest append = request(Kind::appendNote);
    // The outer spaces are trimmed and the blank line is not counted, so the summary says 3 lines.
    // The section is given in lower case, while the summary shows the heading as the notes spell
    // it.
    append.markdown = " - two\n\n- three\n- four ";
    append.section = "action items";
    const auto change = Applier::apply(append, meeting, Timestamp(5), true);
    ASSERT_TRUE(change);
    // The characters U+2068 and U+2069 inside the quotes isolate the direction of the inserted
    // text, so a right-to-left title cannot reorder the sentence around it. They are part of the
    // expected string.
    EXPECT_EQ(change->summary,
              "Added 3 lines under \u201C\u2068Action Items\u2069\u201D in \u201C\u2068Launch\u2069\u201D.");
    const AssistantAuditLog::Entry logged = entry(append, *change);
    EXPECT_TRUE(Applier::canUndo(logged, meeting));
    // Undo puts the whole earlier notes back, which would wipe out the line added here. It is
    // therefore refused once the notes differ from what the change left.
    Meeting edited = meeting;
    edited.enhancedNotes += "\n- mine";
    EXPECT_FALSE(Applier::undo(logged, edited));
    EXPECT_TRUE(Applier::undo(logged, meeting));
    EXPECT_EQ(meeting.enhancedNotes, "## Action Items\n- one");

    // The notes are refused in these two states and must stay unchanged. A failed meeting, tried
    // next, still takes them.
    for (const auto state : {Meeting::State::recording, Meeting::State::processing}) {
        meeting.state = state;
        EXPECT_FALSE(Applier::apply(append, meeting, Timestamp(5), true));
        EXPECT_EQ(meeting.enhancedNotes, "## Action Items\n- one");
    }
    meeting.state = Meeting::State::failed;
    append.section.reset();
    append.markdown = "single";
    EXPECT_EQ(Applier::apply(append, meeting, Timestamp(5), true)->summary,
              "Added 1 line at the end of the notes of \u201C\u2068Launch\u2069\u201D.");
}

TEST_F(ApplierTest, ConfirmationsAreRecordedAsTheAssistantsAndRefusedWhenTheyCannotHold) {
    // Each bullet becomes a claim, so index 0 is the plain statement and index 1 the one carrying
    // the "not supported" mark.
    meeting.enhancedNotes = "## Decisions\n- Ship in May.\n- (Not supported by the recording) Hire now.";
    AssistantRequest confirm = request(Kind::confirmClaim);
    confirm.claimKey = claimKey(0);
    confirm.passageID = meeting.transcriptSegments[0].id;
    const auto change = Applier::apply(confirm, meeting, Timestamp(9), true);
    ASSERT_TRUE(change) << change.error().reason;
    // The passage starts at 42.7 seconds and is shown as 00:42: the fraction is cut off, not
    // rounded.
    EXPECT_EQ(
        change->summary,
        "Confirmed \u201C\u2068Ship in May.\u2069\u201D with the passage at 00:42 in \u201C\u2068Launch\u2069\u201D.");
    ASSERT_EQ(meeting.evidenceLinks.size(), 1u);
    const EvidenceLink& link = meeting.evidenceLinks[0];
    // The change records the id of the new link, and undo uses it to remove that one link, even
    // when another link confirms the same statement.
    EXPECT_EQ(change->newValue, link.id.text());
    EXPECT_EQ(link.confirmedAt, Timestamp(9));
    EXPECT_EQ(link.confirmedByAssistant, "Claude");

    EXPECT_EQ(Applier::apply(confirm, meeting, Timestamp(9), true).error().reason,
              "That statement is already confirmed; leave the existing confirmation.");
    // The person's own link of the same statement stays when the assistant's is undone.
    EvidenceLink person = link;
    person.id = UUID::random();
    person.confirmedByAssistant.reset();
    // Growing the vector may move its elements, after which the reference named link must not be
    // used. The copy was taken before this for that reason.
    meeting.evidenceLinks.push_back(person);
    EXPECT_TRUE(Applier::undo(entry(confirm, *change), meeting));
    ASSERT_EQ(meeting.evidenceLinks.size(), 1u);
    EXPECT_EQ(meeting.evidenceLinks[0], person);
    // An orphaned link no longer counts as a confirmation. Without this, the cases below would
    // stop at "already confirmed" before reaching their own reasons.
    meeting.evidenceLinks[0].orphanedAt = Timestamp(10);

    // Each case spoils one thing in an otherwise good confirmation. The audio test is optional:
    // when it is empty, the recording's own record decides, and when it is set, it can refuse a
    // passage whose recording is still listed.
    struct Case {
        const char* name;
        std::function<void(AssistantRequest&, Meeting&)> change;
        std::function<bool(const TranscriptSegment&)> audio;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"unknown key", [](auto& r, auto&) { r.claimKey = "nope"; }, nullptr,
         "No statement with claim_key \u201C\u2068nope\u2069\u201D in \u201C\u2068Launch\u2069\u201D. Read the meeting again for current keys."},
        {"flagged", [this](auto& r, auto&) { r.claimKey = claimKey(1); }, nullptr,
         "A person marked that statement as not supported by the recording; it stays that way."},
        {"no passage", [](auto& r, auto&) { r.passageID = *UUID::parse("11111111-2222-3333-4444-555555555555"); },
         nullptr, "No passage 11111111-2222-3333-4444-555555555555 in \u201C\u2068Launch\u2069\u201D."},
        {"recording removed", [](auto&, auto& m) { m.audio[0].removedAt = Timestamp(3); }, nullptr,
         "That passage's recording is no longer saved, so nothing can be confirmed against it."},
        {"not playable", [](auto&, auto&) {}, [](const TranscriptSegment&) { return false; },
         "That passage's recording is no longer saved, so nothing can be confirmed against it."},
        {"other meeting", [](auto& r, auto&) { r.meetingID = UUID::random(); }, nullptr,
         "The request names a different meeting."},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        AssistantRequest changed = confirm;
        Meeting copy = meeting;
        testCase.change(changed, copy);
        // Taken after the case's own edit, so the comparison shows only what apply did. A refusal
        // must leave the meeting exactly as it found it.
        const Meeting before = copy;
        EXPECT_EQ(Applier::apply(changed, copy, Timestamp(9), true, testCase.audio).error().reason, testCase.reason);
        EXPECT_EQ(copy, before);
    }
    // Only an orphaned link is left: the statement can be confirmed again.
    EXPECT_TRUE(Applier::apply(confirm, meeting, Timestamp(11), true));
}

TEST_F(ApplierTest, TermsTagsAndTitlesUndoOnlyTheirOwnChange) {
    AssistantRequest term = request(Kind::addTerm);
    term.term = "Noel";
    // Without a replacement there is nothing to store on a meeting, yet this is a success with a
    // summary and not an error. No note is added, as the count of one after the later undo
    // confirms.
    EXPECT_EQ(Applier::apply(term, meeting, Timestamp(1), true)->summary,
              "Nothing to note in \u201C\u2068Launch\u2069\u201D without a replacement.");
    term.replacement = "Nolt";
    const auto noted = Applier::apply(term, meeting, Timestamp(1), true);
    ASSERT_TRUE(noted);
    EXPECT_EQ(
        noted->summary,
        "Noted that \u201C\u2068Noel\u2069\u201D means \u201C\u2068Nolt\u2069\u201D in \u201C\u2068Launch\u2069\u201D.");
    // The same note a second time is refused, so a repeated request cannot pile up copies.
    EXPECT_FALSE(Applier::apply(term, meeting, Timestamp(1), true));
    // A second note with the same replacement but another id and another heard form. Undo must
    // pick out its own note and leave this one.
    MeetingTermNote own = meeting.termNotes[0];
    own.id = UUID::random();
    own.heardAs = "Nold";
    meeting.termNotes.push_back(own);
    EXPECT_TRUE(Applier::undo(entry(term, *noted), meeting));
    ASSERT_EQ(meeting.termNotes.size(), 1u);
    EXPECT_EQ(meeting.termNotes[0].id, own.id);

    meeting.setTags({"launch"});
    AssistantRequest tag = request(Kind::addTag);
    // Differs from the existing tag in its capital alone, which is enough to be refused. The
    // reason quotes the requested spelling.
    tag.tag = "Launch";
    EXPECT_EQ(Applier::apply(tag, meeting, Timestamp(1), true).error().reason,
              "\u201C\u2068Launch\u2069\u201D already has the tag \u201C\u2068Launch\u2069\u201D.");
    tag.tag = " Beta ";
    const auto tagged = Applier::apply(tag, meeting, Timestamp(1), true);
    ASSERT_TRUE(tagged);
    EXPECT_EQ(tagged->summary, "Tagged \u201C\u2068Launch\u2069\u201D with \u201C\u2068Beta\u2069\u201D.");
    EXPECT_EQ(tagged->newValue, "Beta");
    EXPECT_EQ(meeting.tags(), (std::vector<std::string>{"launch", "Beta"}));
    EXPECT_TRUE(Applier::undo(entry(tag, *tagged), meeting));
    EXPECT_EQ(meeting.tags(), std::vector<std::string>{"launch"});

    AssistantRequest title = request(Kind::setTitle);
    // The title is trimmed before it is compared, so added spaces do not make it a new one.
    title.title = " Launch ";
    EXPECT_EQ(Applier::apply(title, meeting, Timestamp(1), true).error().reason,
              "The meeting is already titled \u201C\u2068Launch\u2069\u201D.");
    title.title = "Beta launch";
    const auto renamed = Applier::apply(title, meeting, Timestamp(1), true);
    EXPECT_EQ(renamed->summary, "Renamed \u201C\u2068Launch\u2069\u201D to \u201C\u2068Beta launch\u2069\u201D.");
    // Someone renamed the meeting after the change. Undo would overwrite that name, so it is
    // refused while the title is not the one the request set.
    meeting.title = "Renamed again";
    EXPECT_FALSE(Applier::undo(entry(title, *renamed), meeting));
    AssistantAuditLog::Entry rejected = entry(title, *renamed);
    rejected.status = AssistantAuditLog::Entry::Status::rejected;
    // The title is put back to what the request set, so the status is the one thing left that can
    // stop the undo. The same change with an applied status then succeeds.
    meeting.title = "Beta launch";
    EXPECT_FALSE(Applier::canUndo(rejected, meeting));
    EXPECT_TRUE(Applier::undo(entry(title, *renamed), meeting));
    EXPECT_EQ(meeting.title, "Launch");
}

// A tag is refused when it differs from one the meeting has only in letter case; accents count.
// The change records the requested, trimmed spelling, and undo takes the tag away only while
// the list holds exactly that spelling, so a tag the list stores in another form stays.
TEST_F(ApplierTest, TagsCompareIgnoringCaseOnlyAndUndoTheirRequestedSpelling) {
    meeting.setTags({"cafe", "Launch"});
    struct Case {
        std::string tag;
        bool refused;
        std::vector<std::string> tags;  // after applying
        bool undoable;
    };
    // "Café" passes the check, since accents count there, but the list folds accents and keeps
    // "cafe", so there is nothing to undo. "#Beta   plan" is stored as "Beta plan" while the
    // change records the typed form, so the two do not match. " Beta plan " matches after trimming
    // and can be undone.
    const std::vector<Case> cases = {
        {"LAUNCH", true, {"cafe", "Launch"}, false},
        {"  launch\t", true, {"cafe", "Launch"}, false},
        {"Caf\u00E9", false, {"cafe", "Launch"}, false},  // folds like "cafe": the list keeps the first
        {"#Beta   plan", false, {"cafe", "Launch", "Beta plan"}, false},
        {" Beta plan ", false, {"cafe", "Launch", "Beta plan"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Each case works on a copy, so a tag added by one cannot cause a refusal in the next.
        Meeting tagged = meeting;
        AssistantRequest tag = request(Kind::addTag);
        tag.tag = c.tag;
        const auto change = Applier::apply(tag, tagged, Timestamp(1), true);
        ASSERT_EQ(change.has_value(), !c.refused);
        EXPECT_EQ(tagged.tags(), c.tags);
        if (change) {
            EXPECT_EQ(change->newValue, std::string(Whitespace::trimmed(c.tag)));
            EXPECT_EQ(Applier::canUndo(entry(tag, *change), tagged), c.undoable);
            EXPECT_EQ(Applier::undo(entry(tag, *change), tagged), c.undoable);
            // A successful undo brings back the starting tags. A refused one must leave the list
            // as apply left it.
            EXPECT_EQ(tagged.tags(), c.undoable ? meeting.tags() : c.tags);
        }
    }
}

TEST_F(ApplierTest, TheTagAdapterStoresTheNormalisedList) {
    EXPECT_TRUE(AssistantTagAdapter::isSupported);
    // The leading # and the outer spaces go, inner runs of spaces shrink to one, empty tags are
    // dropped, and "one" is taken as a repeat of "One", whose spelling came first.
    AssistantTagAdapter::setTags({" #One ", "one", "", "Two  words"}, meeting);
    EXPECT_EQ(AssistantTagAdapter::tags(meeting), (std::vector<std::string>{"One", "Two words"}));
}

// Validation comes first, then the meeting named, then the switch, then the kind's own tests.
TEST_F(ApplierTest, ChecksRunInOrder) {
    // No title is set, so validation fails. The request also names another meeting and the switch
    // is off, so the reason returned shows which check ran first. It is read from validate() so
    // that its wording is not repeated here.
    AssistantRequest invalid = request(Kind::setTitle);
    const std::string invalidReason = invalid.validate().error().reason;
    invalid.meetingID = UUID::random();
    EXPECT_EQ(Applier::apply(invalid, meeting, Timestamp(1), false).error().reason, invalidReason);
    // Valid, but with three faults left: the wrong meeting, the switch off and a title the meeting
    // already has. They are removed one by one, and each call gives the reason of the next check.
    AssistantRequest elsewhere = request(Kind::setTitle);
    elsewhere.title = "Launch";
    elsewhere.meetingID = UUID::random();
    EXPECT_EQ(Applier::apply(elsewhere, meeting, Timestamp(1), false).error().reason,
              "The request names a different meeting.");
    elsewhere.meetingID = meeting.id;
    EXPECT_EQ(Applier::apply(elsewhere, meeting, Timestamp(1), false).error().reason, Applier::kChangesOffReason);
    EXPECT_EQ(Applier::apply(elsewhere, meeting, Timestamp(1), true).error().reason,
              "The meeting is already titled \u201C\u2068Launch\u2069\u201D.");
    // The form that takes settings accepts only requests that can apply to them, and a title
    // belongs to a meeting.
    SyncedPreferences settings;
    EXPECT_EQ(Applier::apply(elsewhere, settings, false).error().reason,
              "set_title changes a meeting, not the settings.");
}

TEST_F(ApplierTest, NothingIsAppliedWhileChangesAreTurnedOff) {
    AssistantRequest title = request(Kind::setTitle);
    title.title = "Renamed";
    // The whole meeting is compared, not just its title, so a changed timestamp or any other side
    // effect would be noticed too.
    const Meeting before = meeting;
    EXPECT_EQ(Applier::apply(title, meeting, Timestamp(1), false).error().reason, Applier::kChangesOffReason);
    EXPECT_EQ(meeting, before);
    SyncedPreferences settings;
    AssistantRequest term = request(Kind::addTerm);
    term.term = "Nolt";
    EXPECT_EQ(Applier::apply(term, settings, false).error().reason, Applier::kChangesOffReason);
    EXPECT_TRUE(settings.vocabulary.empty());
}

TEST_F(ApplierTest, VocabularyTakesRightSpellingsUpToItsLimit) {
    SyncedPreferences settings;
    AssistantRequest term = request(Kind::addTerm);
    // Without a meeting the term is meant for the settings, so applying it to a meeting is refused
    // as naming a different one.
    term.meetingID.reset();
    term.term = "Noel";
    term.replacement = "Nolt";
    EXPECT_EQ(Applier::apply(term, meeting, Timestamp(1), true).error().reason,
              "The request names a different meeting.");
    // Fills 99 places. The next entry makes 100, which is the limit.
    for (int i = 0; i < 99; ++i) {
        settings.vocabulary.push_back("word" + std::to_string(i));
    }
    // Matches "Nolt" once letter case and accents are ignored. The list is full at this point, yet
    // the answer is "already in the vocabulary", so the search for the word comes before the limit
    // check.
    settings.vocabulary.push_back("NOLT\u0301");
    EXPECT_EQ(Applier::apply(term, settings, true)->summary,
              "\u201C\u2068Nolt\u2069\u201D is already in the vocabulary.");
    // Back to 99, which leaves room for exactly one word. Adding "Nolt" fills the list again, and
    // the next word is refused.
    settings.vocabulary.pop_back();
    const auto added = Applier::apply(term, settings, true);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->summary, "Remembered the spelling \u201C\u2068Nolt\u2069\u201D for future transcripts.");
    term.replacement = "Other";
    EXPECT_EQ(Applier::apply(term, settings, true).error().reason,
              "The vocabulary is full (100 entries). Remove some in Settings \u2192 Recording first.");
    AssistantRequest tag = request(Kind::addTag);
    tag.tag = "x";
    EXPECT_EQ(Applier::apply(tag, settings, true).error().reason, "add_tag changes a meeting, not the settings.");
    // The request's replacement reads "Other" by now, but the entry takes its values from the
    // change, so it still undoes "Nolt".
    AssistantAuditLog::Entry logged = entry(term, *added);
    // Undo removes every entry equal to the word, and only those.
    settings.vocabulary.insert(settings.vocabulary.begin(), "Nolt");
    // Undo compares exactly, unlike adding, so this lower-case entry survives. The list has 102
    // entries here; the two spelled "Nolt" go and 100 remain.
    settings.vocabulary.push_back("nolt");
    EXPECT_TRUE(Applier::undo(logged, settings));
    EXPECT_EQ(settings.vocabulary.size(), 100u);
    EXPECT_EQ(settings.vocabulary.back(), "nolt");
    EXPECT_EQ(std::ranges::count(settings.vocabulary, std::string("Nolt")), 0);
    // No entry equals the word any more, so a second undo reports failure and does not pretend to
    // have changed something.
    EXPECT_FALSE(Applier::undo(logged, settings));
}

}  // namespace
}  // namespace nolt
