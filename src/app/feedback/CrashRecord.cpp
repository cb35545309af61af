/*
 * Reads a line-based text record and writes it out again as one compact JSON object. The work has
 * two passes: reportJSON first walks the record line by line, gathering single values, modules and
 * frames, and then writes the object, matching frames to modules only once every module is known.
 * Lines may therefore come in any order, and a line that can't be understood is skipped without
 * giving up the rest. Only a missing signal or a failed JSON writer leaves the caller with
 * nothing.
 */
#include "app/feedback/CrashRecord.h"

#include <signal.h>

#include <charconv>
#include <cstdint>
#include <vector>

#include "core/json/JSONWriter.h"

namespace nolt::CrashRecord {

namespace {

struct Module {
    std::uintptr_t base = 0;
    std::string path;
};

// The whole text must be a number: "0x1f" gives 31 and "31" gives 31, while "12ab", an empty text,
// a minus sign or a value too large for uintptr_t gives none. The check on `end` is what rejects
// trailing characters, since from_chars by itself stops at the first one it can't use and reports
// success.
std::optional<std::uintptr_t> parsedNumber(std::string_view text) {
    int radix = 10;
    // from_chars does not take a "0x" prefix itself, so it is cut off here and only selects the
    // radix.
    if (text.starts_with("0x")) {
        text.remove_prefix(2);
        radix = 16;
    }
    std::uintptr_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, radix);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Lower-case digits without padding, so 0 becomes "0x0". A 64-bit value needs at most 16 digits,
// so the buffer can't run out and `error` needs no check.
std::string hex(std::uintptr_t value) {
    char digits[20];
    const auto [end, error] = std::to_chars(digits, digits + sizeof(digits), value, 16);
    return "0x" + std::string(digits, end);
}

std::string_view signalName(std::uintptr_t signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGILL: return "SIGILL";
        case SIGFPE: return "SIGFPE";
        case SIGABRT: return "SIGABRT";
        default: return "other";
    }
}

}  // namespace

std::optional<std::string> reportJSON(std::string_view record) {
    // Optional, unlike the numbers below, because its absence decides whether there is a report at
    // all; the others fall back to 0.
    std::optional<std::uintptr_t> signal;
    std::uintptr_t code = 0, address = 0, thread = 0;
    std::string build;
    std::string kind = "crash";
    std::vector<Module> modules;
    std::vector<std::uintptr_t> frames;
    while (!record.empty()) {
        const std::size_t end = record.find('\n');
        std::string_view line = record.substr(0, end);
        // A last line without a newline still counts: `end` is then npos, the line takes all that
        // is left and the record becomes empty, which ends the loop.
        record = end == std::string_view::npos ? std::string_view() : record.substr(end + 1);
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) continue;
        const std::string_view name = line.substr(0, space);
        const std::string_view value = line.substr(space + 1);
        if (name == "build") {
            build = value;
            continue;
        }
        if (name == "kind") {
            // Any value but "hang" counts as a crash, so the report's kind is one of two words
            // whatever the record says.
            kind = value == "hang" ? "hang" : "crash";
            continue;
        }
        if (name == "module") {
            // Only the first space splits the value, so a path may hold spaces: "0x1000 /opt/my
            // app/x" gives the path "/opt/my app/x". Without a path or a readable base the module
            // is dropped.
            const std::size_t gap = value.find(' ');
            const std::optional<std::uintptr_t> base = parsedNumber(value.substr(0, gap));
            if (base && gap != std::string_view::npos) modules.push_back({*base, std::string(value.substr(gap + 1))});
            continue;
        }
        const std::optional<std::uintptr_t> number = parsedNumber(value);
        // An unreadable number leaves the earlier value or the default in place. When a name comes
        // twice the last readable one wins, except for frames, which are gathered in the record's
        // order.
        if (!number) continue;
        if (name == "signal") signal = *number;
        if (name == "code") code = *number;
        if (name == "address") address = *number;
        if (name == "thread") thread = *number;
        if (name == "frame") frames.push_back(*number);
    }
    if (!signal) return std::nullopt;

    JSONWriter writer(JSONStyle::compact);
    writer.beginObject();
    writer.key("kind");
    writer.string(kind);
    writer.key("signal");
    writer.string(signalName(*signal));
    writer.key("signalNumber");
    writer.integer(static_cast<std::int64_t>(*signal));
    writer.key("code");
    // The record's number is unsigned; narrowing it to 32 bits brings a negative code back, so
    // 0xfffffffa is written as -6.
    writer.integer(static_cast<std::int32_t>(code));
    writer.key("address");
    writer.string(hex(address));
    writer.key("thread");
    writer.integer(static_cast<std::int64_t>(thread));
    writer.key("buildID");
    writer.string(build);
    writer.key("modules");
    writer.beginArray();
    for (const Module& module : modules) {
        writer.beginObject();
        writer.key("base");
        writer.string(hex(module.base));
        writer.key("path");
        writer.string(module.path);
        writer.endObject();
    }
    writer.endArray();
    writer.key("frames");
    writer.beginArray();
    for (std::uintptr_t frame : frames) {
        // The module with the highest base at or below the address holds it.
        const Module* holder = nullptr;
        for (const Module& module : modules) {
            // Modules need no order, as each frame looks through them all. With bases 0x1000 and
            // 0x5000, frame 0x5200 gets the second module and offset 0x200, while frame 0x800 lies
            // below both and is written with its address alone.
            if (module.base <= frame && (!holder || module.base > holder->base)) holder = &module;
        }
        writer.beginObject();
        writer.key("address");
        writer.string(hex(frame));
        if (holder) {
            writer.key("module");
            writer.string(holder->path);
            writer.key("offset");
            writer.string(hex(frame - holder->base));
        }
        writer.endObject();
    }
    writer.endArray();
    writer.endObject();
    std::expected<std::string, JSONError> text = std::move(writer).finish();
    if (!text) return std::nullopt;
    return std::move(*text);
}

}  // namespace nolt::CrashRecord
