// What the running app leaves unbuilt: one entry for each hook, lazy service, window sheet,
// menu command, start step, settings tab and settings section that the composition leaves unset
// or as a stand-in, with the area it waits for, written as the app's folder ("review/"). The
// composition asks each of its parts for theirs; the composition test compares the whole with
// the checked-in list src/app/shell/data/not-built.txt (empty now), and the README's "Not done
// yet" names the areas of that list, or says that it is empty. Plain values; any thread.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/Link.h"

namespace nolt {

class NotBuiltList {
public:
    enum class Kind { hook, service, sheet, command, startStep, settingsTab, settingsSection };

    struct Entry {
        Kind kind = Kind::hook;
        // The part and member ("AppModel.notesReady"), or the stable name of a sheet, command,
        // step or tab.
        std::string name;
        std::string area;

        // "hook AppModel.notesReady: assistant/"
        std::string line() const;
        bool operator==(const Entry&) const = default;
    };

    // "hook", "service", "sheet", "command", "startStep", "settingsTab", "settingsSection".
    static std::string_view kindName(Kind kind);

    void add(Kind kind, std::string_view name, std::string_view area);
    // Adds the link when it still points at its stand-in.
    template <class Interface>
    void hook(std::string_view name, const Link<Interface>& link, std::string_view area) {
        if (!link.wired()) add(Kind::hook, name, area);
    }
    void append(const NotBuiltList& other);

    const std::vector<Entry>& entries() const { return entries_; }
    // One line per entry, sorted, each once.
    std::vector<std::string> lines() const;
    // The areas the entries wait for, each once.
    std::set<std::string> areas() const;

private:
    std::vector<Entry> entries_;
};

}  // namespace nolt
