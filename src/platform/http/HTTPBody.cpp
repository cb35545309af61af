/*
 * Builds a body part by part: both factories start from an empty body and go through the append
 * functions, which keep length_ equal to the sum of the parts.
 */
#include "platform/http/HTTPBody.h"

#include <utility>

namespace nolt {

HTTPBody HTTPBody::bytes(std::string bytes) {
    HTTPBody body;
    body.append(std::move(bytes));
    return body;
}

HTTPBody HTTPBody::file(std::filesystem::path path, std::uint64_t length) {
    HTTPBody body;
    body.appendFile(std::move(path), length);
    return body;
}

HTTPBody& HTTPBody::append(std::string bytes) {
    // Counted before the move, which leaves the size of `bytes` unspecified.
    length_ += bytes.size();
    parts_.emplace_back(std::move(bytes));
    return *this;
}

HTTPBody& HTTPBody::appendFile(std::filesystem::path path, std::uint64_t length) {
    length_ += length;
    parts_.emplace_back(FilePart{std::move(path), length});
    return *this;
}

}  // namespace nolt
