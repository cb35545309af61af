// Cuts a body that arrives in chunks of any size into lines ended by a line feed, for streamed
// replies (JSON lines, server-sent events). A carriage return before the line feed is removed;
// empty lines are kept, since server-sent events end each event with one. A last line without
// a line feed comes out of finish().
//
// Bytes of an unfinished line are held until its end arrives; more than maxLineBytes of them
// make append() fail, so a peer that never ends a line cannot fill the memory.
//
// A plain value: one thread at a time.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

class HTTPLineSplitter {
public:
    static constexpr std::size_t kDefaultMaxLineBytes = 16 * 1024 * 1024;

    explicit HTTPLineSplitter(std::size_t maxLineBytes = kDefaultMaxLineBytes) : maxLineBytes_(maxLineBytes) {}

    // Appends the complete lines of `chunk` to `lines`; false when the unfinished line that
    // remains has grown past the limit.
    bool append(std::string_view chunk, std::vector<std::string>& lines);

    // The unfinished last line, if any bytes of it arrived; the splitter is then empty.
    std::optional<std::string> finish();

private:
    std::string pending_;
    std::size_t maxLineBytes_;
};

}  // namespace nolt
