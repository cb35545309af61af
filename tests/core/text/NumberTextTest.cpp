/*
 * Checks that numbers are written and parsed as in the C locale, whatever LC_NUMERIC the process
 * has. Fixed-digit output is compared with snprintf, the shortest form is read back through
 * strtod, and parsing is held against a table of accepted and refused texts. The last test then
 * switches the process to a decimal comma and repeats a few of these calls.
 */
#include "core/text/NumberText.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace nolt {
namespace {

// The result follows the current LC_NUMERIC, so it serves as a reference only while that is "C".
// The buffer holds any finite double at the few digits used here, as the largest has 309 digits
// before the point.
std::string cPrintf(double value, int digits) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
    return buffer;
}

TEST(NumberText, FixedWritesWhatCPrintfWritesInTheCLocale) {
    // Several values are ties or near-ties. The double for 2.675 lies slightly below it and gives
    // 2.67 at two digits, whereas 2.5 is an exact tie and rounds to the even 2.
    const std::vector<double> values = {0,     -0.0, 0.25,  0.35,  2.5,  3.5,  12.96, 12.25,
                                        59.96, 0.05, 1.005, 2.675, 1e15, 1e-7, -1.5,  123456789.123456789,
                                        0.0625};
    for (const double value : values) {
        for (const int digits : {0, 1, 2, 3}) {
            EXPECT_EQ(NumberText::fixed(value, digits), cPrintf(value, digits)) << value << " " << digits;
        }
    }
    EXPECT_EQ(NumberText::fixed(12.96, 1), "13.0");
    EXPECT_EQ(NumberText::fixed(-0.0, 0), "-0");
    EXPECT_EQ(NumberText::fixed(std::numeric_limits<double>::infinity(), 1), "inf");
}

TEST(NumberText, ShortestWithFractionIsPlainAndRoundTrips) {
    const std::vector<std::pair<double, std::string>> cases = {
        {700000000, "700000000.0"},         {12, "12.0"},   {0.1, "0.1"}, {1e-7, "0.0000001"},
        {1e21, "1000000000000000000000.0"}, {-2.5, "-2.5"}, {0, "0.0"},   {795398400.123, "795398400.123"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(NumberText::shortestWithFraction(value), text);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    }
    // The smallest subnormal is written as "0.", then 323 zeros and a 5, which makes 326
    // characters without an exponent.
    EXPECT_EQ(NumberText::shortestWithFraction(std::numeric_limits<double>::denorm_min()).size(), 326u);
}

TEST(NumberText, ParsesLikeStrtodOfTheWholeText) {
    // The whole text must be the number, so leading blanks, which strtod itself would skip, are
    // refused, as is a trailing NUL. Overflow and underflow to zero give no value, but a subnormal
    // does. The hexadecimal "0x1p3" is 1 times 2 to the power 3.
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"5", 5},
        {"12.5", 12.5},
        {"-1.5e3", -1500},
        {"+2", 2},
        {".5", 0.5},
        {"0x1p3", 8},
        {"inf", std::numeric_limits<double>::infinity()},
        {"-Infinity", -std::numeric_limits<double>::infinity()},
        {"4e-320", 4e-320},  // subnormal, still in range
        {" 5", std::nullopt},
        {"\t5", std::nullopt},
        {"5 ", std::nullopt},
        {"5s", std::nullopt},
        {"1,5", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1e999", std::nullopt},
        {"-1e999", std::nullopt},
        {"1e-400", std::nullopt},
        {std::string("5\0", 2), std::nullopt},
        {"\u0665", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(NumberText::parseCDouble(text), value) << text;
    }
    // NaN is kept out of the table because it compares unequal to itself.
    const auto nan = NumberText::parseCDouble("nan");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
}

// A GUI toolkit may switch LC_NUMERIC to a locale with a decimal comma; texts must not change.
TEST(NumberText, IgnoresTheProcessNumericLocale) {
    const test::TemporaryDirectory locales;
    const std::string command = "localedef -i de_DE -f UTF-8 " + (locales / "de_DE.UTF-8").string() + " 2>/dev/null";
    // Skipping happens before the environment or the locale is touched, so nothing has to be
    // undone.
    if (std::system(command.c_str()) != 0) {
        GTEST_SKIP() << "localedef cannot build de_DE here";
    }
    // glibc looks for locales in LOCPATH when setlocale runs, so this has to come first.
    setenv("LOCPATH", locales.path().c_str(), 1);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    // Proves that the comma locale is really active; without it the checks below could pass under
    // the C locale.
    EXPECT_EQ(cPrintf(12.5, 1), "12,5");  // the hazard itself
    EXPECT_EQ(NumberText::fixed(12.5, 1), "12.5");
    EXPECT_EQ(NumberText::shortestWithFraction(12.5), "12.5");
    EXPECT_EQ(NumberText::parseCDouble("12.5"), 12.5);
    EXPECT_EQ(NumberText::parseCDouble("12,5"), std::nullopt);
    // The locale belongs to the whole process, so later tests, among them those that use cPrintf,
    // need the decimal point back.
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
}

}  // namespace
}  // namespace nolt
