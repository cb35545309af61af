#include "platform/http/HTTPHeaders.h"

#include <algorithm>
#include <array>
#include <utility>

namespace nolt {

namespace {

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// RFC 9110 tchar.
bool isTokenCharacter(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

}  // namespace

bool equalsIgnoringASCIICase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowered(x) == lowered(y); });
}

std::string_view withoutOptionalWhitespace(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

void HTTPHeaders::add(std::string name, std::string value) {
    fields_.push_back(Field{std::move(name), std::move(value), false});
}

void HTTPHeaders::addSecret(std::string name, std::string value) {
    fields_.push_back(Field{std::move(name), std::move(value), true});
}

std::optional<std::string_view> HTTPHeaders::value(std::string_view name) const {
    for (const Field& field : fields_) {
        if (equalsIgnoringASCIICase(field.name, name)) return field.value;
    }
    return std::nullopt;
}

bool HTTPHeaders::hasSecret() const {
    return std::ranges::any_of(fields_, [](const Field& field) { return field.secret || isAlwaysSecret(field.name); });
}

bool HTTPHeaders::isSecret(std::string_view name) const {
    if (isAlwaysSecret(name)) return true;
    return std::ranges::any_of(
        fields_, [name](const Field& field) { return field.secret && equalsIgnoringASCIICase(field.name, name); });
}

bool HTTPHeaders::isAlwaysSecret(std::string_view name) {
    static constexpr std::array<std::string_view, 4> names{"authorization", "proxy-authorization", "cookie",
                                                           "set-cookie"};
    return std::ranges::any_of(names, [name](std::string_view known) { return equalsIgnoringASCIICase(known, name); });
}

bool HTTPHeaders::isValidField(std::string_view name, std::string_view value) {
    if (name.empty() || !std::ranges::all_of(name, isTokenCharacter)) return false;
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace nolt
