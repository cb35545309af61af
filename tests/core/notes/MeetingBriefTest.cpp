/*
 * Builds meetings in memory and checks how a brief for an upcoming meeting is put together from
 * earlier ones. A Subject says what the coming meeting is, `related` picks earlier meetings for
 * it, and `build` sorts their statements, questions and terms into sections. The sections then
 * feed `bullets`, `headline` and `markdown`. Confirmation depends on two inputs that must agree:
 * an evidence link whose key matches the statement in the notes, and an audio test that accepts
 * the linked passage. Expected lists are compared in order, so a change in ranking breaks these
 * tests as surely as a change in wording.
 */
#include "core/notes/MeetingBrief.h"

#include "core/json/JSONDocument.h"
#include "core/notes/NoteDocument.h"

#include "NotesTestMeetings.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using test::link;
using test::passage;
using test::recording;
using Section = MeetingBrief::Section;

// Answers true for whatever passage it is given, so in tests that pass it a statement's
// confirmation rests on its evidence link alone. The sections test swaps in a predicate that
// answers false to show the other half of the rule.
const MeetingBrief::AudioTest kPlayable = [](const Meeting&, const TranscriptSegment&) { return true; };
const CalendarProviderKind kGoogle{"google"};

// The creation time decides both whether a meeting counts as earlier than the subject and where it
// ranks, so the small numbers passed here matter only relative to each other and to the subject's
// start, mostly 1000.
Meeting meetingAt(double createdAt, std::string title = "Weekly sync", std::string notes = {}) {
    Meeting meeting{Timestamp(createdAt)};
    meeting.title = std::move(title);
    meeting.enhancedNotes = std::move(notes);
    return meeting;
}

// Confirms the statement with `key` by a new passage holding `heard`.
void confirm(Meeting& meeting, const std::string& key, std::string heard, double start = 30) {
    // The first call gives the meeting a recording and later calls reuse it, so the new passage
    // belongs to a recording the meeting lists.
    if (meeting.audio.empty()) {
        meeting.audio.push_back(recording());
    }
    // The passage has to be stored before the link is made, because the link is taken from the
    // stored element at the back. The default start of 30 comes back later as the bullet's
    // `meetingSeconds`.
    meeting.transcriptSegments.push_back(passage(meeting.audio[0], start, std::move(heard)));
    meeting.evidenceLinks.push_back(link(key, meeting.transcriptSegments.back()));
}

MeetingAttendee attendee(std::optional<std::string> name, std::optional<std::string> email, bool isSelf = false) {
    MeetingAttendee person;
    person.name = std::move(name);
    person.email = std::move(email);
    person.isSelf = isSelf;
    return person;
}

// Sets no calendar identity and no invitees, so a test that uses it unchanged can match earlier
// meetings only by title.
MeetingBrief::Subject subject(double start, std::string title = "Weekly sync") {
    MeetingBrief::Subject out;
    out.title = std::move(title);
    out.start = Timestamp(start);
    return out;
}

// Keeps just the wording, so one assertion covers a section's content, order and length; ids,
// details and confirmation are checked separately.
std::vector<std::string> texts(const std::vector<MeetingBrief::Bullet>& bullets) {
    std::vector<std::string> out;
    for (const MeetingBrief::Bullet& bullet : bullets) {
        out.push_back(bullet.text);
    }
    return out;
}

