/*
 * Splits a byte sequence into runs by alternating two steps: ADTSFrameScan measures the unbroken
 * run at the current offset, then a byte-by-byte search finds the next confirmed header. The
 * search asks more of a header than the scan does, since it may land in the middle of a payload.
 */
#include "segments/ADTSFrameRuns.h"

#include "segments/ADTSFrameScan.h"
#include "segments/ADTSHeader.h"

namespace nolt {

namespace {

bool looksLikeHeader(const std::uint8_t* data, std::int64_t size, std::int64_t at) {
    // The size test comes first because the other two read header bytes. A length below 7 could
    // not even cover the header.
    return size - at >= adts::kHeaderBytes && adts::isSync(data + at) &&
           adts::frameLength(data + at) >= adts::kHeaderBytes;
}

// A header at `at` whose frame is whole and is followed by the end or by another header.
bool isConfirmedHeader(const std::uint8_t* data, std::int64_t size, std::int64_t at) {
    if (!looksLikeHeader(data, size, at)) return false;
    const std::int64_t end = at + adts::frameLength(data + at);
    if (end > size) return false;
    return end == size || looksLikeHeader(data, size, end);
}

// The header at `at` begins the stream's last frame, cut short by the end of the bytes.
bool isTornTail(const std::uint8_t* data, std::int64_t size, std::int64_t at) {
    return looksLikeHeader(data, size, at) && adts::frameLength(data + at) > size - at &&
           size - at <= adts::kMaxFrameBytes;
}

}  // namespace

ADTSFrameRuns ADTSFrameRuns::find(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* data = bytes.data();
    const std::int64_t size = static_cast<std::int64_t>(bytes.size());
    ADTSFrameRuns found;
    std::int64_t offset = 0;
    while (offset < size) {
        const ADTSFrameScan scan(bytes.subspan(static_cast<std::size_t>(offset)));
        if (scan.completeBytes > 0) {
            found.runs.push_back(Run{.offset = offset, .bytes = scan.completeBytes, .frames = scan.frames});
            found.frames += scan.frames;
            found.wholeBytes += scan.completeBytes;
            if (!found.sampleRate) found.sampleRate = scan.sampleRate;
            offset += scan.completeBytes;
        }
        // The offset now stands at the first byte the scan refused.
        if (size - offset < adts::kHeaderBytes || isTornTail(data, size, offset)) break;
        // With frames of 300 bytes and a damaged header at 300, the first run is 0 to 300, the
        // search starts at 301 and the next run begins at 600. Since a confirmed header yields at
        // least one whole frame, every further pass moves forward.
        std::int64_t next = offset + 1;
        while (next <= size - adts::kHeaderBytes && !isConfirmedHeader(data, size, next)) ++next;
        if (next > size - adts::kHeaderBytes) break;
        offset = next;
    }
    return found;
}

ADTSFrameRuns ADTSFrameRuns::find(std::string_view bytes) {
    return find(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace nolt
