/*
 * Spells counts from 0 to 99 in English, leaves others as digits, and picks "a" or "an" by how the
 * count is spoken.
 */
#include "core/text/NumberWords.h"

#include <array>
#include <string_view>

namespace nolt::NumberWords {

namespace {

constexpr std::array<std::string_view, 20> kUnits{
    "zero", "one",    "two",    "three",    "four",     "five",    "six",     "seven",     "eight",    "nine",
    "ten",  "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
// The first two entries stay empty because counts below 20 come from the units table.
constexpr std::array<std::string_view, 10> kTens{"",      "",      "twenty",  "thirty", "forty",
                                                 "fifty", "sixty", "seventy", "eighty", "ninety"};

// Whether the spoken count starts with a vowel sound: eight, eleven and eighteen, also as the
// first group of a count in digits ("eight hundred", "eleven thousand").
bool startsWithVowelSound(int count) {
    if (count < 0) return false;
    // Testing for 'e' is enough: "one" is the only other spelled count starting with a vowel
    // letter, and it is spoken with a consonant.
    if (count < 100) return words(count).front() == 'e';
    const std::string digits = std::to_string(count);
    // The leading group holds the one to three digits spoken first. 11000 has five digits, so its
    // group is "11" and takes "an"; 110 is a single group "110" and takes "a".
    const std::size_t group = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    const std::string_view leading = std::string_view(digits).substr(0, group);
    return leading.front() == '8' || leading == "11" || leading == "18";
}

}  // namespace

std::string words(int count) {
    if (count < 0 || count > 99) return std::to_string(count);
    if (count < 20) return std::string(kUnits[static_cast<std::size_t>(count)]);
    std::string text(kTens[static_cast<std::size_t>(count / 10)]);
    if (count % 10 != 0) text.append("-").append(kUnits[static_cast<std::size_t>(count % 10)]);
    return text;
}

std::string withArticle(int count, bool startsSentence) {
    std::string article = startsWithVowelSound(count) ? "an " : "a ";
    // Only the first letter changes, so "an " becomes "An " and "a " becomes "A ".
    if (startsSentence) article.front() = 'A';
    return article + words(count);
}

}  // namespace nolt::NumberWords