TEST(MeetingBriefTest, SubjectsComeFromEventsAndFromMeetingsWithOne) {
    CalendarEvent event;
    event.id = "e1";
    event.provider = kGoogle;
    // A title of nothing but spaces counts as missing and is replaced by "Untitled meeting".
    event.title = "  ";
    event.start = Timestamp(500);
    event.seriesID = "s1";
    CalendarAttendee me;
    me.email = "me@x.com";
    me.isSelf = true;
    CalendarAttendee ana;
    ana.name = " Ana Lima ";
    ana.email = "Ana@X.com";
    // An address in the name field is not a usable name, and it is not moved over to the e-mails
    // either: this attendee appears in neither expected list.
    CalendarAttendee mailOnly;
    mailOnly.name = "bo@x.com";
    // Rooms are attendees in calendar data, but the resource flag keeps them out of the invitee
    // names.
    CalendarAttendee room;
    room.name = "Room 1";
    room.isResource = true;
    event.attendees = {me, ana, mailOnly, room};
    const MeetingBrief::Subject fromEvent = MeetingBrief::Subject::fromEvent(event);
    EXPECT_EQ(fromEvent.title, "Untitled meeting");
    EXPECT_EQ(fromEvent.inviteeEmails, std::set<std::string>{"ana@x.com"});
    EXPECT_EQ(fromEvent.inviteeNames, std::vector<std::string>{"Ana Lima"});
    EXPECT_EQ(fromEvent.provider, kGoogle);
    EXPECT_EQ(fromEvent.eventID, "e1");
    EXPECT_TRUE(fromEvent.excludedMeetingIDs.empty());

    Meeting meeting = meetingAt(100, "Sync ");
    // A meeting without a calendar event or attendees yields no subject. Both are filled in below
    // before the second call succeeds.
    EXPECT_EQ(MeetingBrief::Subject::fromMeeting(meeting), std::nullopt);
    MeetingCalendarEvent stored;
    stored.provider = kGoogle;
    stored.eventID = "e0";
    meeting.calendarEvent = stored;
    meeting.attendees = {attendee("Bo", "BO@x.com")};
    const auto fromMeeting = MeetingBrief::Subject::fromMeeting(meeting);
    ASSERT_TRUE(fromMeeting);
    // Unlike the blank event title above, a title with content is passed on untouched, trailing
    // space included.
    EXPECT_EQ(fromMeeting->title, "Sync ");
    EXPECT_EQ(fromMeeting->start, Timestamp(100));
    EXPECT_EQ(fromMeeting->inviteeEmails, std::set<std::string>{"bo@x.com"});
    // The meeting's own id is excluded so that it cannot turn up as background for itself.
    EXPECT_EQ(fromMeeting->excludedMeetingIDs, std::set<UUID>{meeting.id});
}

TEST(MeetingBriefTest, RelatedMeetingsFollowCalendarThenInviteesThenTitle) {
    // Carries calendar ids, a series and an invitee at once, so the rows below can show which kind
    // of evidence wins when they disagree.
    MeetingBrief::Subject wanted = subject(1000);
    wanted.provider = kGoogle;
    wanted.eventID = "occurrence";
    wanted.seriesID = "series";
    wanted.inviteeEmails = {"ana@x.com"};

    // Takes the meeting by value and returns it, which lets a row nest this helper inside
    // `withEmails`.
    const auto withEvent = [](Meeting meeting, std::string eventID, std::optional<std::string> series) {
        MeetingCalendarEvent event;
        event.provider = kGoogle;
        event.eventID = std::move(eventID);
        event.seriesID = std::move(series);
        meeting.calendarEvent = event;
        return meeting;
    };
    const auto withEmails = [](Meeting meeting, std::vector<std::string> emails) {
        for (std::string& email : emails) {
            meeting.attendees.push_back(attendee(std::nullopt, std::move(email)));
        }
        return meeting;
    };
    // The rows pin down precedence. The same occurrence is refused even with a shared invitee,
    // while the same series is enough under another title. When both sides have e-mails, they
    // decide: a shared one relates "Other", and a different one rejects an equal title. Title is
    // used when the earlier meeting has no e-mails, ignoring case and outer spaces. The time limit
    // is strict: created at 1000 is not earlier than a start of 1000.
    const struct {
        const char* name;
        Meeting meeting;
        bool related;
    } cases[] = {
        {"same occurrence, shared invitee", withEmails(withEvent(meetingAt(1), "occurrence", "series"), {"ana@x.com"}),
         false},
        {"same series, other title", withEvent(meetingAt(1, "Other"), "old", "series"), true},
        {"shared invitee, other title", withEmails(meetingAt(1, "Other"), {"ANA@x.com"}), true},
        {"no shared invitee, same title", withEmails(meetingAt(1), {"bo@x.com"}), false},
        {"only own e-mail, title in other case", withEmails(meetingAt(1, " weekly SYNC "), {}), true},
        {"created at the start", meetingAt(1000), false},
        {"created after", meetingAt(2000), false},
        {"other title", meetingAt(1, "Retro"), false},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(MeetingBrief::related(wanted, MeetingList::of({row.meeting})).size(), row.related ? 1u : 0u)
            << row.name;
    }
    // This meeting would match by title, as it has no attendees, so the exclusion set is the one
    // thing that removes it.
    Meeting excluded = meetingAt(1);
    wanted.excludedMeetingIDs = {excluded.id};
    EXPECT_TRUE(MeetingBrief::related(wanted, MeetingList::of({excluded})).empty());

    // Created at 10 to 15 and listed oldest first. The result is newest first and stops at five by
    // default, so it runs from 15 down to 11 and the meeting from 10 falls out. With a limit of 1
    // just the one from 15 is left.
    std::vector<Meeting> six;
    for (int index = 0; index < 6; ++index) {
        six.push_back(meetingAt(10 + index, "Weekly sync", "- " + std::to_string(index)));
    }
    const std::vector<Meeting> five = MeetingBrief::related(subject(1000), MeetingList::of(six));
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(five.front().createdAt, Timestamp(15));
    EXPECT_EQ(five.back().createdAt, Timestamp(11));
    EXPECT_EQ(MeetingBrief::related(subject(1000), MeetingList::of(six), 1).front().createdAt, Timestamp(15));
}

