/*
 * Parses the search field in stages. tokens() cuts the text at unquoted white space with the
 * quotes still in place, then strips enclosing quotes; parse() tests each token with prefixed()
 * and files it as a tag, the folder or free text. Lengths are counted in user-perceived
 * characters, while cuts are made in bytes.
 */
#include "core/storage/SearchQuery.h"

#include "core/text/CaseMapping.h"
#include "core/text/Graphemes.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

namespace nolt {

namespace {

constexpr std::string_view kQuote = "\"";

bool isWhiteSpace(std::string_view character) {
    const std::optional<char32_t> first = Utf8::firstScalar(character);
    return first && Whitespace::contains(Whitespace::Set::whiteSpace, *first);
}

// A text of more than one character that starts and ends with a quote, without the two.
std::string_view unquoted(std::string_view text) {
    const std::vector<std::string_view> characters = Graphemes::characters(text);
    // A lone quote is both first and last character; without the size check it would be stripped
    // to nothing instead of staying a search word.
    if (characters.size() < 2 || characters.front() != kQuote || characters.back() != kQuote) {
        return text;
    }
    // Counting bytes is right here because both end characters equal the one-byte quote.
    return text.substr(1, text.size() - 2);
}

// The tokens of the typed text: split at white space outside quotes, enclosing quotes removed,
// empty tokens dropped.
std::vector<std::string> tokens(std::string_view text) {
    std::vector<std::string> found;
    std::string current;
    bool quoting = false;
    const auto end = [&] {
        if (!current.empty()) {
            found.push_back(std::move(current));
            // A moved-from string has unspecified contents, so it is cleared before the next
            // token.
            current.clear();
        }
    };
    for (const std::string_view character : Graphemes::characters(text)) {
        if (character == kQuote) {
            quoting = !quoting;
            // The quote is kept so that tag:"big plan" stays one token whose value prefixed() can
            // unquote later.
            current += character;
        } else if (!quoting && isWhiteSpace(character)) {
            end();
        } else {
            current += character;
        }
    }
    // The last token has no white space after it to end it. An unclosed quote runs to here as
    // well: "a b without its closing quote becomes one token that keeps the opening one.
    end();
    std::vector<std::string> kept;
    for (const std::string& token : found) {
        if (std::string_view inner = unquoted(token); !inner.empty()) {
            kept.emplace_back(inner);
        }
    }
    return kept;
}

// The value of a token that carries the lower-case `prefix`, or nothing.
std::optional<std::string> prefixed(std::string_view token, std::string_view prefix) {
    const std::size_t length = Graphemes::count(prefix);
    const std::string_view head = Graphemes::prefix(token, length);
    if (Graphemes::count(head) < length || CaseMapping::lowercased(head) != prefix) {
        return std::nullopt;
    }
    // The cut uses the head's own byte length, since lower-casing may change how many bytes a
    // character takes. Trimming comes after unquoting, so spaces just inside the quotes go too.
    const std::string_view rest = unquoted(token.substr(head.size()));
    return std::string(Whitespace::trimmed(rest, Whitespace::Set::horizontal));
}

}  // namespace

SearchQuery SearchQuery::parse(std::string_view typed) {
    SearchQuery query;
    for (const std::string& token : tokens(typed)) {
        // Tokens arrive already unquoted, so "tag:big plan" quoted as a whole is also a filter. A
        // bare tag: yields an empty text rather than nothing, which keeps it out of the free text.
        if (std::optional<std::string> tag = prefixed(token, "tag:")) {
            if (!tag->empty()) {
                query.tags.push_back(std::move(*tag));
            }
        } else if (std::optional<std::string> folder = prefixed(token, "folder:")) {
            if (!folder->empty()) {
                query.folder = std::move(*folder);
            }
        } else {
            if (!query.text.empty()) {
                query.text += ' ';
            }
            query.text += token;
        }
    }
    return query;
}

}  // namespace nolt
