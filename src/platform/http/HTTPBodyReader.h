// Reads an HTTPBody's parts one after the other into the transport's send buffer: memory parts
// are copied, file parts read in blocks from files opened through the FileSystem. open()
// opens every file part and checks that it holds its part's length, so a missing or short
// file fails the request before anything is sent. A file that shrinks while it is read fails
// the read with bodyFileChanged; bytes past a part's length are never sent.
//
// One thread at a time (the transport's). The body and the FileSystem must outlive the reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <vector>

#include "core/files/FileSystem.h"
#include "platform/http/HTTPBody.h"
#include "platform/http/HTTPError.h"

namespace nolt {

class HTTPBodyReader {
public:
    HTTPBodyReader(const HTTPBody& body, FileSystem& files) : body_(body), files_(files) {}

    [[nodiscard]] std::expected<void, HTTPError> open();

    // Fills `buffer` with the next bytes; 0 at the end of the body.
    [[nodiscard]] std::expected<std::size_t, HTTPError> read(std::span<char> buffer);

    // Back to the first byte, for a transport that must send the body again (a redirect that
    // keeps the method, a reused connection that had closed).
    [[nodiscard]] std::expected<void, HTTPError> rewind();

private:
    const HTTPBody& body_;
    FileSystem& files_;
    // One open file per part; none for memory parts.
    std::vector<std::unique_ptr<ReadableFile>> openFiles_;
    std::size_t part_ = 0;
    std::uint64_t offsetInPart_ = 0;
};

}  // namespace nolt
