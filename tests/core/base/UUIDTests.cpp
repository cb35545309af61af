/*
 * Checks the ways to get a UUID, namely hashing a text, drawing random bytes and parsing the
 * 36-character form, and then its text, order and hash. The ways are checked against each other:
 * parsing the known text for "abc" must give the same value as deriving it. Printing is in upper
 * case, and parseCanonical takes that form alone, while parse takes either case.
 */
#include "core/base/UUID.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace nolt {
namespace {

TEST(UUIDDerived, MatchesPublishedExamples) {
    struct Case {
        std::string_view text;
        std::string_view expected;
    };
    // The UUID is the first 16 bytes of the text's SHA-256 with the version and variant bits
    // overwritten. For "abc" the digest starts BA7816BF 8F01 CFEA 4141, so CFEA becomes 5FEA for
    // version 5, and 4141 becomes 8141 because the top two bits of byte 8 are set to 10.
    const Case cases[] = {
        {"abc", "BA7816BF-8F01-5FEA-8141-40DE5DAE2223"},
        {"", "E3B0C442-98FC-5C14-9AFB-F4C8996FB924"},
        // SHA-256 bytes 6 and 8 are 0xFF and 0x0F here: the version nibble and the variant
        // bits are forced both ways, and the text's UTF-8 bytes are hashed unnormalised.
        {"caf\xC3\xA9", "850F7DC4-3910-5F89-8F88-79C0ED26FE69"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UUID::derived(c.text).text(), c.expected) << c.text;
    }
}

TEST(UUIDDerived, AlwaysCarriesVersionFiveAndTheRFCVariant) {
    for (int i = 0; i < 200; ++i) {
        UUID id = UUID::derived("speaker-" + std::to_string(i));
        std::string text = id.text();
        EXPECT_EQ(id.version(), 5);
        EXPECT_EQ(text[14], '5');
        // Index 19 is the first digit of the fourth group. Its top two bits must be 10, which
        // leaves 8, 9, A and B; index 14 above is the version digit.
        EXPECT_NE(std::string_view("89AB").find(text[19]), std::string_view::npos) << text;
    }
}

TEST(UUIDRandom, IsVersionFourWithTheRFCVariantAndDiffers) {
    // One at a time and a batch from one read.
    std::vector<UUID> made = UUID::random(200);
    for (int i = 0; i < 200; ++i) made.push_back(UUID::random());
    std::set<UUID> seen;
    for (const UUID& id : made) {
        EXPECT_EQ(id.version(), 4);
        // 0xC0 keeps the top two bits of byte 8, and 0x80 is the pattern 10.
        EXPECT_EQ(id.bytes()[8] & 0xC0, 0x80);
        seen.insert(id);
    }
    // The set drops duplicates, so 400 entries mean that the 200 from the batch and the 200 single
    // ones all differ.
    EXPECT_EQ(seen.size(), 400u);
    EXPECT_TRUE(UUID::random(0).empty());
}

TEST(UUIDParse, AcceptsEitherCaseAndPrintsUpperCase) {
    const std::string_view good[] = {
        "BA7816BF-8F01-5FEA-8141-40DE5DAE2223",
        "ba7816bf-8f01-5fea-8141-40de5dae2223",
        "Ba7816bF-8f01-5FeA-8141-40dE5DAE2223",
    };
    for (std::string_view text : good) {
        std::optional<UUID> id = UUID::parse(text);
        ASSERT_TRUE(id) << text;
        EXPECT_EQ(id->text(), "BA7816BF-8F01-5FEA-8141-40DE5DAE2223");
        EXPECT_EQ(*id, UUID::derived("abc"));
        EXPECT_EQ(UUID::parseCanonical(text), text == id->text() ? id : std::nullopt)
            << text << ": only the upper-case text is canonical";
    }
    // The all-zero text is valid, though it has neither a version nor the variant bits: parsing
    // does not check them.
    EXPECT_EQ(UUID::parse("00000000-0000-0000-0000-000000000000"), UUID());
    EXPECT_EQ(UUID::parseCanonical("00000000-0000-0000-0000-000000000000"), UUID());
}

TEST(UUIDParse, RefusesEveryOtherForm) {
    // Many entries have exactly 36 characters, among them the one with a leading space and the
    // "urn:uuid:" one, so a length check alone would not refuse them. The two with a zero byte
    // give their length because a view made from the pointer alone would end at that byte.
    const std::string_view bad[] = {
        "",
        "{BA7816BF-8F01-5FEA-8141-40DE5DAE2223}",
        "BA7816BF8F015FEA814140DE5DAE2223",
        "BA7816BF-8F015FEA-8141-40DE5DAE2223-",
        "BA7816B-F8F01-5FEA-8141-40DE5DAE2223",
        "BA7816BF-8F01-5FEA-8141-40DE5DAE222",
        "BA7816BF-8F01-5FEA-8141-40DE5DAE22233",
        " BA7816BF-8F01-5FEA-8141-40DE5DAE222",
        "BA7816BF-8F01-5FEA-8141-40DE5DAE222G",
        "BA7816BF_8F01_5FEA_8141_40DE5DAE2223",
        "urn:uuid:BA7816BF-8F01-5FEA-8141-40D",
        "+A7816BF-8F01-5FEA-8141-40DE5DAE2223",
        std::string_view("BA7816BF-8F01-5FEA-8141-40DE5DAE222\0", 36),
        std::string_view("\0A7816BF-8F01-5FEA-8141-40DE5DAE2223", 36),
        // The characters next to the digit and letter ranges.
        "/A7816BF-8F01-5FEA-8141-40DE5DAE2223",
        "BA7816BF-8F01-5FEA-8141-40DE5DAE222:",
        "BA7816BF-@F01-5FEA-8141-40DE5DAE2223",
        "BA7816BF-8F01-5FEA-`141-40DE5DAE2223",
        "BA7816BF-8F01-5FEA-8141-40DE5DAE222g",
        // Bytes outside ASCII in place of digits: lone bytes, "é" and a full-width digit in UTF-8.
        "BA7816BF-8F01-5FEA-8141-40DE5DAE22\xff\xff",
        "BA7816BF-8F01-5FEA-8141-40DE5DAE22\xc3\xa9",
        "BA7816BF-8F01-5FEA-8141-40DE5DAE2\xef\xbc\x90",
        "BA7816BF-8F01-5FEA-8141-40DE5DAE22\xb0\xb3",  // '0' and '3' with the high bit set
        "------------------------------------",
        "BA7816BF-8F01-5FEA-8141-40DE-DAE2223",
        "BA7816BF-8F01-5FEA-8141040DE5DAE2223",
    };
    for (std::string_view text : bad) {
        EXPECT_FALSE(UUID::parse(text)) << text;
        EXPECT_FALSE(UUID::parseCanonical(text)) << text;
    }
}

TEST(UUIDParse, EveryByteInEveryPlaceIsJudgedAsADigitWouldBe) {
    // A plain reading of one character, against which every byte in every place is checked.
    const auto value = [](char c, bool eitherCase) -> std::optional<int> {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (eitherCase && c >= 'a' && c <= 'f') return c - 'a' + 10;
        return std::nullopt;
    };
    // The base is valid for both parsers, so the one replaced byte decides the result. 36 places,
    // 256 bytes and two parsers make 18,432 readings.
    const std::string base = "01234567-89AB-CDEF-0123-456789ABCDEF";
    for (std::size_t place = 0; place < base.size(); ++place) {
        for (int byte = 0; byte < 256; ++byte) {
            std::string text = base;
            text[place] = static_cast<char>(byte);
            for (const bool eitherCase : {true, false}) {
                const std::optional<UUID> parsed = eitherCase ? UUID::parse(text) : UUID::parseCanonical(text);
                const bool hyphen = place == 8 || place == 13 || place == 18 || place == 23;
                const std::optional<int> digit = value(text[place], eitherCase);
                // A hyphen place takes nothing but '-', and a digit place refuses '-' because
                // value() finds no digit in it.
                if (hyphen ? text[place] != '-' : !digit) {
                    EXPECT_FALSE(parsed) << place << " " << byte;
                    continue;
                }
                ASSERT_TRUE(parsed) << place << " " << byte;
                std::string expected = text;
                // text() prints upper case, so a lower-case digit that parse accepted must come
                // back raised. The cast is there because toupper is undefined for negative char
                // values.
                for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                EXPECT_EQ(parsed->text(), expected) << place << " " << byte;
            }
        }
    }
}

TEST(UUIDValue, OrdersLikeItsTextAndHashesIntoUnorderedSets) {
    // low is smaller in its first digit alone and has the larger digits almost everywhere after
    // it, so an order that started from the last bytes would fail.
    UUID low = *UUID::parse("0FFFFFFF-FFFF-4FFF-BFFF-FFFFFFFFFFFF");
    UUID high = *UUID::parse("10000000-0000-4000-8000-000000000000");
    EXPECT_LT(low, high);
    EXPECT_LT(low.text(), high.text());

    std::unordered_set<UUID> ids{low, high, UUID::derived("abc")};
    EXPECT_EQ(ids.size(), 3u);
    // The lower-case text parses to the value derived from "abc", so the lookup goes by bytes and
    // not by spelling.
    EXPECT_TRUE(ids.contains(*UUID::parse("ba7816bf-8f01-5fea-8141-40de5dae2223")));
    EXPECT_TRUE(UUID().isNil());
    EXPECT_FALSE(low.isNil());
}

// Byte order and text order agree because the hyphens stand at fixed places and ASCII puts '0' to
// '9' before 'A' to 'F'; lower-case texts given here would break the comparison with upper-case
// ones. The pair 7F and 80 would turn round if bytes were compared as signed, and the pair 01 and
// 00FF if the halves were read with the lowest byte first.
TEST(UUIDOrder, IsTheOrderOfTheBytesAndOfTheCanonicalTexts) {
    // Differences in the first and last byte of each half, in the high bit, and none.
    const std::vector<std::pair<std::string_view, std::string_view>> pairs = {
        {"00000000-0000-0000-0000-000000000000", "00000000-0000-0000-0000-000000000001"},
        {"00000000-0000-0001-0000-000000000000", "00000000-0000-0000-FFFF-FFFFFFFFFFFF"},
        {"7FFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF", "80000000-0000-0000-0000-000000000000"},
        {"01000000-0000-0000-0000-000000000000", "00FFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF"},
        {"BA7816BF-8F01-5FEA-8141-40DE5DAE2223", "BA7816BF-8F01-5FEA-8141-40DE5DAE2223"},
        {"BA7816BF-8F01-5FEA-0141-40DE5DAE2223", "BA7816BF-8F01-5FEA-8141-40DE5DAE2222"},
    };
    for (const auto& [left, right] : pairs) {
        SCOPED_TRACE(std::string(left) + " " + std::string(right));
        const UUID a = UUID::parse(left).value();
        const UUID b = UUID::parse(right).value();
        EXPECT_EQ(a <=> b, a.bytes() <=> b.bytes());
        EXPECT_EQ(a <=> b, left <=> right);
        EXPECT_EQ(a == b, left == right);
    }
    std::vector<UUID> made = UUID::random(500);
    // Sorting uses UUID's own order; the two projections then test that same sequence by text and
    // by bytes.
    std::ranges::sort(made);
    EXPECT_TRUE(std::ranges::is_sorted(made, {}, &UUID::text));
    EXPECT_TRUE(std::ranges::is_sorted(made, {}, &UUID::bytes));
}

}  // namespace
}  // namespace nolt
