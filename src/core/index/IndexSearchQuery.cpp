/*
 * Cuts the field into views of the caller's string, then sorts each piece into tags, folder or
 * plain text; only the result holds copies, so `field` need only live through the call.
 */
#include "core/index/IndexSearchQuery.h"

#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

namespace nolt {

namespace {

std::string_view unwrapped(std::string_view token) {
    // The length test keeps a lone quotation mark from counting as both the opening and the
    // closing one.
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"') {
        return token.substr(1, token.size() - 2);
    }
    return token;
}

// The remainder after `prefix` when `token` starts with it in any ASCII letter case.
std::optional<std::string_view> remainderAfter(std::string_view token, std::string_view prefix) {
    if (token.size() < prefix.size()) {
        return std::nullopt;
    }
    // Only the token's letters are lowered, so `prefix` must be given in lower case.
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = token[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != prefix[i]) {
            return std::nullopt;
        }
    }
    // An empty remainder still means the prefix matched, which callers must tell apart from
    // nullopt.
    return Whitespace::trimmed(unwrapped(token.substr(prefix.size())));
}

std::vector<std::string_view> tokens(std::string_view field) {
    std::vector<std::string_view> tokens;
    bool quoted = false;
    std::size_t start = std::string_view::npos;
    for (const Utf8::Scalar scalar : Utf8::scalars(field)) {
        if (scalar.value == U'"') {
            quoted = !quoted;
        }
        if (!quoted && Whitespace::contains(Whitespace::Set::whiteSpace, scalar.value)) {
            if (start != std::string_view::npos) {
                tokens.push_back(field.substr(start, scalar.offset - start));
                start = std::string_view::npos;
            }
        } else if (start == std::string_view::npos) {
            start = scalar.offset;
        }
    }
    // Ends the last token, which after an unclosed quotation mark holds the rest of the field,
    // spaces included.
    if (start != std::string_view::npos) {
        tokens.push_back(field.substr(start));
    }
    return tokens;
}

}  // namespace

IndexSearchQuery IndexSearchQuery::parse(std::string_view field) {
    IndexSearchQuery query;
    for (const std::string_view token : tokens(field)) {
        // A token quoted whole, such as "tag:x", begins with the mark, so it matches neither
        // prefix and adds tag:x to the text.
        if (const std::optional<std::string_view> tag = remainderAfter(token, "tag:")) {
            if (!tag->empty()) {
                query.tags.emplace_back(*tag);
            }
        } else if (const std::optional<std::string_view> folder = remainderAfter(token, "folder:")) {
            // A bare folder: is dropped and leaves an earlier folder in place.
            if (!folder->empty()) {
                query.folder = std::string(*folder);
            }
        } else {
            if (!query.text.empty()) {
                query.text += ' ';
            }
            query.text += unwrapped(token);
        }
    }
    return query;
}

}  // namespace nolt
