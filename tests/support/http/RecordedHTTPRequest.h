// One request as the loopback server read it off the wire: the request line, every header
// field in order, and the whole body (de-chunked). A plain value.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nolt::test {

struct RecordedHTTPRequest {
    std::string method;
    // As sent: the path with its query.
    std::string target;
    std::string path;
    std::string query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first field of that name (ASCII case ignored); none when absent.
    std::optional<std::string> header(std::string_view name) const;
    // Every field's name and value joined as "name: value" lines, for checks that a text
    // appears nowhere in what was sent.
    std::string headerText() const;
};

}  // namespace nolt::test
