// The paper of a PDF export, in PDF points: Letter (612 × 792) in the 17 regions that use it
// (the United States, Canada, Mexico, the Philippines, Chile, Colombia, Venezuela, Guatemala,
// Costa Rica, Panama, the Dominican Republic, El Salvador, Nicaragua, Honduras, Bolivia,
// Puerto Rico and Belize) and for a locale without a region, A4 (595.276 × 841.89) elsewhere.
// Plain value; any thread.
#pragma once

#include <string_view>

namespace nolt {

struct PDFPageSize {
    double width = 612;
    double height = 792;

    static PDFPageSize letter() { return {612, 792}; }
    static PDFPageSize a4() { return {595.276, 841.89}; }
    // `region` is the locale's upper-case region code, empty when it has none.
    static PDFPageSize preferred(std::string_view region);

    bool operator==(const PDFPageSize&) const = default;
};

}  // namespace nolt
