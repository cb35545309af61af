// Cuts a byte stream that arrives in chunks of any size into complete lines, each ended by a
// line feed (0x0A). Empty lines are skipped; a carriage return is no line end and stays at the
// end of its line (the codec removes it). Bytes after the last line feed wait for the next
// chunk, and when more than `maxLineBytes` of them wait they are dropped without notice: the
// rest of that over-long line later arrives as a line of its own, which fails to decode.
//
// A plain value without a lock: the owner of the pipe it reads uses it from one thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

class LineBuffer {
public:
    explicit LineBuffer(int64_t maxLineBytes) : maxLineBytes_(maxLineBytes) {}

    // Adds the chunk and returns the complete, non-empty lines now available, in arrival
    // order, without their line feeds.
    std::vector<std::string> append(std::string_view chunk);

    const std::string& pending() const { return pending_; }
    int64_t maxLineBytes() const { return maxLineBytes_; }
    void setMaxLineBytes(int64_t limit) { maxLineBytes_ = limit; }

    friend bool operator==(const LineBuffer&, const LineBuffer&) = default;

private:
    std::string pending_;
    int64_t maxLineBytes_;
};

}  // namespace nolt
