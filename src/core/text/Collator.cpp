#include "core/text/Collator.h"

#include "core/text/IcuText.h"

#include <unicode/coll.h>

#include <algorithm>
#include <string>

namespace nolt {

namespace {

UColAttributeValue icuStrength(Collator::Strength strength) {
    switch (strength) {
    case Collator::Strength::primary:
        return UCOL_PRIMARY;
    case Collator::Strength::secondary:
        return UCOL_SECONDARY;
    case Collator::Strength::tertiary:
        return UCOL_TERTIARY;
    }
    return UCOL_TERTIARY;
}

}  // namespace

Collator::Collator(std::string_view locale, Options options) {
    std::string identifier(locale);
    std::replace(identifier.begin(), identifier.end(), '-', '_');
    UErrorCode status = U_ZERO_ERROR;
    collator_.reset(icu::Collator::createInstance(icu::Locale(identifier.c_str()), status));
    icutext::check(status, "Collator::createInstance");
    collator_->setAttribute(UCOL_STRENGTH, icuStrength(options.strength), status);
    collator_->setAttribute(UCOL_NUMERIC_COLLATION, options.numeric ? UCOL_ON : UCOL_OFF, status);
    icutext::check(status, "Collator::setAttribute");
}

Collator Collator::caseInsensitive(std::string_view locale) {
    return Collator(locale, Options{.strength = Strength::secondary, .numeric = false});
}

Collator Collator::fileBrowserOrder(std::string_view locale) {
    return Collator(locale, Options{.strength = Strength::secondary, .numeric = true});
}

Collator::Collator(const Collator& other) : collator_(other.collator_->clone()) {
    if (!collator_) {
        icutext::fail("Collator::clone", U_MEMORY_ALLOCATION_ERROR);
    }
}

Collator& Collator::operator=(const Collator& other) {
    if (this != &other) {
        *this = Collator(other);
    }
    return *this;
}

Collator::Collator(Collator&&) noexcept = default;
Collator& Collator::operator=(Collator&&) noexcept = default;
Collator::~Collator() = default;

std::weak_ordering Collator::compare(std::string_view a, std::string_view b) const {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        collator_->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                               icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    icutext::check(status, "Collator::compareUTF8");
    if (result == UCOL_LESS) {
        return std::weak_ordering::less;
    }
    return result == UCOL_GREATER ? std::weak_ordering::greater : std::weak_ordering::equivalent;
}

}  // namespace nolt
