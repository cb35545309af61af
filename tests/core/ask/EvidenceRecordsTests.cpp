/*
 * Reads evidence links and follow-up details from JSON, writes them back and checks their
 * identifiers and limits. Records are compared through their encoded text, so key order and number
 * format are part of the result. A link made in memory gets a fresh identifier and one read
 * without an identifier derives it from its fields, while follow-up details take theirs from the
 * claim key alone. The two also differ on unknown keys: links drop them, details keep them.
 */
#include "core/model/EvidenceLink.h"
#include "core/model/FollowUpDetails.h"
#include "AskTestSupport.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using test::decoded;
using test::encoded;
using test::jsonValue;

// Kept in upper case because the tests paste it into expected JSON and derivation strings, which
// are matched as text.
constexpr std::string_view kPassage = "BA7816BF-8F01-5FEA-8141-40DE5DAE2223";

TEST(EvidenceLinkTest, WritesItsSevenFieldsAndDropsUnknownKeys) {
    // The known keys already stand in writing order, so the expected output is this text without
    // `future`.
    const std::string stored =
        R"({"future":1,"id":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","claimKey":"k","segmentID":")" +
        std::string(kPassage) +
        R"(","confirmedAt":700000000.5,"claimText":"Ship.","claimKind":"decision","orphanedAt":9})";
    std::expected<EvidenceLink, JSONError> link = decoded<EvidenceLink>(stored);
    ASSERT_TRUE(link);
    EXPECT_EQ(encoded(*link),
              R"({"id":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","claimKey":"k","segmentID":")" + std::string(kPassage) +
                  R"(","confirmedAt":700000000.5,"claimText":"Ship.","claimKind":"decision","orphanedAt":9})");
}

TEST(EvidenceLinkTest, DerivesAMissingIdentifierFromItsFields) {
    const std::string stored =
        R"({"claimKey":"decision|ship.|0","segmentID":")" + std::string(kPassage) + R"(","confirmedAt":700000000})";
    std::expected<EvidenceLink, JSONError> first = decoded<EvidenceLink>(stored);
    ASSERT_TRUE(first);
    // The derivation joins a prefix, claim key, passage and time with bars. The whole number
    // 700000000 enters as 700000000.0, so changing how times are printed would change the
    // identifiers of links stored without one.
    EXPECT_EQ(first->id, UUID::derived("evidenceLink|decision|ship.|0|" + std::string(kPassage) + "|700000000.0"));
    EXPECT_EQ(decoded<EvidenceLink>(stored)->id, first->id);
    EXPECT_EQ(EvidenceLink::derivedID("k", *UUID::parse(kPassage), Timestamp(12.25)),
              UUID::derived("evidenceLink|k|" + std::string(kPassage) + "|12.25"));
}

TEST(EvidenceLinkTest, AMissingConfirmationTimeIsTheTimeOfReading) {
    const std::string stored = R"({"claimKey":"k","segmentID":")" + std::string(kPassage) + R"("})";
    // The second argument sets the time of reading, which makes the fallback predictable here.
    std::expected<EvidenceLink, JSONError> early = decoded<EvidenceLink>(stored, Timestamp(100));
    std::expected<EvidenceLink, JSONError> late = decoded<EvidenceLink>(stored, Timestamp(200));
    ASSERT_TRUE(early && late);
    EXPECT_EQ(early->confirmedAt, Timestamp(100));
    EXPECT_EQ(early->id, EvidenceLink::derivedID("k", *UUID::parse(kPassage), Timestamp(100)));
    // The time is part of the derivation, so a link stored with neither identifier nor time gets
    // another identifier at another time of reading.
    EXPECT_NE(early->id, late->id);
}

TEST(EvidenceLinkTest, RefusesMissingOrMistypedFields) {
    const std::string passage(kPassage);
    // The first two texts lack a required field. The last three spoil fields that may be absent: a
    // malformed optional value fails the whole record and is not treated as missing.
    for (const std::string& text : {
             R"({"segmentID":")" + passage + R"("})",
             std::string(R"({"claimKey":"k"})"),
             R"({"claimKey":1,"segmentID":")" + passage + R"("})",
             std::string(R"({"claimKey":"k","segmentID":"nope"})"),
             R"({"claimKey":"k","segmentID":")" + passage + R"(","confirmedAt":"now"})",
             R"({"claimKey":"k","segmentID":")" + passage + R"(","id":"x"})",
             R"({"claimKey":"k","segmentID":")" + passage + R"(","claimText":false})",
         }) {
        EXPECT_FALSE(decoded<EvidenceLink>(text, Timestamp(1))) << text;
    }
}

TEST(EvidenceLinkTest, NewLinksHaveFreshIdentifiers) {
    // Both calls get equal arguments, so an identifier derived from the fields would come out the
    // same twice and fail the first check.
    const EvidenceLink a = EvidenceLink::make("k", *UUID::parse(kPassage), Timestamp(5), "Text", "note");
    const EvidenceLink b = EvidenceLink::make("k", *UUID::parse(kPassage), Timestamp(5), "Text", "note");
    EXPECT_NE(a.id, b.id);
    EXPECT_FALSE(a.orphanedAt);
    EXPECT_EQ(a.confirmedAt, Timestamp(5));
}

