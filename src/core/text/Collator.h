// Locale-aware ordering and comparison of texts with ICU's collation for one locale.
//
//   caseInsensitive(locale)   secondary strength: letter case ignored, accents count
//                             ("localized case-insensitive comparison");
//   fileBrowserOrder(locale)  the same, with runs of digits compared by numeric value
//                             ("folder 9" before "Folder 10"), as file browsers sort names.
//
// Building a collator loads locale data, so callers keep one for a whole sort or list. A
// Collator is not safe for concurrent use: each thread uses its own copy (copying clones the
// ICU collator cheaply). Input is UTF-8; ill-formed sequences compare as U+FFFD.
#pragma once

#include <unicode/uversion.h>

#include "core/text/CloningPointer.h"

#include <compare>
#include <string_view>

U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

namespace nolt {

class Collator {
public:
    enum class Strength { primary, secondary, tertiary };

    struct Options {
        // primary ignores case and accents, secondary ignores case, tertiary ignores neither.
        Strength strength = Strength::tertiary;
        // Compare runs of decimal digits by their numeric value.
        bool numeric = false;
    };

    // A collator for `locale` (ICU or POSIX identifier; an unknown one falls back to the root
    // collation).
    Collator(std::string_view locale, Options options);

    static Collator caseInsensitive(std::string_view locale);
    static Collator fileBrowserOrder(std::string_view locale);

    Collator(const Collator& other);
    Collator& operator=(const Collator& other);
    // A moved-from Collator may only be assigned to or destroyed.
    Collator(Collator&&) noexcept;
    Collator& operator=(Collator&&) noexcept;
    ~Collator();

    std::weak_ordering compare(std::string_view a, std::string_view b) const;
    bool equal(std::string_view a, std::string_view b) const { return compare(a, b) == 0; }

    // Strict "less than", so a Collator can be handed to std::stable_sort.
    bool operator()(std::string_view a, std::string_view b) const { return compare(a, b) < 0; }

private:
    CloningPointer<icu::Collator> collator_;
};

}  // namespace nolt
