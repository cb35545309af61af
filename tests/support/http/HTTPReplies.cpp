/*
 * Builds reply handlers as closures over data they own: each factory captures its arguments by
 * value, and the returned lambda drives an exchange when a request arrives. The lambdas only read
 * what they captured, so one handler can answer many requests. Replies sent in several steps stop
 * at the first step that returns false.
 */
#include "support/http/HTTPReplies.h"

#include <charconv>
#include <fmt/format.h>
#include <optional>
#include <utility>

namespace nolt::test::HTTPReplies {

namespace {

struct ByteRange {
    std::size_t first = 0;
    std::optional<std::size_t> last;
};

// "bytes=<first>-" or "bytes=<first>-<last>"; none for anything else.
std::optional<ByteRange> parseRange(std::string_view header) {
    constexpr std::string_view prefix = "bytes=";
    if (!header.starts_with(prefix)) return std::nullopt;
    header.remove_prefix(prefix.size());
    const std::size_t dash = header.find('-');
    // A dash at position 0 is the suffix form, as in "bytes=-500"; it yields none, so the resource
    // is sent whole with 200.
    if (dash == std::string_view::npos || dash == 0) return std::nullopt;
    ByteRange range;
    // Also fails when the number doesn't fit std::size_t, so an overflowing range counts as no
    // range.
    if (std::from_chars(header.data(), header.data() + dash, range.first).ec != std::errc()) return std::nullopt;
    const std::string_view last = header.substr(dash + 1);
    if (!last.empty()) {
        std::size_t value = 0;
        if (std::from_chars(last.data(), last.data() + last.size(), value).ec != std::errc()) return std::nullopt;
        range.last = value;
    }
    return range;
}

}  // namespace

Handler text(int status, std::string body, Fields fields) {
    return [status, body = std::move(body), fields = std::move(fields)](HTTPExchange& exchange) {
        exchange.respond(status, body, fields);
    };
}

Handler json(int status, std::string body) {
    return text(status, std::move(body), {{"Content-Type", "application/json"}});
}

Handler chunked(int status, std::vector<std::string> pieces, Fields fields) {
    return [status, pieces = std::move(pieces), fields = std::move(fields)](HTTPExchange& exchange) {
        if (!exchange.sendChunkedHead(status, fields)) return;
        for (const std::string& piece : pieces) {
            if (!exchange.sendChunk(piece)) return;
        }
        exchange.endChunks();
    };
}

Handler resource(std::string bytes, bool honourRanges) {
    return [bytes = std::move(bytes), honourRanges](HTTPExchange& exchange) {
        const auto header = exchange.request().header("Range");
        const auto range = honourRanges && header ? parseRange(*header) : std::nullopt;
        if (!range) {
            exchange.respond(200, bytes);
            return;
        }
        // This also catches an empty resource, where even first = 0 gets 416, so `bytes.size() -
        // 1` below can't wrap around.
        if (range->first >= bytes.size()) {
            exchange.respond(416, "", {{"Content-Range", fmt::format("bytes */{}", bytes.size())}});
            return;
        }
        // A missing or too large last byte is clamped to the final one. For 10 bytes, "bytes=4-99"
        // gives last = 9: six bytes are sent with "bytes 4-9/10".
        const std::size_t last = std::min(range->last.value_or(bytes.size() - 1), bytes.size() - 1);
        exchange.respond(206, std::string_view(bytes).substr(range->first, last - range->first + 1),
                         {{"Content-Range", fmt::format("bytes {}-{}/{}", range->first, last, bytes.size())}});
    };
}

Handler truncated(int status, std::string body, std::size_t sentBytes) {
    return [status, body = std::move(body), sentBytes](HTTPExchange& exchange) {
        // The length comes from the whole body, not from what is sent: with "abcdef" and sentBytes
        // 2 the client is promised 6 bytes and gets 2. A sentBytes beyond the body is cut to its
        // size by substr.
        if (!exchange.sendHead(status, {{"Content-Length", std::to_string(body.size())}})) return;
        if (!exchange.sendRaw(std::string_view(body).substr(0, sentBytes))) return;
        exchange.drop();
    };
}

Handler hangUp() {
    return [](HTTPExchange& exchange) { exchange.drop(); };
}

Handler never() {
    return [](HTTPExchange& exchange) { exchange.hold(); };
}

}  // namespace nolt::test::HTTPReplies
