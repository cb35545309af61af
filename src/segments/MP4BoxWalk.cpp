/*
 * Finds how much of a possibly cut-off MP4 file is usable by stepping from one top-level box
 * header to the next, without reading the contents. It reads with pread, so the descriptor's own
 * position does not move.
 */
#include "segments/MP4BoxWalk.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace nolt::MP4BoxWalk {

namespace {

constexpr std::int64_t kHeaderBytes = 8;
constexpr std::int64_t kLargeHeaderBytes = 16;

bool readAt(int descriptor, std::uint8_t* into, std::int64_t count, std::int64_t offset) {
    std::int64_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(descriptor, into + done, static_cast<std::size_t>(count - done), offset + done);
        if (got < 0 && errno == EINTR) continue;
        // 0 is the end of the file before count bytes arrived, which fails like an error; a
        // shorter read just goes on.
        if (got <= 0) return false;
        done += got;
    }
    return true;
}

std::uint64_t bigEndian(const std::uint8_t* bytes, int count) {
    std::uint64_t value = 0;
    for (int index = 0; index < count; ++index) value = (value << 8) | bytes[index];
    return value;
}

bool isBoxType(const std::uint8_t* type) {
    for (int index = 0; index < 4; ++index) {
        if (type[index] < 0x20 || type[index] > 0x7E) return false;
    }
    return true;
}

}  // namespace

std::int64_t decodableBytes(int descriptor, std::int64_t size) {
    std::int64_t offset = 0;
    // End of the last complete box, and where the fragment that box may belong to began.
    std::int64_t complete = 0;
    std::int64_t fragmentStart = -1;
    while (size - offset >= kHeaderBytes) {
        std::array<std::uint8_t, kLargeHeaderBytes> header{};
        if (!readAt(descriptor, header.data(), kHeaderBytes, offset) || !isBoxType(header.data() + 4)) break;
        std::uint64_t boxBytes = bigEndian(header.data(), 4);
        std::int64_t headerBytes = kHeaderBytes;
        // A size of 1 means that the real size follows the type as 64 bits.
        if (boxBytes == 1) {
            if (size - offset < kLargeHeaderBytes || !readAt(descriptor, header.data() + 8, 8, offset + 8)) break;
            boxBytes = bigEndian(header.data() + 8, 8);
            headerBytes = kLargeHeaderBytes;
        } else if (boxBytes == 0) {
            boxBytes = static_cast<std::uint64_t>(size - offset);  // runs to the end of the file
        }
        // A box smaller than its own header would keep the walk from advancing properly, and one
        // past the end is cut off. The upper bound also keeps the signed cast below in range.
        if (boxBytes < static_cast<std::uint64_t>(headerBytes) || boxBytes > static_cast<std::uint64_t>(size - offset))
            break;
        const bool fragmentHeader = std::memcmp(header.data() + 4, "moof", 4) == 0;
        fragmentStart = fragmentHeader ? offset : -1;
        offset += static_cast<std::int64_t>(boxBytes);
        complete = offset;
    }
    if (complete == 0) return size;  // no box at the start: not an MP4 file
    if (complete == size) return size;
    // A moof is useless without the data after it. With a moof at 1000 to 1200 and its mdat cut
    // off, the result is 1000, not 1200.
    return fragmentStart >= 0 ? fragmentStart : complete;
}

}  // namespace nolt::MP4BoxWalk
