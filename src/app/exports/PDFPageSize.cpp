/*
 * Picks the paper by an exact, case-sensitive match: "US" or an empty region gives Letter, while
 * "DE", "us" or an unknown code gives A4.
 */
#include "app/exports/PDFPageSize.h"

#include <algorithm>
#include <array>

namespace nolt {

PDFPageSize PDFPageSize::preferred(std::string_view region) {
    static constexpr std::array<std::string_view, 17> letterRegions{
        "US", "CA", "MX", "PH", "CL", "CO", "VE", "GT", "CR", "PA", "DO", "SV", "NI", "HN", "BO", "PR", "BZ"};
    if (region.empty() || std::find(letterRegions.begin(), letterRegions.end(), region) != letterRegions.end()) {
        return letter();
    }
    return a4();
}

}  // namespace nolt
