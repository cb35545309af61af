// What a question shows the person: an alert with buttons (and check boxes), or a file panel.
// Plain values that the app's prompt face turns into a dialog. The face answers an alert's
// Question<std::size_t> with the index of the chosen button, an alert with check boxes'
// Question<PromptChoice> with that index and the boxes as left, and a panel's
// Question<std::vector<std::filesystem::path>> with the chosen paths (one for every kind but
// openFiles and openItems); dismissing answers the fallback.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace nolt {

struct PromptButton {
    // primary: the default (Return); cancel: Escape; destructive: shown as a warning.
    enum class Role { normal, primary, cancel, destructive };

    std::string label;
    Role role = Role::normal;

    bool operator==(const PromptButton&) const = default;
};

// A check box of an alert, and whether it starts checked.
struct PromptToggle {
    std::string label;
    bool on = false;

    bool operator==(const PromptToggle&) const = default;
};

// The answer of an alert with check boxes: the chosen button and each box, in order.
struct PromptChoice {
    std::size_t button = 0;
    std::vector<bool> toggles;

    bool operator==(const PromptChoice&) const = default;
};

struct Prompt {
    enum class Kind { alert, openFile, openFiles, openItems, saveFile, chooseFolder };

    Kind kind = Kind::alert;
    std::string title;
    std::string message;
    // Alerts: the buttons in the order shown. Panels: their accept button, when it is named.
    std::vector<PromptButton> buttons;
    // Alerts: check boxes shown above the buttons, in order.
    std::vector<PromptToggle> toggles;
    // Panels: the folder they open in, the file name a save panel suggests, and name filters
    // such as "Audio (*.m4a *.wav)".
    std::filesystem::path directory;
    std::string suggestedName;
    std::vector<std::string> nameFilters;

    bool operator==(const Prompt&) const = default;
};

}  // namespace nolt
