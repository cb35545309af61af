/*
 * Wraps an ICU collator set up once, in the constructor, with a strength and a digit rule. The two
 * factories differ in the digit rule alone, and the comparison turns ICU's three-way result into a
 * standard ordering. ICU reports errors through a status value, which goes to icutext::check after
 * creation, after configuration and after a comparison.
 */
#include "core/text/Collator.h"

#include "core/text/IcuText.h"

#include <unicode/coll.h>

namespace nolt {

namespace {

UColAttributeValue icuStrength(Collator::Strength strength) {
    switch (strength) {
        case Collator::Strength::primary: return UCOL_PRIMARY;
        case Collator::Strength::secondary: return UCOL_SECONDARY;
        case Collator::Strength::tertiary: return UCOL_TERTIARY;
    }
    // Reached only by a value outside the enumerators; it gives the same strength as the default
    // in Options.
    return UCOL_TERTIARY;
}

}  // namespace

Collator::Collator(std::string_view locale, Options options) {
    UErrorCode status = U_ZERO_ERROR;
    collator_ = CloningPointer<icu::Collator>(icu::Collator::createInstance(icutext::locale(locale), status));
    // Checked before collator_ is dereferenced, since a failed creation may leave it null.
    icutext::check(status, "Collator::createInstance");
    collator_->setAttribute(UCOL_STRENGTH, icuStrength(options.strength), status);
    collator_->setAttribute(UCOL_NUMERIC_COLLATION, options.numeric ? UCOL_ON : UCOL_OFF, status);
    // One check covers both calls: an ICU function given a failed status returns without acting,
    // so the first error is still there.
    icutext::check(status, "Collator::setAttribute");
}

Collator Collator::caseInsensitive(std::string_view locale) {
    return Collator(locale, Options{.strength = Strength::secondary, .numeric = false});
}

Collator Collator::fileBrowserOrder(std::string_view locale) {
    return Collator(locale, Options{.strength = Strength::secondary, .numeric = true});
}

// Defaulted here and not in the header, where icu::Collator is merely declared: cloning and
// deleting need the complete type.
Collator::Collator(const Collator&) = default;
Collator& Collator::operator=(const Collator&) = default;
Collator::Collator(Collator&&) noexcept = default;
Collator& Collator::operator=(Collator&&) noexcept = default;
Collator::~Collator() = default;

// The order is weak because equivalent texts may differ in their bytes: at secondary strength
// "Call" and "call" are equivalent, so neither sorts before the other.
std::weak_ordering Collator::compare(std::string_view a, std::string_view b) const {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = collator_->compareUTF8(icutext::piece(a), icutext::piece(b), status);
    icutext::check(status, "Collator::compareUTF8");
    if (result == UCOL_LESS) {
        return std::weak_ordering::less;
    }
    return result == UCOL_GREATER ? std::weak_ordering::greater : std::weak_ordering::equivalent;
}

}  // namespace nolt