TEST(FollowUpDetailsTest, IdentifierFollowsTheClaimKey) {
    const FollowUpDetails a = FollowUpDetails::make("action|send.|0", "Ana", std::nullopt, std::nullopt, Timestamp(1));
    // Differs from `a` in everything but the claim key, to show that owner, day, waiting-on text
    // and time stay out of the identifier.
    const FollowUpDetails b =
        FollowUpDetails::make("action|send.|0", std::nullopt, "2024-02-29", "legal", Timestamp(2));
    const FollowUpDetails c =
        FollowUpDetails::make("action|send.|1", std::nullopt, std::nullopt, std::nullopt, Timestamp(1));
    EXPECT_EQ(a.id, UUID::derived("nolt-follow-up|action|send.|0"));
    EXPECT_EQ(a.id, b.id);
    EXPECT_NE(a.id, c.id);
    EXPECT_EQ(b.modifiedAt, Timestamp(2));
}

TEST(FollowUpDetailsTest, ReadsDueDays) {
    struct Case {
        std::string_view text;
        std::optional<FollowUpDetails::Day> day;
    };
    // The text must be ten ASCII characters, four digits, two and two, split by hyphens; a sign, a
    // trailing blank or full-width digits fail. The day must also exist: 2025 is no leap year,
    // April ends at 30, and year 0 is refused.
    const Case cases[] = {
        {"2024-02-29", FollowUpDetails::Day{2024, 2, 29}},
        {"9999-12-31", FollowUpDetails::Day{9999, 12, 31}},
        {"0001-01-01", FollowUpDetails::Day{1, 1, 1}},
        {"2025-02-29", std::nullopt},
        {"2024-04-31", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"2024-00-10", std::nullopt},
        {"2024-01-00", std::nullopt},
        {"0000-01-01", std::nullopt},
        {"2024-2-09", std::nullopt},
        {"2024-02-09 ", std::nullopt},
        {"2024/02/09", std::nullopt},
        {"+024-02-09", std::nullopt},
        {"\uFF12\uFF10\uFF12\uFF14-02-09", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FollowUpDetails::components(c.text), c.day) << c.text;
    }
}

TEST(FollowUpDetailsTest, ValidityCountsUserPerceivedCharacters) {
    // Takes the waiting-on text before the due day, whereas `make` wants the day first. Passing
    // them straight through would put the 500-character text where a date belongs.
    const auto details = [](std::string key, std::optional<std::string> owner, std::optional<std::string> waitingOn,
                            std::optional<std::string> due) {
        return FollowUpDetails::make(std::move(key), std::move(owner), std::move(due), std::move(waitingOn),
                                     Timestamp());
    };
    // Three emoji held together by two zero-width joiners: five code points and 18 bytes. After
    // 119 letters it is the 120th character, so the owner is still valid at 137 bytes.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";  // one character
    struct Case {
        FollowUpDetails details;
        bool valid;
    };
    // Limits are inclusive, with a case on each side: 16,000 characters for the key, 120 for the
    // owner, 500 for the waiting-on text. Only the key must not be empty, and a due day must be a
    // real date.
    const Case cases[] = {
        {details("k", std::nullopt, std::nullopt, std::nullopt), true},
        {details("", std::nullopt, std::nullopt, std::nullopt), false},
        {details(std::string(16'000, 'k'), std::nullopt, std::nullopt, std::nullopt), true},
        {details(std::string(16'001, 'k'), std::nullopt, std::nullopt, std::nullopt), false},
        {details("k", std::string(120, 'o'), std::nullopt, std::nullopt), true},
        {details("k", std::string(121, 'o'), std::nullopt, std::nullopt), false},
        {details("k", std::string(119, 'o') + family, std::nullopt, std::nullopt), true},
        {details("k", "", "", std::nullopt), true},
        {details("k", std::nullopt, std::string(500, 'w'), std::nullopt), true},
        {details("k", std::nullopt, std::string(501, 'w'), std::nullopt), false},
        {details("k", std::nullopt, std::nullopt, "2024-02-29"), true},
        {details("k", std::nullopt, std::nullopt, "2025-02-29"), false},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        EXPECT_EQ(cases[index].details.isValid(), cases[index].valid) << index;
    }
}

TEST(FollowUpDetailsTest, KeepsUnknownKeysAndWritesThemFirst) {
    const std::string_view stored =
        R"({"claimKey":"k","future":{"a":[1]},"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","modifiedAt":5,"owner":"Ana"})";
    std::expected<FollowUpDetails, JSONError> details = decoded<FollowUpDetails>(stored);
    ASSERT_TRUE(details);
    EXPECT_EQ(
        encoded(*details),
        R"({"future":{"a":[1]},"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","claimKey":"k","modifiedAt":5,"owner":"Ana"})");
    // Moving the unknown key to the front loses nothing: the rewritten text reads back as an equal
    // record.
    EXPECT_EQ(decoded<FollowUpDetails>(encoded(*details)), details);
}

TEST(FollowUpDetailsTest, RefusesMissingOrMistypedFields) {
    // Unlike a link, details without an identifier or a time are refused; neither is filled in on
    // reading. A due day given as a number fails too.
    for (const std::string_view text : {
             R"({"claimKey":"k","modifiedAt":5})",
             R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","modifiedAt":5})",
             R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","claimKey":"k"})",
             R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","claimKey":"k","modifiedAt":5,"dueDay":20240101})",
         }) {
        EXPECT_FALSE(decoded<FollowUpDetails>(text)) << text;
    }
}

}  // namespace
}  // namespace nolt
