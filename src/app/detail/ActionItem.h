// One control of a row of meeting actions or one entry of a menu, as the detail pane's rules
// decide it: a stable key the view hands back when it is chosen, its label and symbol, its help
// text, whether it is enabled, whether it destroys something, and a separator before it. A
// hidden control is simply not in its list. A plain value: any thread.
#pragma once

#include <optional>
#include <string>

namespace nolt {

struct ActionItem {
    std::string id;
    std::string title;
    std::string systemImage;
    std::string help;
    bool enabled = true;
    bool destructive = false;
    // A menu draws a separator above this entry.
    bool separatorBefore = false;
    // A row shows the entry with its symbol alone (its title stays its accessible name).
    bool compact = false;
    // A menu draws the entry with a check mark, shown when true; a plain entry when unset.
    std::optional<bool> checked;

    bool operator==(const ActionItem&) const = default;
};

}  // namespace nolt