TEST(MeetingBriefTest, SectionsCollectDecisionsOpenActionsQuestionsAndTerms) {
    // The statement marked as not supported must reach no section at all: "Drop Bo." is missing
    // from the expected decisions and from the other lists.
    Meeting newest = meetingAt(300, "Weekly sync",
                               "## Decisions\n- Keep the price.\n- (Not supported by the recording) Drop Bo.\n"
                               "## Notes\n- Sent the pricing deck over to finance today.\n- What is the  budget?\n");
    // This confirmed later note is what makes the older pricing deck action count as revisited.
    // The overlap comes from the statement: "We sent it." is too short to share three words with
    // the action.
    confirm(newest, "note|sent the pricing deck over to finance today.|0", "We sent it.");
    MeetingQuestion asked;
    asked.question = "Who signs?";
    // The question was answered, but the answer says that nothing was found, so it is still listed
    // as unanswered.
    asked.answer = "I couldn't find that in the excerpts.";
    newest.questions = {asked};
    MeetingTermNote note;
    note.canonical = "Kubernetes";
    note.heardAs = "cooper netties";
    note.effectiveAfterSeconds = 65;
    newest.termNotes = {note};

    Meeting older = meetingAt(200, "Weekly sync",
                              "## Decisions\n- Ship on Friday.\n- Launch in May.\n"
                              "## Action items\n- Send the pricing deck to finance.\n- Ana books the room by Q3.\n"
                              "- Bo files it.\n- Done already.\n## Notes\n- what is the budget?\n");
    // The link confirms the decision, yet the passage itself hedges. The decision therefore
    // appears twice: first among the decisions, and again among the unanswered questions with
    // "might" and "maybe" as the reason.
    confirm(older, "decision|launch in may.|0", "We might launch in May, maybe.");
    // Completion is recorded by statement key, which has to match the lower-cased text of the
    // note; this entry takes "Done already." out of the open actions.
    older.completedFollowUpKeys = {"action|done already.|0"};
    older.attendees = {attendee("Ana Lima", std::nullopt)};
    // The `claimKey` ties this due day to Bo's action. Its sentence has no due phrase and Bo is
    // not an attendee, so the stored day supplies the whole detail, "Due: 2026-03-15".
    older.followUpDetails = {*FollowUpDetails::fromJSON(
        JSONDocument::parse(
            R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","modifiedAt":1,"claimKey":"action|bo files it.|0","dueDay":"2026-03-15"})")
            ->root())};
    // Names the same term as the newer meeting's note in other case and with another misheard
    // form. Terms are merged by canonical spelling without regard to case, so only the newer entry
    // is shown.
    MeetingTermCorrection fix;
    fix.canonical = "kubernetes";
    fix.heardAs = "cube";
    MeetingTermCorrection other;
    other.canonical = "Grafana";
    other.heardAs = "graph ana";
    // Relies on the `confirm` call above, which put the first passage into this meeting. Pointing
    // at a passage is what makes this term confirmed.
    other.sourceSegmentID = older.transcriptSegments[0].id;
    older.termCorrections = {fix, other};

    // The meetings go in oldest first, yet the sections come out newest first. The limit of 20
    // leaves room for all 11 expected bullets, so none is missing because of the limit.
    const MeetingBrief brief = MeetingBrief::build(subject(1000), MeetingList::of({older, newest}), kPlayable, 20);
    EXPECT_EQ(brief.relatedMeetings.size(), 2u);
    // Confirmed statements come before newer ones: "Launch in May." is from the older meeting but
    // leads. The two unconfirmed ones follow, newest meeting first.
    EXPECT_EQ(texts(brief.decisions),
              (std::vector<std::string>{"Launch in May.", "Keep the price.", "Ship on Friday."}));
    EXPECT_TRUE(brief.decisions[0].isConfirmed);
    // A bullet id joins section, meeting id and statement key, so the same decision listed in two
    // sections still has two different ids. Questions and terms use "ask" or "fix" with their own
    // id in place of the key.
    EXPECT_EQ(brief.decisions[0].id, "decisions|" + older.id.text() + "|decision|launch in may.|0");
    EXPECT_EQ(brief.decisions[0].meetingSeconds, 30);
    EXPECT_EQ(texts(brief.openActions), (std::vector<std::string>{"Send the pricing deck to finance.",
                                                                  "Ana books the room by Q3.", "Bo files it."}));
    EXPECT_EQ(brief.openActions[0].detail, std::nullopt);
    EXPECT_EQ(brief.openActions[1].detail, "Ana Lima \u00B7 by Q3");
    EXPECT_EQ(brief.openActions[2].detail, "Due: 2026-03-15");
    EXPECT_EQ(brief.revisitedActionCount, 1);
    // Both meetings ask about the budget. The wordings are equal once case and spacing are folded,
    // so one entry remains, and it keeps the newest meeting's text with its double space.
    EXPECT_EQ(texts(brief.unansweredQuestions),
              (std::vector<std::string>{"What is the  budget?", "Who signs?", "Launch in May."}));
    EXPECT_EQ(brief.unansweredQuestions[1].id, "unansweredQuestions|" + newest.id.text() + "|ask|" + asked.id.text());
    EXPECT_EQ(brief.unansweredQuestions[1].detail, "Asked, no answer found");
    EXPECT_EQ(brief.unansweredQuestions[2].detail, "Audio hedges: might, maybe");
    EXPECT_EQ(texts(brief.terms), (std::vector<std::string>{"Kubernetes (heard as \u201Ccooper netties\u201D)",
                                                            "Grafana (heard as \u201Cgraph ana\u201D)"}));
    EXPECT_FALSE(brief.terms[0].isConfirmed);
    EXPECT_EQ(brief.terms[0].meetingSeconds, 65);
    EXPECT_TRUE(brief.terms[1].isConfirmed);
    EXPECT_EQ(brief.terms[1].segmentID, older.transcriptSegments[0].id);
    EXPECT_EQ(brief.terms[1].id, "terms|" + older.id.text() + "|fix|" + other.id.text());

    // Without playable audio nothing is confirmed, so nothing counts as repeated.
    const MeetingBrief silent = MeetingBrief::build(
        subject(1000), MeetingList::of({older, newest}), [](const Meeting&, const TranscriptSegment&) { return false; },
        20);
    EXPECT_EQ(silent.revisitedActionCount, 0);
    EXPECT_FALSE(silent.decisions[0].isConfirmed);
}

