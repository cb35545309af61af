// What the crash and hang report tests share: whether addr2line names a function at one of a
// report's frames.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>

#include "core/json/JSONDocument.h"
#include "support/ToolOutput.h"

namespace nolt::test {

// Whether addr2line names `function` at one of the report's frames in this program.
inline bool someFrameNames(const JSONArray& frames, const std::string& function) {
    for (const JSONElement& element : frames) {
        std::expected<JSONObject, JSONError> frame = element.object();
        if (!frame) continue;
        std::expected<std::string_view, JSONError> module = frame->required<std::string_view>("module");
        std::expected<std::string_view, JSONError> offset = frame->required<std::string_view>("offset");
        if (!module || !offset) continue;
        const std::uintptr_t at = std::stoull(std::string(*offset), nullptr, 16);
        // A return address may lie just past its call; the instruction before it is the call.
        for (std::uintptr_t address : {at, at - 1}) {
            char digits[20];
            const auto written = std::to_chars(digits, digits + sizeof(digits), address, 16);
            const std::string named = toolOutput(
                "addr2line", {"-f", "-C", "-e", std::string(*module), "0x" + std::string(digits, written.ptr)});
            if (named.find(function) != std::string::npos) return true;
        }
    }
    return false;
}

}  // namespace nolt::test
