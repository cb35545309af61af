// The body of a request: a sequence of parts, each either bytes held in memory or the first
// `length` bytes of a file, sent one after the other. A file part is read in small blocks while
// the request goes out, never whole, so a multipart upload of a large recording costs a few
// kilobytes of memory: the form's boundaries are memory parts around one file part.
//
// A plain value: one thread at a time, copies are independent. The files are opened only when
// the request is sent; a file shorter than its part's length fails the request then.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace nolt {

class HTTPBody {
public:
    struct FilePart {
        std::filesystem::path path;
        std::uint64_t length = 0;

        bool operator==(const FilePart&) const = default;
    };
    using Part = std::variant<std::string, FilePart>;

    // No parts: a body of length 0.
    HTTPBody() = default;
    static HTTPBody bytes(std::string bytes);
    static HTTPBody file(std::filesystem::path path, std::uint64_t length);

    HTTPBody& append(std::string bytes);
    HTTPBody& appendFile(std::filesystem::path path, std::uint64_t length);

    const std::vector<Part>& parts() const { return parts_; }
    // The sum of the parts' lengths: the request's Content-Length.
    std::uint64_t length() const { return length_; }
    bool empty() const { return length_ == 0; }

    bool operator==(const HTTPBody&) const = default;

private:
    std::vector<Part> parts_;
    std::uint64_t length_ = 0;
};

}  // namespace nolt
