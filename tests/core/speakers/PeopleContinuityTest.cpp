// A people profile followed over meetings: its conversations, the candidate meetings that may
// involve the person, and the passages the person certainly spoke.
#include "core/speakers/ContinuityPerson.h"
#include "core/speakers/PeopleContinuity.h"
#include "SpeakersTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace nolt {
namespace {

using test::kSystem;
using test::numbered;
using test::recordingOf;
using test::segmentOf;
using test::voiceOf;
namespace people = PeopleContinuity;

// Checks how a people profile is matched to meetings: which unlinked meetings to suggest, which
// linked meetings to list, and which passages to credit to the person. Suggestions work from
// names, ignoring case and spacing, whereas passages need a link whose speaker identifier and
// stored name still agree with the meeting. The passage tests share a small fixture that makes its
// link when it is built, so a test can alter the meeting or the link afterwards and see what is
// lost. Results are expected newest meeting first, and the order is asserted along with the
// content.
const UUID kDanaID = numbered(0xC1);
const UUID kEliID = numbered(0xC2);

// Meeting number `n` (identifier 0xE0 + n), created at `created`, with a call recording.
Meeting meeting(std::uint8_t n, double created, std::vector<MeetingSpeaker> speakers = {}) {
    Meeting m;
    // The sum must stay within one byte, so n may go up to 31 (0xE0 + 31 = 0xFF); from 32 on the
    // cast wraps and the number starts again at 0.
    m.id = numbered(static_cast<std::uint8_t>(0xE0 + n));
    m.title = "Meeting " + std::to_string(n);
    m.createdAt = Timestamp(created);
    m.audio = {recordingOf(kSystem, "system")};
    m.speakers = std::move(speakers);
    return m;
}

MeetingAttendee attendee(std::optional<std::string> name, bool isSelf = false) {
    MeetingAttendee invitee;
    invitee.name = std::move(name);
    invitee.email = "someone@example.com";
    invitee.isSelf = isSelf;
    return invitee;
}

std::vector<UUID> idsOf(const std::vector<Meeting>& meetings) {
    std::vector<UUID> ids;
    for (const Meeting& m : meetings) {
        ids.push_back(m.id);
    }
    return ids;
}

TEST(PeopleContinuityTest, CandidatesByNamedSpeakerOrInvitation) {
    const std::string speakerReason = "Matching named speaker \u00B7 review before linking";
    const std::string inviteReason = "Name in calendar invite \u00B7 attendance unconfirmed";
    const ContinuityPerson anna{.name = "Anna Smith", .aliases = {"Zoë"}};
    struct Case {
        std::string name;
        std::vector<MeetingSpeaker> speakers;
        std::vector<MeetingAttendee> attendees;
        std::optional<people::Candidate> expected;  // meetingID filled in below
    };
    // Sorts after Dana's identifier yet stands first in the case with two matching speakers, so
    // the expected order can only be the one stored in the meeting.
    const UUID other = numbered(0xC3);
    const std::vector<Case> cases = {
        {"name with other spacing and case", {{kDanaID, "  ANNA smith ", {}}}, {}, {{{}, speakerReason, {kDanaID}}}},
        {"first name alone", {{kDanaID, "Anna", {}}}, {}, std::nullopt},
        {"punctuation differs", {{kDanaID, "Anna-Smith", {}}}, {}, std::nullopt},
        {"an alias", {{kDanaID, "zoë", {}}}, {}, {{{}, speakerReason, {kDanaID}}}},
        {"an alias written with a combining accent",
         {{kDanaID, "ZOE\u0308", {}}},
         {},
         {{{}, speakerReason, {kDanaID}}}},
        {"an alias without its accent", {{kDanaID, "Zoe", {}}}, {}, std::nullopt},
        {"an unnamed speaker", {{kDanaID, std::nullopt, {"others"}}}, {}, std::nullopt},
        {"two matching speakers in stored order",
         {{other, "anna smith", {}}, {kEliID, "Eli", {}}, {kDanaID, "Anna Smith", {}}},
         {},
         {{{}, speakerReason, {other, kDanaID}}}},
        {"an invitee", {{kEliID, "Eli", {}}}, {attendee("Anna  Smith")}, {{{}, inviteReason, {}}}},
        {"an invitee who is the user", {}, {attendee("Anna Smith", true)}, std::nullopt},
        {"an invitee with only an address", {}, {attendee(std::nullopt)}, std::nullopt},
        {"a speaker beats an invitee",
         {{kDanaID, "Anna Smith", {}}},
         {attendee("Anna Smith")},
         {{{}, speakerReason, {kDanaID}}}},
    };
    for (const Case& c : cases) {
        Meeting m = meeting(1, 100, c.speakers);
        m.attendees = c.attendees;
        const std::vector<people::Candidate> found = people::candidates(anna, std::vector<Meeting>{m});
        if (!c.expected) {
            EXPECT_TRUE(found.empty()) << c.name;
            continue;
        }
        people::Candidate expected = *c.expected;
        expected.meetingID = m.id;
        EXPECT_EQ(found, std::vector<people::Candidate>{expected}) << c.name;
    }
}

TEST(PeopleContinuityTest, CandidatesAreUnlinkedMeetingsNewestFirst) {
    ContinuityPerson anna{.name = "Anna"};
    const std::vector<MeetingSpeaker> speaking = {{kDanaID, "Anna", {}}};
    // Meetings 2 and 4 tie at 300, 3 is at 200 and 1 at 100, which gives 2, 4, 3, 1. Meeting 5
    // drops out through its link, and meeting 6, though the newest, because it has no speaker to
    // match.
    const std::vector<Meeting> meetings = {meeting(1, 100, speaking), meeting(2, 300, speaking),
                                           meeting(3, 200, speaking), meeting(4, 300, speaking),
                                           meeting(5, 400, speaking), meeting(6, 500)};
    anna.conversations = {ContinuityPerson::Conversation(meetings[4].id)};
    std::vector<UUID> order;
    for (const people::Candidate& candidate : people::candidates(anna, meetings)) {
        order.push_back(candidate.meetingID);
    }
    EXPECT_EQ(order, (std::vector<UUID>{meetings[1].id, meetings[3].id, meetings[2].id, meetings[0].id}))
        << "a linked meeting is never suggested; equal times keep the order passed";
}

TEST(PeopleContinuityTest, ConversationsAreTheLinkedMeetingsNewestFirst) {
    ContinuityPerson anna{.name = "Anna"};
    // Meeting 4 is passed before meeting 2 at the same time of 300, so the expected 2, 4, 1 shows
    // the tie settled by identifier and not by position. Meeting 3 has no link and is left out.
    const std::vector<Meeting> meetings = {meeting(4, 300), meeting(1, 100), meeting(2, 300), meeting(3, 200)};
    for (std::uint8_t n : {1, 2, 4, 9}) {
        anna.conversations.push_back(ContinuityPerson::Conversation(numbered(static_cast<std::uint8_t>(0xE0 + n))));
    }
    EXPECT_EQ(idsOf(people::conversations(anna, meetings)),
              (std::vector<UUID>{meetings[2].id, meetings[0].id, meetings[1].id}))
        << "equal times by identifier; a link to a meeting not passed is ignored";
    EXPECT_TRUE(people::conversations(anna, std::span<const Meeting>{}).empty());

    // Shared meetings answer the same, the linked ones copied out.
    std::vector<std::shared_ptr<const Meeting>> shared;
    for (const Meeting& m : meetings) shared.push_back(std::make_shared<const Meeting>(m));
    EXPECT_EQ(people::conversations(anna, shared), people::conversations(anna, meetings));
    EXPECT_EQ(people::candidates(anna, shared), people::candidates(anna, meetings));
}

// One meeting in which Dana, linked to the profile, holds the call track.
struct LinkedMeeting {
    // The speaker is called Dana and the profile Dana Lee: passages are found through the link, so
    // these two names need not agree.
    Meeting m = meeting(1, 100, {{kDanaID, "Dana", {"others"}}});
    ContinuityPerson person{.name = "Dana Lee"};

