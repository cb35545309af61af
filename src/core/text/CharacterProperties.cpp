/*
 * Answers questions about single code points from ICU's data in two ways: general categories are
 * tested as bits in a mask, and other properties are looked up by name. The splitter at the end
 * walks a text's scalars with the alphanumeric test and cuts out the runs between the others.
 * Nothing is stored between calls.
 */
#include "core/text/CharacterProperties.h"

#include "core/text/Utf8.h"

#include <unicode/uchar.h>

namespace nolt::CharacterProperties {

namespace {

// U_GET_GC_MASK gives one bit, that of the scalar's single category, so a mask joined with | asks
// whether the category is one of several.
bool inCategories(char32_t scalar, uint32_t mask) { return (U_GET_GC_MASK(static_cast<UChar32>(scalar)) & mask) != 0; }

}  // namespace

bool isLetter(char32_t scalar) { return inCategories(scalar, U_GC_L_MASK); }

bool isMark(char32_t scalar) { return inCategories(scalar, U_GC_M_MASK); }

bool isNonspacingMark(char32_t scalar) { return inCategories(scalar, U_GC_MN_MASK); }

bool isNumber(char32_t scalar) { return inCategories(scalar, U_GC_N_MASK); }

bool isDecimalDigit(char32_t scalar) { return inCategories(scalar, U_GC_ND_MASK); }

bool isNumeric(char32_t scalar) {
    // The numeric type is independent of the category, so this can be true where isNumber is
    // false.
    return u_getIntPropertyValue(static_cast<UChar32>(scalar), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

// Marks are included so that a letter followed by a combining accent does not break a run in
// alphanumericRuns.
bool isAlphanumeric(char32_t scalar) { return inCategories(scalar, U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK); }

bool isAlphabetic(char32_t scalar) { return u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_ALPHABETIC); }

bool isUppercase(char32_t scalar) { return u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_UPPERCASE); }

bool isLowercase(char32_t scalar) { return u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_LOWERCASE); }

bool isCased(char32_t scalar) { return u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_CASED); }

bool isPunctuation(char32_t scalar) { return inCategories(scalar, U_GC_P_MASK); }

bool isControlOrFormat(char32_t scalar) { return inCategories(scalar, U_GC_CC_MASK | U_GC_CF_MASK); }

// The views point into the caller's text, which must outlive them. For "ab-c" the hyphen at offset
// 2 closes "ab", and "c", opened at 3, is added after the loop.
std::vector<std::string_view> alphanumericRuns(std::string_view text) {
    std::vector<std::string_view> runs;
    std::size_t begin = 0;
    bool inRun = false;
    for (const Utf8::Scalar s : Utf8::scalars(text)) {
        const bool alphanumeric = isAlphanumeric(s.value);
        if (alphanumeric && !inRun) {
            begin = s.offset;
        } else if (!alphanumeric && inRun) {
            runs.push_back(text.substr(begin, s.offset - begin));
        }
        // Updated after both tests, which need the state of the scalar before.
        inRun = alphanumeric;
    }
    // A run that reaches the end has no following scalar to close it.
    if (inRun) {
        runs.push_back(text.substr(begin));
    }
    return runs;
}

}  // namespace nolt::CharacterProperties
