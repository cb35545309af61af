/*
 * Checks how each statement in a meeting's notes gets its verification state from the marker in
 * its text and from the evidence links stored with the meeting. The meeting helper writes a
 * complete document as JSON and decodes it, so the tests run on a LibraryMeeting as read from
 * storage. A marker in the notes outweighs every link. Otherwise the latest usable link of a
 * person confirms, and an assistant's link is only reported as such.
 */
#include "core/ask/ClaimVerification.h"
#include "core/json/JSONWriter.h"
#include "core/notes/NoteDocument.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

// Gives three statements, in the order the tests index them: 0 is a decision with the
// not-supported marker, 1 a plain decision and 2 an action. Adding or moving a line shifts these
// numbers in every case below.
constexpr std::string_view kNotes =
    "## Decisions\n- (Not supported by the recording) Ship on Friday.\n- Keep pricing flat.\n\n"
    "## Action items\n- Ana sends the deck.\n";

const UUID kRecording = *UUID::parse("B1E2C3D4-0000-4000-8000-000000000001");
// Used by a passage but never written to the audio list, unlike kRecording.
const UUID kGone = *UUID::parse("B1E2C3D4-0000-4000-8000-000000000002");
const UUID kFirst = *UUID::parse("7C9E6679-7425-40DE-944B-E07FC1F90AE7");
const UUID kSecond = *UUID::parse("7C9E6679-7425-40DE-944B-E07FC1F90AE8");
const UUID kUnlisted = *UUID::parse("7C9E6679-7425-40DE-944B-E07FC1F90AE9");

// The cases fill this by position: {key(1), kFirst, false, true} is a link that is not orphaned
// and was filed by an assistant.
struct Link {
    std::string key;
    UUID passage;
    bool orphaned = false;
    bool byAssistant = false;
};

// Takes the key from the parsed notes instead of a fixed string, so links keep matching if the way
// keys are formed changes. An index beyond the last statement throws.
std::string key(std::size_t index) { return NoteDocument(std::string(kNotes)).claims().at(index).key; }

// A stored meeting with two passages of a listed recording (removed, to show that still
// counts), one passage of a recording that is no longer listed, and the given links.
LibraryMeeting meeting(const std::vector<Link>& links, std::string_view notes = kNotes) {
    JSONWriter writer;
    writer.beginObject();
    writer.key("id");
    writer.string("6F9619FF-8B86-4D01-B42D-00CF4FC964FF");
    writer.key("createdAt");
    writer.number(700'000'000);
    writer.key("startedAt");
    writer.number(700'000'000);
    writer.key("enhancedNotes");
    writer.string(notes);
    writer.key("transcriptSegments");
    writer.beginArray();
    // The starts count from the beginning of the recording, not of the meeting; the test of the
    // meeting clock relies on the 65.
    for (const auto& [id, recording, start] :
         {std::tuple{kFirst, kRecording, 5.0}, std::tuple{kSecond, kRecording, 65.0},
          std::tuple{kUnlisted, kGone, 1.0}}) {
        writer.beginObject();
        writer.key("id");
        writer.string(id.text());
        writer.key("audioArtifactID");
        writer.string(recording.text());
        writer.key("source");
        writer.string("microphone");
        writer.key("startSeconds");
        writer.number(start);
        writer.key("endSeconds");
        writer.number(start + 1);
        writer.key("text");
        writer.string("passage");
        writer.endObject();
    }
    writer.endArray();
    writer.key("audio");
    writer.beginArray();
    writer.beginObject();
    writer.key("id");
    writer.string(kRecording.text());
    writer.key("source");
    writer.string("microphone");
    writer.key("relativePath");
    writer.string("audio/microphone-001.m4a");
    writer.key("segment");
    writer.integer(0);
    // 30 seconds after startedAt, so that times in the recording and times in the meeting differ
    // and a mix-up shows.
    writer.key("recordedAt");
    writer.number(700'000'030);
    // The audio is marked as removed, but its entry stays in the list, and being listed is what a
    // confirmation needs.
    writer.key("removedAt");
    writer.number(700'100'000);
    writer.endObject();
    writer.endArray();
    writer.key("evidenceLinks");
    writer.beginArray();
    for (const Link& link : links) {
        writer.beginObject();
        writer.key("claimKey");
        writer.string(link.key);
        writer.key("segmentID");
        writer.string(link.passage.text());
        if (link.orphaned) {
            writer.key("orphanedAt");
            // A time long before the meeting, yet it still marks the link as orphaned: that it is
            // set matters, not its value.
            writer.number(1);
        }
        if (link.byAssistant) {
            writer.key("confirmedByAssistant");
            writer.string("Claude");
        }
        writer.endObject();
    }
    writer.endArray();
    writer.endObject();
    // A writer error throws here, while a decoding error fails the test and continues with an
    // empty meeting, which then yields no statements.
    std::expected<LibraryMeeting, JSONError> decoded = LibraryMeeting::decode(std::move(writer).finish().value());
    EXPECT_TRUE(decoded);
    return decoded.value_or(LibraryMeeting{});
}

