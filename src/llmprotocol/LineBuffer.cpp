#include "llmprotocol/LineBuffer.h"

namespace nolt {

std::vector<std::string> LineBuffer::append(std::string_view chunk) {
    std::vector<std::string> lines;
    // Search only the new bytes: the pending ones are known to hold no line feed.
    size_t searchFrom = pending_.size();
    pending_.append(chunk);
    size_t lineStart = 0;
    for (size_t feed = pending_.find('\n', searchFrom); feed != std::string::npos;
         feed = pending_.find('\n', lineStart)) {
        if (feed > lineStart) {
            lines.emplace_back(pending_, lineStart, feed - lineStart);
        }
        lineStart = feed + 1;
    }
    pending_.erase(0, lineStart);
    if (static_cast<int64_t>(pending_.size()) > maxLineBytes_) {
        // Give the memory back too: an over-long line may have been tens of megabytes.
        std::string().swap(pending_);
    }
    return lines;
}

}  // namespace nolt
