#include "platform/http/HTTPLineSplitter.h"

#include <utility>

namespace nolt {

namespace {

std::string withoutCarriageReturn(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

bool HTTPLineSplitter::append(std::string_view chunk, std::vector<std::string>& lines) {
    std::size_t start = 0;
    for (std::size_t end = chunk.find('\n'); end != std::string_view::npos; end = chunk.find('\n', start)) {
        pending_.append(chunk.substr(start, end - start));
        lines.push_back(withoutCarriageReturn(std::exchange(pending_, {})));
        start = end + 1;
    }
    pending_.append(chunk.substr(start));
    return pending_.size() <= maxLineBytes_;
}

std::optional<std::string> HTTPLineSplitter::finish() {
    if (pending_.empty()) return std::nullopt;
    return withoutCarriageReturn(std::exchange(pending_, {}));
}

}  // namespace nolt