TEST(ClaimVerificationTest, StatesFollowMarkersAndLinks) {
    struct Case {
        std::string name;
        std::vector<Link> links;
        std::vector<VerificationState> states;
        std::optional<UUID> confirming;  // of the decision at index 1
        bool byAssistant = false;        // the decision at index 1 shows an assistant's confirmation
    };
    using S = VerificationState;
    // A link counts only if its passage exists, the passage's recording is listed and the link is
    // not orphaned. Among a person's links that count, the last wins: kFirst then kSecond gives
    // kSecond, but with kSecond orphaned the result falls back to kFirst. An assistant's link
    // leaves the state unverified and sets only confirmedByAssistant, and not even that when it is
    // orphaned, when a person's link confirms, or when the statement is flagged.
    const Case cases[] = {
        {"no links", {}, {S::flaggedNotSupported, S::unverified, S::unverified}, std::nullopt},
        {"flagged wins over a valid link",
         {{key(0), kFirst}},
         {S::flaggedNotSupported, S::unverified, S::unverified},
         std::nullopt},
        {"removed but listed recording confirms",
         {{key(1), kFirst}},
         {S::flaggedNotSupported, S::confirmed, S::unverified},
         kFirst},
        {"unlisted recording does not",
         {{key(1), kUnlisted}},
         {S::flaggedNotSupported, S::unverified, S::unverified},
         std::nullopt},
        {"missing passage is ignored",
         {{key(1), UUID::random()}},
         {S::flaggedNotSupported, S::unverified, S::unverified},
         std::nullopt},
        {"later orphaned link falls back to the earlier",
         {{key(1), kFirst}, {key(1), kSecond, true}},
         {S::flaggedNotSupported, S::confirmed, S::unverified},
         kFirst},
        {"two valid links: the later one",
         {{key(1), kFirst}, {key(1), kSecond}},
         {S::flaggedNotSupported, S::confirmed, S::unverified},
         kSecond},
        {"an assistant's link is no person's check",
         {{key(1), kFirst, false, true}},
         {S::flaggedNotSupported, S::unverified, S::unverified},
         std::nullopt,
         true},
        {"an orphaned assistant's link shows nothing",
         {{key(1), kFirst, true, true}},
         {S::flaggedNotSupported, S::unverified, S::unverified},
         std::nullopt,
         false},
        {"a person's link wins over a later assistant's",
         {{key(1), kFirst}, {key(1), kSecond, false, true}},
         {S::flaggedNotSupported, S::confirmed, S::unverified},
         kFirst,
         false},
        {"an assistant's link on a flagged statement shows nothing",
         {{key(0), kFirst, false, true}},
         {S::flaggedNotSupported, S::unverified, S::unverified},
         std::nullopt,
         false},
    };
    for (const Case& c : cases) {
        const std::vector<VerifiedClaim> claims = ClaimVerification::claims(meeting(c.links));
        // Stops the test if the count is off, because the loop indexes c.states, which holds three
        // entries, by the position of the claim.
        ASSERT_EQ(claims.size(), 3u) << c.name;
        for (std::size_t index = 0; index < claims.size(); ++index) {
            EXPECT_EQ(claims[index].state, c.states[index]) << c.name << " " << index;
            EXPECT_EQ(claims[index].order, static_cast<int>(index));
            // A passage is present exactly when the state is confirmed, so a flagged statement or
            // one backed only by an assistant must not carry one.
            EXPECT_EQ(claims[index].passage.has_value(), c.states[index] == S::confirmed) << c.name;
        }
        EXPECT_EQ(claims[1].passage ? std::optional(claims[1].passage->id) : std::nullopt, c.confirming) << c.name;
        EXPECT_EQ(claims[1].confirmedByAssistant, c.byAssistant) << c.name;
        EXPECT_FALSE(claims[0].confirmedByAssistant) << c.name;
    }
}

TEST(ClaimVerificationTest, ConfirmedStatementsCarryTheirPassageOnTheMeetingClock) {
    const std::vector<VerifiedClaim> claims = ClaimVerification::claims(meeting({{key(1), kSecond}}));
    // The recording started 30 s into the meeting; the passage 65 s into the recording.
    EXPECT_EQ(claims[1].passageMeetingSeconds, 95.0);
    // The marker sets the state but stays in the text, so whoever shows the statement gets the
    // prefix along with it.
    EXPECT_EQ(claims[0].claim.text, "(Not supported by the recording) Ship on Friday.");
    EXPECT_EQ(claims[2].claim.kind, EvidenceClaim::Kind::action);
}

TEST(ClaimVerificationTest, NotesWithoutStatementsGiveNone) {
    // The link's key comes from the standard notes, while this meeting has none. Statements come
    // from the notes alone, so a leftover link must not create one, and notes of only blank lines
    // behave like empty ones.
    EXPECT_TRUE(ClaimVerification::claims(meeting({{key(1), kFirst}}, "")).empty());
    EXPECT_TRUE(ClaimVerification::claims(meeting({{key(1), kFirst}}, "  \n\n")).empty());
}

}  // namespace
}  // namespace nolt