    // The link takes its own copy of the speaker's name here. Renaming the speaker in the meeting
    // later leaves the old name in the link, and that difference is what drops the passages.
    LinkedMeeting() { person.conversations = {ContinuityPerson::Conversation(m.id, m.speakers)}; }

    UUID say(double start, double end, std::string text = "words") {
        // Appends in call order, not in order of time, and needs the first recording, so it has to
        // run before a test clears the recordings.
        m.transcriptSegments.push_back(segmentOf(m.audio[0], start, end, std::move(text)));
        return m.transcriptSegments.back().id;
    }

    std::vector<UUID> spoken(std::int64_t limit = 100) const {
        std::vector<UUID> ids;
        for (const people::Passage& p : people::passages(person, std::vector<Meeting>{m}, std::nullopt, limit)) {
            ids.push_back(p.segment.id);
        }
        return ids;
    }
};

TEST(PeopleContinuityTest, PassagesAreThoseCertainlyAttributedToTheLinkedSpeaker) {
    LinkedMeeting linked;
    // Stored first but spoken last: the result has to follow the start times 0 and 20, not the
    // order of storage.
    const UUID later = linked.say(20, 25, "Later.");
    const UUID first = linked.say(0, 5, "First.");
    const std::vector<people::Passage> found =
        people::passages(linked.person, std::vector<Meeting>{linked.m}, std::nullopt);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0],
              (people::Passage{linked.m.id, "Meeting 1", Timestamp(100), linked.m.transcriptSegments[1], "Dana"}));
    EXPECT_EQ(found[1].segment.id, later);
    EXPECT_EQ(found[0].id(), linked.m.id.text() + ":" + first.text());
}

