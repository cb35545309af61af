// A file panel's name filter as the app writes it, "PDF document (*.pdf)" or "*.md": the name a
// panel shows and its glob patterns. It also settles the name a save panel answers under the
// filter the person chose, as GTK's and KDE's panels do: a name typed without one of the
// filter's extensions gets the first of them ("Budget" saved as "PDF document (*.pdf)" is
// "Budget.pdf"), a name that ends in one of them (in any case) stays, and so does every name
// under a filter without a plain extension ("All files (*)"). The app's own panel and the
// desktop portal's answers both go through savedPath(). Plain value; any thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct NameFilter {
    std::string name;
    std::vector<std::string> patterns;

    // "Audio (*.m4a *.wav)" is named "Audio" with two patterns; a text without a parenthesised
    // list ("*.md") is its own name and its one pattern list.
    static NameFilter parse(std::string_view text);

    // The extensions of the patterns that are "*." and a plain extension ("pdf", "tar.gz"), in order.
    std::vector<std::string> extensions() const;
    // The path a save panel answers for `typed` under this filter.
    std::filesystem::path savedPath(const std::filesystem::path& typed) const;

    bool operator==(const NameFilter&) const = default;
};

}  // namespace nolt
