// The main window's side of the project history sheet, kept instead of shown: the scopes it
// was asked to open on, in order, the scope it opens on, and how often it was closed. Main
// thread, as the window.
#pragma once

#include <optional>
#include <vector>

#include "app/people/ProjectHistoryWindow.h"

namespace nolt {

class FakeProjectHistoryWindow final : public ProjectHistoryWindow {
public:
    std::vector<ProjectHistory::Scope> scopes;
    std::optional<ProjectHistory::Scope> initial;
    int dismissed = 0;

    void openProjectHistory(ProjectHistory::Scope scope) override { scopes.push_back(std::move(scope)); }
    std::optional<ProjectHistory::Scope> projectHistoryScope() const override { return initial; }
    void dismissProjectHistory() override { ++dismissed; }
};

}  // namespace nolt
