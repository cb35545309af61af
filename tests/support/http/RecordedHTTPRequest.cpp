/*
 * Searches the recorded header fields in the order they arrived, and flattens them to text.
 */
#include "support/http/RecordedHTTPRequest.h"

#include <algorithm>

namespace nolt::test {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    // Sizes are compared first because this form of std::equal would otherwise read past the end
    // of a shorter `b`.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Adding 32 maps 'A' (65) to 'a' (97), independent of the locale.
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

}  // namespace

std::optional<std::string> RecordedHTTPRequest::header(std::string_view name) const {
    for (const auto& [fieldName, value] : headers) {
        if (sameName(fieldName, name)) return value;
    }
    return std::nullopt;
}

std::string RecordedHTTPRequest::headerText() const {
    std::string text;
    for (const auto& [name, value] : headers) text += name + ": " + value + "\n";
    return text;
}

}  // namespace nolt::test
