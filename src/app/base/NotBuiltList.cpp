/*
 * Gathers entries as they are reported, repeats included, and sorts and removes duplicates only
 * when lines() or areas() is asked for.
 */
#include "app/base/NotBuiltList.h"

#include <algorithm>

namespace nolt {

std::string_view NotBuiltList::kindName(Kind kind) {
    switch (kind) {
        case Kind::hook: return "hook";
        case Kind::service: return "service";
        case Kind::sheet: return "sheet";
        case Kind::command: return "command";
        case Kind::startStep: return "startStep";
        case Kind::settingsTab: return "settingsTab";
        case Kind::settingsSection: return "settingsSection";
    }
    // Reached only by a value outside the enum; the switch covers each named kind.
    return "";
}

std::string NotBuiltList::Entry::line() const { return std::string(kindName(kind)) + " " + name + ": " + area; }

void NotBuiltList::add(Kind kind, std::string_view name, std::string_view area) {
    // Copies both views, so the caller's text need not outlive the call.
    entries_.push_back({.kind = kind, .name = std::string(name), .area = std::string(area)});
}

void NotBuiltList::append(const NotBuiltList& other) {
    entries_.insert(entries_.end(), other.entries_.begin(), other.entries_.end());
}

std::vector<std::string> NotBuiltList::lines() const {
    std::vector<std::string> all;
    for (const Entry& entry : entries_) all.push_back(entry.line());
    std::ranges::sort(all);
    // unique drops only neighbouring repeats, hence the sort before it: b, a, b becomes a, b, b
    // and then a, b.
    const auto repeats = std::ranges::unique(all);
    all.erase(repeats.begin(), repeats.end());
    return all;
}

std::set<std::string> NotBuiltList::areas() const {
    std::set<std::string> all;
    for (const Entry& entry : entries_) all.insert(entry.area);
    return all;
}

}  // namespace nolt