TEST(PeopleContinuityTest, PassagesLeftOut) {
    struct Case {
        std::string name;
        std::function<void(LinkedMeeting&, UUID)> change;
    };
    const std::vector<Case> cases = {
        {"the speaker was renamed after linking", [](LinkedMeeting& l, UUID) { l.m.speakers[0].name = "Dana L."; }},
        {"a link without speakers",
         [](LinkedMeeting& l, UUID) { l.person.conversations = {ContinuityPerson::Conversation(l.m.id)}; }},
        {"a link naming another speaker",
         [](LinkedMeeting& l, UUID) {
             // Identifier and name are both replaced so that the link stays consistent in itself;
             // the equal name Dana does not make up for the different identifier.
             l.person.conversations[0].speakerIDs = {kEliID};
             l.person.conversations[0].speakerNames = {{kEliID, "Dana"}};
         }},
        {"a stored name missing from the link",
         [](LinkedMeeting& l, UUID) { l.person.conversations[0].speakerNames.clear(); }},
        {"the speaker is not named", [](LinkedMeeting& l, UUID) { l.m.speakers[0].name = " "; }},
        {"a passage chosen for another speaker",
         [](LinkedMeeting& l, UUID p) {
             l.m.speakers.push_back({kEliID, "Eli", {}});
             l.m.speakerAssignments = {{p, kEliID, std::nullopt}};
         }},
        {"overlapping voices",
         [](LinkedMeeting& l, UUID) {
             l.m.speakers[0].voices = {voiceOf(kSystem, "S1")};
             // Dana holds S1, but S2 speaks from 7 to 10 within the passage from 0 to 10, so the
             // words are not certainly Dana's alone.
             l.m.speakerAnalyses = {test::analysisOf(kSystem, {{"S1", 0, 10}, {"S2", 7, 10}})};
         }},
        {"a zero-length passage", [](LinkedMeeting& l, UUID) { l.m.transcriptSegments[0].endSeconds = 0; }},
        {"a negative start", [](LinkedMeeting& l, UUID) { l.m.transcriptSegments[0].startSeconds = -1; }},
        {"a start that is not a number",
         [](LinkedMeeting& l, UUID) {
             // Ordered comparisons with NaN are false, so a check that only rejects an end at or
             // before the start would let this one pass.
             l.m.transcriptSegments[0].startSeconds = std::numeric_limits<double>::quiet_NaN();
         }},
        {"an infinite end",
         [](LinkedMeeting& l, UUID) {
             l.m.transcriptSegments[0].endSeconds = std::numeric_limits<double>::infinity();
         }},
        {"a removed recording", [](LinkedMeeting& l, UUID) { l.m.audio[0].removedAt = Timestamp(5); }},
        {"a recording not listed", [](LinkedMeeting& l, UUID) { l.m.audio.clear(); }},
    };
    for (const Case& c : cases) {
        LinkedMeeting linked;
        const UUID passage = linked.say(0, 10);
        // Makes sure the passage is found before the change; otherwise an empty result afterwards
        // would prove nothing.
        ASSERT_EQ(linked.spoken(), std::vector<UUID>{passage}) << c.name;
        c.change(linked, passage);
        EXPECT_TRUE(linked.spoken().empty()) << c.name;
    }
}