TEST(MeetingBriefTest, BulletsAreDealtOutInTurnsUpToTheLimit) {
    Meeting meeting = meetingAt(1, "Weekly sync", "## Decisions\n- D1.\n- D2.\n- D3.\n- D4.\n## Action items\n- A1.\n");
    for (const char* canonical : {"T1", "T2", "T3"}) {
        MeetingTermNote note;
        // `heardAs` is left unset, which is why the expected texts end in empty quotation marks.
        note.canonical = canonical;
        meeting.termNotes.push_back(note);
    }
    const MeetingBrief brief = MeetingBrief::build(subject(1000), MeetingList::of({meeting}), kPlayable);
    // The result is grouped by section: four decisions, one action, three terms, eight in all,
    // which the default limit still admits.
    EXPECT_EQ(texts(brief.bullets()),
              (std::vector<std::string>{"D1.", "D2.", "D3.", "D4.", "A1.", "T1 (heard as \u201C\u201D)",
                                        "T2 (heard as \u201C\u201D)", "T3 (heard as \u201C\u201D)"}));
    EXPECT_EQ(MeetingBrief::build(subject(1000), MeetingList::of({meeting}), kPlayable, 3).bullets().size(), 3u);
    // A negative limit acts like zero. The related meeting is still found, but a brief without
    // bullets is empty and offers neither headline nor Markdown.
    const MeetingBrief none = MeetingBrief::build(subject(1000), MeetingList::of({meeting}), kPlayable, -1);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(none.relatedMeetings.size(), 1u);
    EXPECT_EQ(none.headline(), std::nullopt);
    EXPECT_EQ(none.markdown(), std::nullopt);
    // The subject starts at 0, before the meeting from 1, so nothing is earlier.
    EXPECT_TRUE(MeetingBrief::build(subject(0), MeetingList::of({meeting}), kPlayable).relatedMeetings.empty());
}

