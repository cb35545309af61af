// The syntax of the library's search field: free words, quoted phrases, "tag:" filters and a
// "folder:" filter. parse() turns the typed text into the words to search for, the tags to
// require and the folder to search in; tags and folder are kept as typed, for the callers to
// match with the tag and folder-name rules.
//
// Characters are user-perceived characters. A plain double quote (U+0022; typographic quotes are
// ordinary characters) switches quoting on and off and stays in its token; white space (any
// Unicode white space, line breaks included) ends a token only outside quotes. A token of more
// than one character that starts and ends with a quote then loses the two. A token whose first
// characters, lower-cased, are "tag:" or "folder:" is a filter: its value is the rest, without
// one enclosing pair of quotes, trimmed of spaces and tabs; a filter with an empty value is
// dropped. The last folder wins; tags keep their order and repeats.
//
// A plain value; parse() is a pure function: any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct SearchQuery {
    // The remaining words and phrases joined with single spaces.
    std::string text;
    std::vector<std::string> tags;
    std::optional<std::string> folder;

    static SearchQuery parse(std::string_view typed);

    bool hasFilters() const { return !tags.empty() || folder.has_value(); }
    bool isEmpty() const { return text.empty() && tags.empty() && !folder.has_value(); }

    bool operator==(const SearchQuery&) const = default;
};

}  // namespace nolt
