/*
 * Follows one statement through the states the verifier can give it. A link made at an assistant's
 * request leaves it unverified, a person's link confirms it, and orphaning that link takes the
 * confirmation away again. The claims are worked out from a fresh projection after each change to
 * the meeting.
 */
#include "core/ask/StatementVerifier.h"
#include "core/assistant/AssistantRequestApplier.h"
#include "core/model/Meeting.h"
#include "core/notes/NoteDocument.h"

#include "AssistantTestLibrary.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using test::AssistantTestLibrary;

TEST(StatementVerifier, OnlyAPersonsLiveLinkConfirmsAStatement) {
    Meeting meeting = AssistantTestLibrary::meeting("Launch", Timestamp(700'000'000));
    const UUID passage = AssistantTestLibrary::addPassage(meeting, "We ship in May.", 42);
    meeting.enhancedNotes = "## Decisions\n- We ship in May.\n- (Not supported by the recording) We hire.";
    const NoteDocument notes(meeting.enhancedNotes);

    // Confirmed at an assistant's request: recorded, but not a person's check.
    AssistantRequest confirm = AssistantRequest::confirmClaim(notes.claims()[0].key, passage, meeting.id, "Claude",
                                                              UUID::random(), Timestamp(1));
    // The request must really be applied; otherwise the unverified state below would prove
    // nothing.
    ASSERT_TRUE(AssistantRequestApplier::apply(confirm, meeting, Timestamp(2), true));
    const StatementVerifier verifier;
    std::vector<IndexedClaim> claims = verifier.claims(AssistantTestLibrary::projected(meeting));
    ASSERT_EQ(claims.size(), 2u);
    EXPECT_EQ(claims[0].state, IndexedClaim::State::unverified);
    // This state comes from the words in brackets at the start of the note line, with no link
    // involved.
    EXPECT_EQ(claims[1].state, IndexedClaim::State::flaggedNotSupported);

    // It has the same claim key and passage as the request, so only who confirmed it makes the
    // difference.
    EvidenceLink person{.claimKey = notes.claims()[0].key, .segmentID = passage, .confirmedAt = Timestamp(3)};
    meeting.evidenceLinks.push_back(person);
    claims = verifier.claims(AssistantTestLibrary::projected(meeting));
    EXPECT_EQ(claims[0].state, IndexedClaim::State::confirmed);
    EXPECT_EQ(claims[0].passageMeetingSeconds, 42);
    EXPECT_EQ(claims[0].kind, IndexedClaim::Kind::decision);

    // The link stays in the list; the date alone ends its effect.
    meeting.evidenceLinks.back().orphanedAt = Timestamp(4);
    EXPECT_EQ(verifier.claims(AssistantTestLibrary::projected(meeting))[0].state, IndexedClaim::State::unverified);
}

}  // namespace
}  // namespace nolt
