// The text of a search field split into its parts: "tag:" terms, the last "folder:" term and
// the remaining words. Tokens are split at white space outside double quotation marks (a
// quotation mark toggles quoting and stays in its token; a token wrapped whole in quotation
// marks loses them). "tag:" and "folder:" are recognised in any letter case; their remainder
// loses wrapping quotation marks, is trimmed, and counts only when something is left.
// A plain value; parse is pure and never fails. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct IndexSearchQuery {
    std::string text;  // the words joined by single spaces
    std::vector<std::string> tags;
    std::optional<std::string> folder;

    static IndexSearchQuery parse(std::string_view field);

    bool operator==(const IndexSearchQuery&) const = default;
};

}  // namespace nolt
