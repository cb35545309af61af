/*
 * Streams a body through a cursor made of a part index and an offset within that part. open() must
 * succeed before the first read(), since it fills the file slots and sets the cursor to the start.
 * Each read() goes on where the last one stopped and may span several parts.
 */
#include "platform/http/HTTPBodyReader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <variant>

namespace nolt {

namespace {

HTTPError fileFailure(FileError error) {
    HTTPError failure = HTTPError::of(HTTPError::Kind::fileFailed);
    failure.file = std::move(error);
    return failure;
}

std::uint64_t partLength(const HTTPBody::Part& part) {
    if (const auto* bytes = std::get_if<std::string>(&part)) return bytes->size();
    return std::get<HTTPBody::FilePart>(part).length;
}

}  // namespace

std::expected<void, HTTPError> HTTPBodyReader::open() {
    openFiles_.clear();
    for (const HTTPBody::Part& part : body_.parts()) {
        const auto* filePart = std::get_if<HTTPBody::FilePart>(&part);
        if (!filePart) {
            // An empty slot keeps openFiles_ in step with the body's parts, so read() can find a
            // file by part_.
            openFiles_.emplace_back();
            continue;
        }
        auto file = files_.openForReading(filePart->path, SymbolicLinks::follow);
        if (!file) return std::unexpected(fileFailure(std::move(file.error())));
        if ((*file)->status().size < filePart->length) {
            return std::unexpected(HTTPError::of(HTTPError::Kind::bodyFileChanged));
        }
        openFiles_.push_back(std::move(*file));
    }
    part_ = 0;
    offsetInPart_ = 0;
    return {};
}

std::expected<std::size_t, HTTPError> HTTPBodyReader::read(std::span<char> buffer) {
    std::size_t filled = 0;
    const auto& parts = body_.parts();
    while (filled < buffer.size() && part_ < parts.size()) {
        const HTTPBody::Part& part = parts[part_];
        const std::uint64_t left = partLength(part) - offsetInPart_;
        // Covers finished and empty parts alike. With parts "ab", "" and "cd", a 3-byte buffer
        // takes "ab", skips the empty part, takes "c" and leaves the offset at 1.
        if (left == 0) {
            ++part_;
            offsetInPart_ = 0;
            continue;
        }
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size() - filled));
        std::span<char> target = buffer.subspan(filled, wanted);
        if (const auto* bytes = std::get_if<std::string>(&part)) {
            std::memcpy(target.data(), bytes->data() + offsetInPart_, wanted);
        } else {
            auto count = openFiles_[part_]->read(target);
            if (!count) return std::unexpected(fileFailure(std::move(count.error())));
            // read() fills the whole span unless the file ended: it shrank after open().
            if (*count < wanted) return std::unexpected(HTTPError::of(HTTPError::Kind::bodyFileChanged));
        }
        filled += wanted;
        offsetInPart_ += wanted;
    }
    return filled;
}

// Opening the files again starts each one at its first byte and repeats the length checks.
std::expected<void, HTTPError> HTTPBodyReader::rewind() { return open(); }

}  // namespace nolt
