// The subject of a brief, its related meetings and the choice of its bullets.
#include "core/notes/MeetingBrief.h"

#include "core/notes/NoteDocument.h"
#include "core/notes/NoteEvidence.h"
#include "core/text/CaseMapping.h"
#include "core/text/Collator.h"
#include "core/text/Locales.h"
#include "core/text/Whitespace.h"
#include "core/transcript/TranscriptTimeline.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_set>

namespace nolt {

namespace {

using Bullet = MeetingBrief::Bullet;
using Section = MeetingBrief::Section;

// A template because calendar events and stored meetings have different attendee types; it needs
// only `isSelf`, `email` and `name`.
template <typename Attendee>
void addInvitees(MeetingBrief::Subject& subject, const std::vector<Attendee>& attendees) {
    for (const Attendee& person : attendees) {
        if (person.isSelf) {
            continue;
        }
        if (person.email) {
            // Lower-cased here and in otherEmails(), because isRelated() compares the two sets by
            // exact text.
            subject.inviteeEmails.insert(CaseMapping::lowercased(*person.email));
        }
        if (person.name) {
            const std::string_view name = Whitespace::trimmed(*person.name);
            // A name containing "@" is an address standing in for a name, so it is of no use for
            // finding people in action texts.
            if (!name.empty() && name.find('@') == std::string_view::npos) {
                subject.inviteeNames.emplace_back(name);
            }
        }
    }
}

std::set<std::string> otherEmails(const Meeting& meeting) {
    std::set<std::string> out;
    for (const MeetingAttendee& person : meeting.attendees) {
        if (!person.isSelf && person.email) {
            out.insert(CaseMapping::lowercased(*person.email));
        }
    }
    return out;
}

// Tests run from the strongest sign to the weakest: calendar identity, then shared people, then
// the title.
bool isRelated(const MeetingBrief::Subject& subject, const Meeting& meeting, const Collator& titles) {
    // The comparison is strict, so a meeting created exactly at the subject's start is left out
    // too.
    if (subject.excludedMeetingIDs.contains(meeting.id) || !(meeting.createdAt < subject.start)) {
        return false;
    }
    // Event and series IDs are compared only within one provider. With different providers, or no
    // calendar event, the decision falls to people and title.
    if (meeting.calendarEvent && subject.provider && meeting.calendarEvent->provider == *subject.provider) {
        // Must come before the series test: a recording of the very same event would match the
        // series as well, but it is not an earlier meeting.
        if (subject.eventID && *subject.eventID == meeting.calendarEvent->eventID) {
            return false;
        }
        // The check that the subject has a series is needed because two empty optionals compare
        // equal; without it, one-off events of the same provider would all count as related.
        if (subject.seriesID && meeting.calendarEvent->seriesID == subject.seriesID) {
            return true;
        }
    }
    const std::set<std::string> emails = otherEmails(meeting);
    // When both sides have addresses, they settle the matter: one shared address is enough, and
    // with none the meeting is refused even if the titles match.
    if (!emails.empty() && !subject.inviteeEmails.empty()) {
        return std::ranges::any_of(emails,
                                   [&](const std::string& email) { return subject.inviteeEmails.contains(email); });
    }
    // Reached only when at least one side has no addresses of other people.
    return titles.equal(Whitespace::trimmed(meeting.title), subject.title);
}

// What the brief reads of one related meeting: its statements a person did not flag, and the
// confirming passage of those that have one.
struct Reviewed {
    // Points into the brief's `relatedMeetings`, which must not be changed while the reviews are
    // in use.
    const Meeting* meeting;
    std::vector<EvidenceClaim> claims;
    std::map<std::string, TranscriptSegment> confirmed;
};

Reviewed reviewed(const Meeting& meeting, const MeetingBrief::AudioTest& hasAudio) {
    Reviewed out{&meeting, {}, {}};
    const NoteEvidence::PassageAudioTest playable = [&](const TranscriptSegment& passage) {
        // An empty `hasAudio` counts as "no recording can be played", so nothing is then
        // confirmed, instead of the call throwing.
        return hasAudio && hasAudio(meeting, passage);
    };
    for (EvidenceClaim& claim : NoteEvidence::claims(meeting.enhancedNotes)) {
        if (NoteDocument::isFlagged(claim)) {
            continue;
        }
        if (std::optional<TranscriptSegment> passage = NoteEvidence::confirmedSegment(claim, meeting, playable)) {
            // The passage is filed under the key before the claim is moved into the list below;
            // the other order would read a moved-from key.
            out.confirmed.emplace(claim.key, std::move(*passage));
        }
        out.claims.push_back(std::move(claim));
    }
    return out;
}

// Fills the fields that bullets of every section share; callers add confirmation, passage and
// detail.
Bullet meetingBullet(std::string id, Section section, std::string text, const Meeting& meeting) {
    Bullet bullet;
    bullet.id = std::move(id);
    bullet.section = section;
    bullet.text = std::move(text);
    bullet.meetingID = meeting.id;
    bullet.meetingTitle = meeting.title;
    bullet.meetingDate = meeting.createdAt;
    return bullet;
}

// Keeps only a reference to the caller's function, so it must not outlive the build() call that
// makes it.
class Builder {
public:
    Builder(const MeetingBrief::SuggestedPassage& suggested) : suggested_(suggested) {}

