// The header fields of a request or a response, in the order they were added or received. Names
// compare without regard to ASCII case, as HTTP says. A field added with addSecret() carries a
// credential (an API key, a token): the transport never writes its value into a trace, and it
// does not follow a redirect with it (see HTTPTransport). "Authorization", "Proxy-Authorization"
// and "Cookie" are treated as secret however they were added.
//
// A plain value: one thread at a time, copies are independent.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

class HTTPHeaders {
public:
    struct Field {
        std::string name;
        std::string value;
        bool secret = false;

        bool operator==(const Field&) const = default;
    };

    void add(std::string name, std::string value);
    void addSecret(std::string name, std::string value);

    // The value of the first field of that name; none when there is none.
    std::optional<std::string_view> value(std::string_view name) const;
    bool contains(std::string_view name) const { return value(name).has_value(); }

    const std::vector<Field>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }
    bool hasSecret() const;

    // Whether a field of this name carries a credential: marked secret here, or one of the names
    // that always do.
    bool isSecret(std::string_view name) const;
    static bool isAlwaysSecret(std::string_view name);

    // Whether `name` is an HTTP token and `value` holds no line break or NUL, so that the field
    // cannot split into a second one on the wire.
    static bool isValidField(std::string_view name, std::string_view value);

    bool operator==(const HTTPHeaders&) const = default;

private:
    std::vector<Field> fields_;
};

// ASCII case-insensitive equality, as header names and methods compare.
bool equalsIgnoringASCIICase(std::string_view a, std::string_view b);

// `text` without HTTP's optional white space (spaces and tabs) at either end.
std::string_view withoutOptionalWhitespace(std::string_view text);

}  // namespace nolt