TEST(PeopleContinuityTest, LinkNamesCompareUnderCanonicalEquivalence) {
    LinkedMeeting linked;
    linked.m.speakers[0].name = "Zoe\u0308";
    // The constructor stored Dana, so the link's name is rewritten too. U+00EB and e followed by
    // U+0308 are the same letter in two encodings and must count as equal.
    linked.person.conversations[0].speakerNames.begin()->second = "Zo\u00EB";
    const UUID passage = linked.say(0, 10);
    EXPECT_EQ(linked.spoken(), std::vector<UUID>{passage});
    // Stricter than the search for candidates, where ANNA smith finds Anna Smith.
    linked.person.conversations[0].speakerNames.begin()->second = "zo\u00EB";
    EXPECT_TRUE(linked.spoken().empty()) << "letter case counts";
}

TEST(PeopleContinuityTest, Limits) {
    LinkedMeeting linked;
    for (int i = 0; i < 600; ++i) {
        linked.say(i, i + 0.5);
    }
    // No more than 500 passages come back, so a limit of 600 gives the same as 500; zero and
    // negative limits give an empty list.
    const std::vector<std::pair<std::int64_t, std::size_t>> cases = {{600, 500}, {500, 500}, {7, 7}, {0, 0}, {-3, 0}};
    for (const auto& [limit, count] : cases) {
        EXPECT_EQ(linked.spoken(limit).size(), count) << limit;
    }
    // Called directly because the fixture's helper passes a limit of its own and would hide the
    // default of 100.
    EXPECT_EQ(people::passages(linked.person, std::vector<Meeting>{linked.m}, std::nullopt).size(), 100u);
}

TEST(PeopleContinuityTest, PassagesOfSeveralMeetingsNewestFirstAndCancellation) {
    LinkedMeeting linked;
    const UUID shared = linked.say(0, 5);
    Meeting newer = meeting(2, 200, {{kDanaID, "Dana", {"others"}}});
    // Reuses the segment identifier of the older meeting, and starts at 3 where the older one
    // starts at 0, so the meeting's time has to count before the passage's.
    newer.transcriptSegments = {segmentOf(newer.audio[0], 3, 4, "newer", shared)};
    Meeting unlinked = meeting(3, 300, {{kDanaID, "Dana", {"others"}}});
    unlinked.transcriptSegments = {segmentOf(unlinked.audio[0], 0, 4, "unlinked")};
    linked.person.conversations.push_back(ContinuityPerson::Conversation(newer.id, newer.speakers));
    const std::vector<Meeting> meetings = {linked.m, newer, unlinked};

    const std::vector<people::Passage> found = people::passages(linked.person, meetings, "Me");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].meetingID, newer.id);
    EXPECT_EQ(found[1].meetingID, linked.m.id);
    EXPECT_EQ(found[0].segment.id, found[1].segment.id);
    EXPECT_NE(found[0].id(), found[1].id());

    std::stop_source source;
    source.request_stop();
    // The same call found two passages above, so the empty result comes from the stop requested
    // before it began. The limit is spelled out only to reach the token after it.
    EXPECT_TRUE(people::passages(linked.person, meetings, "Me", 100, source.get_token()).empty());
}

}  // namespace
}  // namespace nolt