    Bullet statement(Section section, const EvidenceClaim& claim, const Reviewed& review,
                     std::optional<std::string> detail) const {
        const Meeting& meeting = *review.meeting;
        // The section is part of the ID because one statement can appear twice, for example as a
        // decision ending in "?", which is also listed as a question.
        Bullet bullet =
            meetingBullet(std::string(MeetingBrief::rawValue(section)) + "|" + meeting.id.text() + "|" + claim.key,
                          section, claim.text, meeting);
        bullet.detail = std::move(detail);
        const auto confirmed = review.confirmed.find(claim.key);
        bullet.isConfirmed = confirmed != review.confirmed.end();
        // A person's confirmation takes precedence, so the two flags are never both set.
        bullet.isConfirmedByAssistant = !bullet.isConfirmed && NoteEvidence::confirmedByAssistant(claim, meeting);
        std::optional<TranscriptSegment> passage;
        if (bullet.isConfirmed) {
            // The passage found by reviewed() is reused. Only an unconfirmed statement asks for a
            // suggestion, and without a suggestion function it gets no passage or time.
            passage = confirmed->second;
        } else if (suggested_) {
            passage = suggested_(claim, meeting);
        }
        if (passage) {
            bullet.segmentID = passage->id;
            bullet.meetingSeconds = TranscriptTimeline::meetingSeconds(*passage, meeting);
        }
        return bullet;
    }

private:
    const MeetingBrief::SuggestedPassage& suggested_;
};

// Names the subject's invitees first, then the others who attended this past meeting, since an
// action may belong to someone who is not invited this time. Duplicates are kept.
std::vector<std::string> actionNames(const MeetingBrief::Subject& subject, const Meeting& meeting) {
    std::vector<std::string> names = subject.inviteeNames;
    for (const MeetingAttendee& person : meeting.attendees) {
        if (!person.isSelf) {
            if (std::optional<std::string> name = person.displayName()) {
                names.push_back(std::move(*name));
            }
        }
    }
    return names;
}

std::string termText(std::string_view canonical, std::string_view heardAs) {
    return std::string(canonical) + " (heard as \u201C" + std::string(heardAs) + "\u201D)";
}

// The partition is stable, so within each half the order stays newest meeting first and then note
// order.
void confirmedFirst(std::vector<Bullet>& bullets) { std::ranges::stable_partition(bullets, &Bullet::isConfirmed); }

}  // namespace

MeetingBrief::Subject MeetingBrief::Subject::fromEvent(const CalendarEvent& event) {
    Subject subject;
    subject.title = event.meetingTitle();
    subject.start = event.start;
    subject.provider = event.provider;
    subject.eventID = event.id;
    subject.seriesID = event.seriesID;
    addInvitees(subject, event.people());
    return subject;
}

// Gives nothing for a meeting without a calendar event, even if it has attendees.
std::optional<MeetingBrief::Subject> MeetingBrief::Subject::fromMeeting(const Meeting& meeting) {
    if (!meeting.calendarEvent) {
        return std::nullopt;
    }
    Subject subject;
    subject.title = meeting.title;
    subject.start = meeting.createdAt;
    subject.provider = meeting.calendarEvent->provider;
    subject.eventID = meeting.calendarEvent->eventID;
    subject.seriesID = meeting.calendarEvent->seriesID;
    addInvitees(subject, meeting.attendees);
    // Keeps the meeting out of its own brief by ID, independently of the time and event tests.
    subject.excludedMeetingIDs.insert(meeting.id);
    return subject;
}

// These texts begin the bullet IDs. build() writes "unansweredQuestions|" and "terms|" out as
// literals, so a change here has to be made there too.
std::string_view MeetingBrief::rawValue(Section section) {
    switch (section) {
        case Section::decisions: return "decisions";
        case Section::openActions: return "openActions";
        case Section::unansweredQuestions: return "unansweredQuestions";
        case Section::terms: return "terms";
    }
    return {};
}

std::string_view MeetingBrief::title(Section section) {
    switch (section) {
        case Section::decisions: return "Decisions last time";
        case Section::openActions: return "Open action items";
        case Section::unansweredQuestions: return "Unanswered questions";
        case Section::terms: return "Terms to expect";
    }
    return {};
}

// Sorts pointers and copies only the meetings that are kept, so long lists do not cause needless
// copies of whole records.
std::vector<Meeting> MeetingBrief::related(const Subject& subject, const MeetingList& meetings, int limit) {
    const Collator titles = Collator::caseInsensitive(Locales::current());
    std::vector<const Meeting*> related;
    for (const Meeting& meeting : meetings) {
        if (isRelated(subject, meeting, titles)) {
            related.push_back(&meeting);
        }
    }
    // Newest first, which build() depends on. Meetings with equal times keep their order in the
    // list.
    std::ranges::stable_sort(related, std::ranges::greater{}, &Meeting::createdAt);
    // A negative limit counts as 0, because its conversion to an unsigned size would otherwise let
    // everything through.
    related.resize(std::min(related.size(), static_cast<std::size_t>(std::max(limit, 0))));
    std::vector<Meeting> out;
    out.reserve(related.size());
    for (const Meeting* meeting : related) {
        out.push_back(*meeting);
    }
    return out;
}

// Gathers candidates for all four sections from the related meetings first and applies `limit`
// only at the end, so that one full section cannot crowd out the others.
MeetingBrief MeetingBrief::build(const Subject& subject, const MeetingList& meetings, const AudioTest& hasAudio,
                                 int limit, const SuggestedPassage& suggested) {
    MeetingBrief brief;
    brief.subject = subject;
    // Uses the fixed `meetingLimit`; the `limit` parameter counts bullets, not meetings.
    brief.relatedMeetings = related(subject, meetings, meetingLimit);
    if (brief.relatedMeetings.empty()) {
        return brief;
    }
    std::vector<Reviewed> reviews;
    for (const Meeting& meeting : brief.relatedMeetings) {
        reviews.push_back(reviewed(meeting, hasAudio));
    }
    const Builder builder(suggested);
    std::array<std::vector<Bullet>, 4> lists;
    auto& [decisions, actions, questions, terms] = lists;

    for (const Reviewed& review : reviews) {
        for (const EvidenceClaim& claim : review.claims) {
            if (claim.kind == EvidenceClaim::Kind::decision) {
                decisions.push_back(builder.statement(Section::decisions, claim, review, std::nullopt));
            }
        }
    }

    // Confirmed statement texts of the meetings already visited, which are newer than the current
    // one.
    std::vector<std::string> laterTexts;
    for (const Reviewed& review : reviews) {
        const Meeting& meeting = *review.meeting;
        const std::vector<std::string> names = actionNames(subject, meeting);
        for (const EvidenceClaim& claim : review.claims) {
            // Actions marked as completed are left out of both the list and the revisited count.
            if (claim.kind != EvidenceClaim::Kind::action ||
                std::ranges::find(meeting.completedFollowUpKeys, claim.key) != meeting.completedFollowUpKeys.end()) {
                continue;
            }
            // A match only raises the count; the action stays in the list. The count is taken
            // before the limit, so it can include actions that the finished brief does not show.
            if (std::ranges::any_of(laterTexts, [&](const std::string& later) { return repeats(claim.text, later); })) {
                ++brief.revisitedActionCount;
            }
            std::optional<std::string> detail;
            // A stored follow-up plan with text comes first; the detail read from the action's own
            // wording is used only when there is none.
            if (const FollowUpDetails* details = NoteEvidence::followUpDetails(meeting, claim.key)) {
                if (std::string plan = NoteEvidence::plan(*details).text(); !plan.empty()) {
                    detail = std::move(plan);
                }
            }
            if (!detail) {
                detail = actionDetail(claim.text, names);
            }
            actions.push_back(builder.statement(Section::openActions, claim, review, std::move(detail)));
        }
        // Meetings further down the list are older: this one's confirmed statements are later texts for them.
        for (const EvidenceClaim& claim : review.claims) {
            // Runs after this meeting's actions are handled, so a confirmed action cannot count as
            // a repeat of itself. Confirmed statements of every kind are added, completed actions
            // included.
            if (review.confirmed.contains(claim.key)) {
                laterTexts.push_back(claim.text);
            }
        }
    }

    // Shared by the three sources of questions below and across meetings. The first bullet with a
    // given normalised text wins, so the newest meeting's wording is kept.
    std::unordered_set<std::string> questionKeys;
    const auto addQuestion = [&](Bullet bullet) {
        if (questionKeys.insert(normalized(bullet.text)).second) {
            questions.push_back(std::move(bullet));
        }
    };
    for (const Reviewed& review : reviews) {
        const Meeting& meeting = *review.meeting;
        for (const EvidenceClaim& claim : review.claims) {
            // A statement of any kind that ends in "?" counts, including decisions and actions.
            if (claim.text.ends_with('?')) {
                addQuestion(builder.statement(Section::unansweredQuestions, claim, review, std::nullopt));
            }
        }
        for (const EvidenceClaim& claim : review.claims) {
            const auto confirmed = review.confirmed.find(claim.key);
            // Looks for decisions and actions that sound firmer in the notes than in the
            // recording: the statement is confirmed and has no hedge of its own, but its passage
            // does. Statements ending in "?" were added above.
            if (claim.kind == EvidenceClaim::Kind::note || claim.text.ends_with('?') ||
                confirmed == review.confirmed.end() || !NoteEvidence::hedges(claim.text).empty()) {
                continue;
            }
            const std::vector<std::string> heard = NoteEvidence::hedges(confirmed->second.text);
            if (heard.empty()) {
                continue;
            }
            std::string detail = "Audio hedges: ";
            for (std::size_t index = 0; index < heard.size(); ++index) {
                if (index > 0) {
                    detail += ", ";
                }
                detail += heard[index];
            }
            addQuestion(builder.statement(Section::unansweredQuestions, claim, review, std::move(detail)));
        }
        for (const MeetingQuestion& asked : meeting.questions) {
            // Questions a person asked about the meeting come back only when the stored answer
            // says that nothing was found.
            if (answerNotFound(asked.answer)) {
                Bullet bullet = meetingBullet("unansweredQuestions|" + meeting.id.text() + "|ask|" + asked.id.text(),
                                              Section::unansweredQuestions, asked.question, meeting);
                bullet.detail = "Asked, no answer found";
                addQuestion(std::move(bullet));
            }
        }
    }

    // One bullet per canonical term, ignoring case, over all meetings. Since the walk is newest
    // first and notes precede corrections, a note hides a correction of the same term in its own
    // or an older meeting.
    std::unordered_set<std::string> canonicals;
    for (const Reviewed& review : reviews) {
        const Meeting& meeting = *review.meeting;
        // The "note" or "fix" part that follows keeps a note and a correction apart even if their
        // IDs were equal.
        const std::string prefix = "terms|" + meeting.id.text();
        for (const MeetingTermNote& note : meeting.termNotes) {
            if (canonicals.insert(CaseMapping::lowercased(note.canonical)).second) {
                Bullet bullet = meetingBullet(prefix + "|note|" + note.id.text(), Section::terms,
                                              termText(note.canonical, note.heardAs), meeting);
                bullet.meetingSeconds = note.effectiveAfterSeconds;
                terms.push_back(std::move(bullet));
            }
        }
        for (const MeetingTermCorrection& correction : meeting.termCorrections) {
            if (!canonicals.insert(CaseMapping::lowercased(correction.canonical)).second) {
                continue;
            }
            Bullet bullet = meetingBullet(prefix + "|fix|" + correction.id.text(), Section::terms,
                                          termText(correction.canonical, correction.heardAs), meeting);
            // A correction counts as confirmed even when its source passage no longer exists; it
            // then simply has no passage or time.
            bullet.isConfirmed = true;
            const auto passage =
                std::ranges::find(meeting.transcriptSegments, correction.sourceSegmentID, &TranscriptSegment::id);
            if (passage != meeting.transcriptSegments.end()) {
                bullet.segmentID = passage->id;
                bullet.meetingSeconds = TranscriptTimeline::meetingSeconds(*passage, meeting);
            }
            terms.push_back(std::move(bullet));
        }
    }

    // Done before dealing, so that confirmed bullets are the ones to survive the limit. Questions
    // and terms keep the order in which they were found.
    confirmedFirst(decisions);
    confirmedFirst(actions);
    std::array<std::vector<Bullet>*, 4> dealt = {&brief.decisions, &brief.openActions, &brief.unansweredQuestions,
                                                 &brief.terms};
    std::array<std::size_t, 4> next{};
    int taken = 0;
    // Deals one bullet per section in turn. With lists of 3, 1, 0 and 2 bullets and a limit of 5,
    // the first round takes one decision, one action and one term, the second a decision and a
    // term, giving 2, 1, 0 and 2. A round that gives nothing ends the loop, and a limit of 0 or
    // less gives no bullets.
    for (bool gave = true; gave && taken < limit;) {
        gave = false;
        for (std::size_t section = 0; section < lists.size() && taken < limit; ++section) {
            if (next[section] < lists[section].size()) {
                // The bullet is moved out, and `next` makes sure its emptied place is not visited
                // again.
                dealt[section]->push_back(std::move(lists[section][next[section]++]));
                ++taken;
                gave = true;
            }
        }
    }
    return brief;
}

// Returns copies in the same section order that build() deals in.
std::vector<MeetingBrief::Bullet> MeetingBrief::bullets() const {
    std::vector<Bullet> out = decisions;
    out.insert(out.end(), openActions.begin(), openActions.end());
    out.insert(out.end(), unansweredQuestions.begin(), unansweredQuestions.end());
    out.insert(out.end(), terms.begin(), terms.end());
    return out;
}

// The reference points into this brief and is valid only as long as the brief is.
const std::vector<MeetingBrief::Bullet>& MeetingBrief::bullets(Section section) const {
    switch (section) {
        case Section::decisions: return decisions;
        case Section::openActions: return openActions;
        case Section::unansweredQuestions: return unansweredQuestions;
        case Section::terms: return terms;
    }
    return terms;
}

}  // namespace nolt
