// The grounding review of written notes: each kind of statement kept only with support in the
// rough notes or the transcript, on English, German and Japanese notes, and the deletions
// counted per kind without their text.
#include "app/review/MeetingNoteQuality.h"

#include <gtest/gtest.h>

#include <string>

namespace nolt {
namespace {

using MeetingNoteQuality::reviewGeneratedNotes;

// One review: the written notes, the two sources they are checked against, and the exact text that
// must be left. An empty source supports nothing.
struct Case {
    const char* name;
    std::string notes;
    std::string rough;
    std::string transcript;
    std::string expected;
};

// Takes the array by reference so that its length is deduced, and names the case when a comparison
// fails.
template <std::size_t N>
void expectAll(const Case (&cases)[N]) {
    for (const Case& c : cases) {
        EXPECT_EQ(reviewGeneratedNotes(c.notes, c.rough, c.transcript), c.expected) << c.name;
    }
}

TEST(MeetingNoteQuality, CaptureLabelsGoOnlyOnLinesOfTheirOwn) {
    // A label goes together with its line break, so no blank line is left behind. It needs a known
    // source and a part number in digits, where a sign is allowed; "[mic]" and "part two" stay as
    // they are. In the last case "\r" and "\n" each become a line break, which is why one CRLF
    // turns into two.
    const Case cases[] = {
        {"microphone label", "Intro\n[Microphone, part 2]\nEnd", "", "", "Intro\nEnd"},
        {"system audio label", "[system audio, part 10]\nText", "", "", "Text"},
        {"signed part", "[imported, part -3]\nText", "", "", "Text"},
        {"inside a sentence", "We heard [Microphone, part 2] twice", "", "", "We heard [Microphone, part 2] twice"},
        {"part in words", "[Mic, part two]", "", "", "[Mic, part two]"},
        {"unknown source", "[Speaker 1, part 2]", "", "", "[Speaker 1, part 2]"},
        {"no part", "[mic]", "", "", "[mic]"},
        {"crlf becomes lf", "A\r\nB", "", "", "A\n\nB"},
    };
    expectAll(cases);
}

TEST(MeetingNoteQuality, ActionItemsNeedAnOwnerDateAndCueTheSourcesShare) {
    // The summary after the section must survive each time: when the only action is dropped, its
    // heading and the blank line below it go too, and the notes then begin at "## Summary".
    const std::string notes = "## Action items\n- Alice will send the Q3 deck by Friday\n\n## Summary\nGood call";
    // "Won't" in the transcript contradicts "will", and a missing date is enough to drop an item.
    // Small words may differ: the rough line lacks "the" and still supports the action. "We" as
    // owner is not supported by the transcript alone. "None" is dropped as a placeholder, while
    // "No follow-ups" is treated as an item and kept because the rough notes have it. "Owner:"
    // ends the section, so the bullet below it is no longer checked as an action and stays, while
    // the emptied heading goes.
    const Case cases[] = {
        {"said as planned", notes, "", "Hello. Alice will send the Q3 deck by Friday.",
         "## Action items\n- Alice will send the Q3 deck by Friday\n\n## Summary\nGood call"},
        {"said as refused", notes, "", "Alice won't send the Q3 deck by Friday.", "## Summary\nGood call"},
        {"date missing", notes, "", "Alice will send the Q3 deck.", "## Summary\nGood call"},
        {"rough line with the same words", notes, "- Alice will send Q3 deck by Friday", "",
         "## Action items\n- Alice will send the Q3 deck by Friday\n\n## Summary\nGood call"},
        {"placeholder", "## Action items\n- None\n## Summary\n- x", "", "", "## Summary\n- x"},
        {"no action items placeholder", "## Next steps\n1. No action items\n## Summary\nAfter", "", "",
         "## Summary\nAfter"},
        {"no follow-ups is no placeholder", "## Action items\n- No follow-ups", "No follow-ups", "",
         "## Action items\n- No follow-ups"},
        {"we as owner needs a rough line", "## Actions\n- We will ship the beta", "", "We will ship the beta.", ""},
        {"editorial rough line", "## Actions\n- Summarize the meeting", "Summarize the meeting", "", ""},
        {"label line ends the section", "## Actions\nOwner:\n- Bob will rewrite everything", "", "",
         "Owner:\n- Bob will rewrite everything"},
        {"german rough line", "## Next steps\n- Anna schickt das Deck bis Freitag\n- Anna schickt die Folien",
         "Anna schickt das Deck bis Freitag", "", "## Next steps\n- Anna schickt das Deck bis Freitag"},
    };
    expectAll(cases);
}

TEST(MeetingNoteQuality, DecisionsNeedACueWithoutHedgeQuestionOrOtherNegation) {
    const std::string notes = "## Decisions\n- Use Postgres for storage";
    // The same text as `notes`: a supported decision comes back unchanged, and an unsupported one
    // takes its heading with it, leaving an empty string.
    const std::string kept = "## Decisions\n- Use Postgres for storage";
    // The transcript has to state the decision. A question or a "might" around the same words does
    // not count, and a negated item needs a source that is negated too: "decided to ship Friday"
    // cannot support "will not ship Friday". Rough notes are enough by themselves, either with a
    // "Decision:" lead or with the same line under another bullet sign.
    const Case cases[] = {
        {"decided", notes, "", "We decided to use Postgres for storage.", kept},
        {"asked", notes, "", "Have we decided to use Postgres for storage?", ""},
        {"hedged", notes, "", "We might have decided to use Postgres for storage.", ""},
        {"rough decision lead", notes, "Decision: Postgres storage", "", kept},
        {"rough same line", notes, "* Use Postgres for storage", "", kept},
        {"negated item needs a negated source", "## Decisions\n- We will not ship Friday", "",
         "We decided to ship Friday.", ""},
        {"negated item with negated source", "## Decisions\n- We will not ship Friday", "",
         "We agreed we will not ship Friday.", "## Decisions\n- We will not ship Friday"},
        {"placeholder", "## Decisions\n- There were no decisions\n## Summary\nAfter", "", "", "## Summary\nAfter"},
        // ICU cuts the line at "。", so the hedge of the first sentence does not touch the second.
        {"japanese sentence breaks", notes, "", "If that works out。We decided to use Postgres for storage。", kept},
        {"german needs its own words", "## Decisions\n- Wir nutzen Postgres", "",
         "Wir haben entschieden, Postgres zu nutzen.", ""},
    };
    expectAll(cases);
}

TEST(MeetingNoteQuality, OpenQuestionsMustHaveBeenAsked) {
    const std::string notes = "## Open questions\n- Who owns the migration?";
    // The words must occur as a question: "The migration is owned by Ann." shares the topic but
    // asks nothing. A lone content word is too little, so "Budget?" goes even though the rough
    // notes hold exactly that. "Why not ship" and "Why ship" do not match, because only one of
    // them is negated.
    const Case cases[] = {
        {"asked in the transcript", notes, "", "So. Who owns the migration? Nobody knows.", notes},
        {"asked in the rough notes", notes, "who owns migration?", "", notes},
        {"never asked", notes, "", "The migration is owned by Ann.", ""},
        {"one content word", "## Questions\n- Budget?\n- None", "Budget?", "", ""},
        {"negation differs", "## Questions\n- Why not ship the beta?", "", "Why ship the beta?", ""},
        {"japanese question", "## Questions\n- 予算 承認 は?", "", "予算 承認 は?", "## Questions\n- 予算 承認 は?"},
    };
    expectAll(cases);
}

TEST(MeetingNoteQuality, AttendeesComeOnlyFromTheRoughNotes) {
    // Bob speaks in the transcript and is still dropped, since only the rough notes can vouch for
    // an attendee. Lines that claim who or how many took part are checked outside a section too,
    // with the number in words or in digits. Such a claim stays when the rough notes make it,
    // whatever the case of its letters: "three participants joined" supports "Three participants
    // joined".
    const Case cases[] = {
        {"listed attendee", "## Attendees\n- Alice\n- Bob", "- Alice", "Bob said hello.", "## Attendees\n- Alice"},
        {"nobody listed", "## Attendees\n- Bob\n\n## Summary\nFine", "", "", "## Summary\nFine"},
        {"count outside a section", "Twelve people joined\n12 people were there\nWe talked", "", "", "We talked"},
        {"verb and people word", "Attendees included Alice and Bob\nText", "", "", "Text"},
        {"claim in the rough notes", "Three participants joined", "three participants joined", "",
         "Three participants joined"},
        {"japanese attendee", "## Participants\n- 田中さん\n- 鈴木さん", "田中さん", "", "## Participants\n- 田中さん"},
        {"german attendee", "## Teilnehmer:\n- Jürgen\n## Attendees\n- Jürgen\n- Grete", "Jürgen", "",
         "## Teilnehmer:\n- Jürgen\n## Attendees\n- Jürgen"},
    };
    expectAll(cases);
}

TEST(MeetingNoteQuality, BlankLinesStayUnlessTheWholeSectionIsBlank) {
    // In the first case "Hire Bob" goes but the blank line above it stays, as the section still
    // holds a supported decision. A line of spaces counts as blank, so the section in the second
    // case has no content and its heading goes as well.
    const Case cases[] = {
        {"blank inside kept", "## Decisions\n- Use Postgres for storage\n\n- Hire Bob\n## Summary\nEnd", "",
         "We decided to use Postgres for storage.", "## Decisions\n- Use Postgres for storage\n\n## Summary\nEnd"},
        {"only blanks", "## Action items\n\n  \n## Summary\nx", "", "", "## Summary\nx"},
        {"empty notes", "", "", "", ""},
    };
    expectAll(cases);
}

TEST(MeetingNoteQuality, CountsWhatEachStepDeletedWithoutTheText) {
    // Both sources are empty, so none of the statements has support and the notes end up empty.
    const MeetingNoteQuality::Review reviewed = MeetingNoteQuality::review(
        "[Mic, part 1]\n## Attendees\n- Zed\n## Decisions\n- Buy servers\n- Hire Ann\n## Action items\n- Bob will call\n"
        "## Open questions\n- Who pays the bill?",
        "", "");
    EXPECT_EQ(reviewed.notes, "");
    // Only labels and statements are counted: the ten lines given make six removals, as the four
    // headings that vanish with their sections add nothing. Both dropped decisions count, hence
    // the 2.
    EXPECT_EQ(reviewed.removed, (MeetingNoteQuality::Removals{
                                    .captureLabels = 1, .actions = 1, .decisions = 2, .questions = 1, .attendees = 1}));
}

}  // namespace
}  // namespace nolt
