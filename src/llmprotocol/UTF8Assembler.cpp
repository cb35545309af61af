/*
 * Cuts the pending bytes where an unfinished last character starts, returns the repaired text
 * before it and keeps the rest for the next call.
 */
#include "llmprotocol/UTF8Assembler.h"

#include "core/text/Utf8.h"

namespace nolt {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Expects a byte that isn't a continuation, so 0x80 to 0xBF never reach the two-byte case.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead <= 0xDF) {
        return 2;
    }
    if (lead <= 0xEF) {
        return 3;
    }
    return 4;
}

}  // namespace

std::string UTF8Assembler::append(std::string_view bytes) {
    pending_.append(bytes);
    // Find where the last character starts, looking at no more than the last four bytes.
    size_t looked = 0;
    size_t start = pending_.size();
    bool foundStart = false;
    while (start > 0 && looked < 4) {
        --start;
        ++looked;
        if (!isContinuation(static_cast<unsigned char>(pending_[start]))) {
            foundStart = true;
            break;
        }
    }
    if (foundStart) {
        const size_t have = pending_.size() - start;
        // With "a" E2 82 pending, start is 1 and two of three bytes are there: "a" comes out and
        // E2 82 waits. AC then completes the character, and everything is flushed.
        if (have < sequenceLength(static_cast<unsigned char>(pending_[start]))) {
            std::string text = Utf8::repaired(std::string_view(pending_).substr(0, start));
            pending_.erase(0, start);
            return text;
        }
    }
    return flush();
}

std::string UTF8Assembler::flush() {
    std::string text = Utf8::repaired(pending_);
    pending_.clear();
    return text;
}

}  // namespace nolt
