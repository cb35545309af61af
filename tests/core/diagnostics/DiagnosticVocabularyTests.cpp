/*
 * Checks how diagnostic values become JSON text and how they are grouped under named fields. Each
 * kind of value goes through its own DiagnosticValue factory, and rendered() gives the exact text
 * that is compared, quotes included. Unsuitable input is filtered, cut or replaced by a fixed word
 * instead of raising an error. The later tests build DiagnosticFields from such values and check
 * which value survives for a repeated field and in what order the fields are walked. The tests
 * share only the Sample enumeration and its texts, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

#include "core/diagnostics/DiagnosticCategory.h"
#include "core/diagnostics/DiagnosticField.h"
#include "core/diagnostics/DiagnosticFields.h"
#include "core/diagnostics/DiagnosticLevel.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/diagnostics/DiagnosticValue.h"

namespace nolt {
namespace {

// A closed enumeration stored as text, with texts that need quoting and cutting.
enum class Sample { quoted, long_, accented };
// DiagnosticValue::name finds this overload through the namespace of its argument, so it has to
// stay in the same namespace as Sample.
std::string_view storedText(Sample sample) {
    // Static because the returned view points into this string; a plain local would be destroyed
    // on return and leave the view dangling.
    static const std::string hundred(100, 'x');
    switch (sample) {
        case Sample::quoted: return "say \"hi\"\\now";
        case Sample::long_: return hundred;
        // A hex escape runs on for as long as hex digits follow. Here \x09 ends at the "o", so the
        // text holds a tab and then "ok".
        case Sample::accented: return "caf\xC3\xA9\x09ok\n";
    }
    // Reached only for a value outside the three enumerators; it gives an empty view.
    return {};
}

// Only literals make constant texts: pointers and strings do not convert.
static_assert(!std::is_constructible_v<ConstantText, const char*>);
// Checked while compiling, so a constructor that began to accept run-time text would stop this
// file from building.
static_assert(!std::is_constructible_v<ConstantText, std::string>);
static_assert(!std::is_constructible_v<ConstantText, std::string_view>);

TEST(DiagnosticVocabulary, CasesAreListedInOrderAndFoundByTheirText) {
    ASSERT_EQ(allDiagnosticCategories.size(), 8u);
    std::string categories;
    // Each text is followed by a space, which is why the expected string ends in one.
    for (DiagnosticCategory category : allDiagnosticCategories) categories.append(storedText(category)).push_back(' ');
    EXPECT_EQ(categories, "app capture transcription writing permissions updates storage calendar ");

    // A new field changes this count, and one inserted before index 24 also moves micSegments from
    // its place below.
    ASSERT_EQ(allDiagnosticFields.size(), 54u);
    EXPECT_EQ(storedText(allDiagnosticFields.front()), "version");
    EXPECT_EQ(storedText(allDiagnosticFields[24]), "micSegments");
    EXPECT_EQ(storedText(allDiagnosticFields.back()), "systemAudioOnlyPermission");
    // The round trip also proves the texts distinct: if two fields shared one, the lookup could
    // return only one of them and the other would fail here.
    for (DiagnosticField field : allDiagnosticFields) {
        EXPECT_EQ(diagnosticFieldFromText(storedText(field)), field);
    }

    EXPECT_EQ(diagnosticCategoryFromText("storage"), DiagnosticCategory::storage);
    EXPECT_EQ(diagnosticLevelFromText("warning"), DiagnosticLevel::warning);
    EXPECT_EQ(diagnosticFieldFromText("memoryGB"), DiagnosticField::memoryGB);
    // Lookups are exact.
    EXPECT_EQ(diagnosticCategoryFromText("App"), std::nullopt);
    EXPECT_EQ(diagnosticLevelFromText("fatal"), std::nullopt);
    EXPECT_EQ(diagnosticFieldFromText("memorygb"), std::nullopt);
    EXPECT_EQ(diagnosticFieldFromText("title"), std::nullopt);
}

TEST(DiagnosticVocabulary, NumbersRoundHalfAwayFromZeroAndWholeValuesHaveNoPoint) {
    struct Case {
        double value;
        const char* number;   // 3 decimals
        const char* seconds;  // 1 decimal
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 0.0625 and 12.25 are exact in binary, so they are true ties: 62.5 thousandths become 63 and
    // 122.5 tenths become 123, where rounding half to even would give 62 and 122. A carry may
    // reach the whole part, as 59.96 is 599.6 tenths, rounded to 600 and written "60". A negative
    // value that rounds to zero loses its sign. JSON has no notation for NaN or the infinities, so
    // they become null.
    const Case cases[] = {
        {0.0004, "0", "0"},
        {2.5, "2.5", "2.5"},
        {3.0, "3", "3"},
        {-0.0001, "0", "0"},
        {-0.0, "0", "0"},
        {0.0625, "0.063", "0.1"},
        {12.25, "12.25", "12.3"},
        {59.96, "59.96", "60"},
        {1.04, "1.04", "1"},
        {-2.5, "-2.5", "-2.5"},
        {-12.25, "-12.25", "-12.3"},
        {0.125, "0.125", "0.1"},
        {1234567.0005, "1234567.001", "1234567"},
        {nan, "null", "null"},
        {inf, "null", "null"},
        {-inf, "null", "null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DiagnosticValue::number(c.value).rendered(), c.number) << c.value;
        EXPECT_EQ(DiagnosticValue::seconds(c.value).rendered(), c.seconds) << c.value;
    }
    // Far beyond the integer range the text is still a JSON number that reads back.
    EXPECT_EQ(std::stod(DiagnosticValue::number(1e300).rendered()), 1e300);
}

TEST(DiagnosticVocabulary, IntegersBytesAndBooleansAreUnquoted) {
    EXPECT_EQ(DiagnosticValue::integer(0).rendered(), "0");
    EXPECT_EQ(DiagnosticValue::integer(-42).rendered(), "-42");
    // The magnitude of this value does not fit in a signed 64-bit integer, so rendering by
    // negating first would overflow.
    EXPECT_EQ(DiagnosticValue::integer(std::numeric_limits<std::int64_t>::min()).rendered(), "-9223372036854775808");
    // The count is too large for 32 bits and is written in full, with no unit or grouping.
    EXPECT_EQ(DiagnosticValue::bytes(2'000'000'000'000).rendered(), "2000000000000");
    EXPECT_EQ(DiagnosticValue::boolean(true).rendered(), "true");
    EXPECT_EQ(DiagnosticValue::boolean(false).rendered(), "false");
}

TEST(DiagnosticVocabulary, TokensKeepOnlySafeCharactersOfTheirFirst64) {
    EXPECT_EQ(DiagnosticValue::token("Built-in mic (USB) v1.2_a").rendered(), "\"Built-in mic (USB) v1.2_a\"");
    EXPECT_EQ(DiagnosticValue::token("caf\xC3\xA9/x").rendered(), "\"cafx\"");
    // A decomposed accent makes "e" plus the mark one character, which is dropped whole.
    EXPECT_EQ(DiagnosticValue::token("cafe\xCC\x81!x").rendered(), "\"cafx\"");
    // Quotes, backslashes and control characters are removed here, not escaped as name() does.
    EXPECT_EQ(DiagnosticValue::token("a\"b\\c\nd\te").rendered(), "\"abcde\"");
    EXPECT_EQ(DiagnosticValue::token("").rendered(), "\"\"");
    // 70 characters: the filter runs on the first 64 only.
    EXPECT_EQ(DiagnosticValue::token("0123456789012345678901234567890123456789012345678901234567/!!!!!!!!").rendered(),
              "\"0123456789012345678901234567890123456789012345678901234567\"");
}

TEST(DiagnosticVocabulary, NamesAreQuotedStoredTextsCutTo64Characters) {
    // The stored text has a backslash followed by the letter n, not a line feed, so only the
    // backslash is doubled.
    EXPECT_EQ(DiagnosticValue::name(Sample::quoted).rendered(), "\"say \\\"hi\\\"\\\\now\"");
    // The limit counts the text without its quotes: 100 characters are cut to 64, and the rendered
    // form is 66 long.
    EXPECT_EQ(DiagnosticValue::name(Sample::long_).rendered(), "\"" + std::string(64, 'x') + "\"");
    // Non-ASCII passes unchanged; control characters become \u escapes with lower-case digits.
    EXPECT_EQ(DiagnosticValue::name(Sample::accented).rendered(), "\"caf\xC3\xA9\\u0009ok\\u000a\"");
    EXPECT_EQ(DiagnosticValue::name(DiagnosticCategory::transcription).rendered(), "\"transcription\"");
}

TEST(DiagnosticVocabulary, VersionsPassOnlyInTheirShape) {
    struct Case {
        std::string text;
        const char* rendered;
    };
    // The accepted shape is groups of digits joined by single dots, optionally followed by one
    // space and a non-empty build in parentheses, which may hold letters as in 25B78. Anything
    // else is replaced whole by "invalid", even when only a trailing line feed is wrong. The last
    // two rows sit on either side of the length limit.
    const Case cases[] = {
        {"1.4.2", "\"1.4.2\""},
        {"1.4.2 (311)", "\"1.4.2 (311)\""},
        {"26.1 (25B78)", "\"26.1 (25B78)\""},
        {"10.0", "\"10.0\""},
        {"7", "\"7\""},
        {"v1.2", "\"invalid\""},
        {"1.2-beta", "\"invalid\""},
        {"1.", "\"invalid\""},
        {"", "\"invalid\""},
        {"1.2 ()", "\"invalid\""},
        {"1.2 (3", "\"invalid\""},
        {"1.2  (3)", "\"invalid\""},
        {"1.2 (3)x", "\"invalid\""},
        {"1.2\n", "\"invalid\""},
        {"1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16.1", "\"1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16.1\""},  // 40
        {"1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16.17", "\"invalid\""},                                  // 41
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DiagnosticValue::version(c.text).rendered(), c.rendered) << c.text;
    }
}

TEST(DiagnosticVocabulary, ErrorFieldsCarryTheCategoryNameAndTheCode) {
    // An std::errc value belongs to the generic category, so the expected domain is "generic" and
    // the code is the platform's own ENOSPC.
    const DiagnosticFields fields = DiagnosticLog::errorFields(std::make_error_code(std::errc::no_space_on_device));
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields.find(DiagnosticField::errorDomain)->rendered(), "\"generic\"");
    EXPECT_EQ(fields.find(DiagnosticField::errorCode)->rendered(), std::to_string(ENOSPC));

    // Domains outside [A-Za-z0-9_.]{1,80} become "other".
    struct NamedCategory : std::error_category {
        // The category owns its name because name() hands out a pointer into this string.
        std::string text;
        explicit NamedCategory(std::string name) : text(std::move(name)) {}
        const char* name() const noexcept override { return text.c_str(); }
        // Pure virtual in the base class, so it must be defined; the expectations use only the
        // name and the code.
        std::string message(int) const override { return {}; }
    };
    struct Case {
        std::string domain;
        std::string rendered;
    };
    // A domain that is too long is replaced, not cut: 80 letters pass and 81 give "other".
    const Case cases[] = {
        {"NSCocoaErrorDomain", "\"NSCocoaErrorDomain\""},
        {"app.nolt_capture.2", "\"app.nolt_capture.2\""},
        {"with space", "\"other\""},
        {"", "\"other\""},
        {std::string(80, 'a'), "\"" + std::string(80, 'a') + "\""},
        {std::string(81, 'a'), "\"other\""},
        {"caf\xC3\xA9", "\"other\""},
    };
    for (const Case& c : cases) {
        // An error_code refers to its category without owning it, so the category is a named local
        // that outlives the call below.
        NamedCategory category(c.domain);
        const DiagnosticFields named = DiagnosticLog::errorFields(std::error_code(-7, category));
        EXPECT_EQ(named.find(DiagnosticField::errorDomain)->rendered(), c.rendered) << c.domain;
        // The code is kept as given, sign included, even when the domain was replaced.
        EXPECT_EQ(named.find(DiagnosticField::errorCode)->rendered(), "-7");
    }
}

TEST(DiagnosticVocabulary, FieldsKeepOneValueEachInByteOrderOfTheirNames) {
    // micSegments is given twice, and the later value, 5, replaces 2.
    DiagnosticFields fields{
        {DiagnosticField::systemSegments, DiagnosticValue::integer(1)},
        {DiagnosticField::micSegments, DiagnosticValue::integer(2)},
        {DiagnosticField::systemAudioOnlyPermission, DiagnosticValue::boolean(true)},
        {DiagnosticField::micBuffers, DiagnosticValue::integer(3)},
        {DiagnosticField::systemBuffers, DiagnosticValue::integer(4)},
        {DiagnosticField::micPermission, DiagnosticValue::token("granted")},
        {DiagnosticField::micSegments, DiagnosticValue::integer(5)},
    };
    // On a clash the merged-in value wins, so micBuffers goes from 3 to 6, while count is new and
    // is added.
    fields.merge(DiagnosticFields{{DiagnosticField::micBuffers, DiagnosticValue::integer(6)},
                                  {DiagnosticField::count, DiagnosticValue::integer(7)}});
    std::string order;
    for (const auto& [field, value] : fields)
        order.append(storedText(field)).append("=").append(value.rendered()).append(" ");
    // The order follows the texts, not the enumeration: systemAudioOnlyPermission is the last
    // field listed in allDiagnosticFields, yet it comes before systemBuffers because "A" sorts
    // before "B".
    EXPECT_EQ(order,
              "count=7 micBuffers=6 micPermission=\"granted\" micSegments=5 systemAudioOnlyPermission=true "
              "systemBuffers=4 systemSegments=1 ");
    // A field that was not set is reported as a null pointer, so callers must test the result
    // before using it.
    EXPECT_EQ(fields.find(DiagnosticField::version), nullptr);

    // Equal fields compare equal whatever order they were given in.
    EXPECT_EQ((DiagnosticFields{{DiagnosticField::os, DiagnosticValue::version("14.1")},
                                {DiagnosticField::arch, DiagnosticValue::token("arm64")}}),
              (DiagnosticFields{{DiagnosticField::arch, DiagnosticValue::token("arm64")},
                                {DiagnosticField::os, DiagnosticValue::version("14.1")}}));
}

}  // namespace
}  // namespace nolt
