// What the crash and hang report tests share: whether addr2line names a function at one of a
// report's frames, and the home folder they run the program under.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/json/JSONDocument.h"
#include "support/TestSupport.h"
#include "support/ToolOutput.h"

namespace nolt::test {

// A home folder that holds this program, as when a clone in the home is built and run: its
// reports name the program "~/...".
inline std::filesystem::path homeAboveThisProgram() {
    return std::filesystem::weakly_canonical(buildDirectory()).parent_path();
}

// A module path as the report names it, with "~" read as the home folder, as a person
// handing it to addr2line would.
inline std::string modulePathOnDisk(std::string_view module) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || !module.starts_with("~/")) return std::string(module);
    return std::string(home) + std::string(module.substr(1));
}

// Whether the report names its first module, the program itself, as lying in the home folder.
inline bool programNamedUnderTheHome(const JSONObject& report) {
    std::expected<JSONArray, JSONError> modules = report.required<JSONArray>("modules");
    if (!modules || modules->empty()) return false;
    std::expected<JSONObject, JSONError> program = (*modules->begin()).object();
    return program && program->required<std::string_view>("path").value_or("").starts_with("~/");
}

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
                "addr2line", {"-f", "-C", "-e", modulePathOnDisk(*module), "0x" + std::string(digits, written.ptr)});
            if (named.find(function) != std::string::npos) return true;
        }
    }
    return false;
}

}  // namespace nolt::test