TEST(MeetingBriefTest, HeadlineAndMarkdown) {
    Meeting older =
        meetingAt(100, "Weekly sync", "## Action items\n- Send the pricing deck to finance.\n- Bo files.\n");
    Meeting newer = meetingAt(200, "Weekly sync", "## Notes\n- Sent the pricing deck over to finance today.\n");
    // Confirms the newer note so that it counts as a repeat of the pricing deck action. The note
    // gets no bullet of its own; it shows up only in the "1 item was mentioned again" line.
    confirm(newer, "note|sent the pricing deck over to finance today.|0", "Sent.", 3725);
    MeetingTermNote note;
    note.canonical = "Nolt";
    note.heardAs = "knolt";
    older.termNotes = {note};
    const MeetingBrief brief = MeetingBrief::build(subject(1000), MeetingList::of({older, newer}), kPlayable);
    EXPECT_EQ(brief.headline(), "Still open: Send the pricing deck to finance.");
    // The dates come from the same function the brief uses, so the expectation does not depend on
    // how a date is formatted.
    const std::string olderDate = MeetingBrief::dateText(older.createdAt);
    const std::string newerDate = MeetingBrief::dateText(newer.createdAt);
    const std::string olderLink = "nolt://meeting/" + older.id.text();
    // Sources are named newest first. The actions have no passage, so they are marked unverified
    // and their links carry no time. The term note does have a position, 0 by default, and so gets
    // "at 0:00" and "?t=0" but no unverified mark.
    EXPECT_EQ(brief.markdown(),
              "## Brief: Weekly sync\n\nPrepared on this computer from 2 earlier meetings: Weekly sync (" + newerDate +
                  "), Weekly sync (" + olderDate +
                  ").\n\n### Open action items\n"
                  "- Send the pricing deck to finance. _(unverified)_ \u2014 Weekly sync, " +
                  olderDate + " (" + olderLink + ")\n- Bo files. _(unverified)_ \u2014 Weekly sync, " + olderDate +
                  " (" + olderLink +
                  ")\n_1 item was mentioned again in a later meeting; kept open until marked completed._\n\n"
                  "### Terms to expect\n- Nolt (heard as \u201Cknolt\u201D) \u2014 Weekly sync, " +
                  olderDate + " at 0:00 (" + olderLink + "?t=0)\n");
}

}  // namespace
}  // namespace nolt
