// The main window's side of the project history sheet: opening it on a scope (the person
// page's "See all history"), the scope it opens on, and closing it ("Done", or an entry
// opened). The person page, the sheet and its face ask it; the main window answers it
// (MainWindow).
//
// Threads: main thread.
#pragma once

#include <optional>

#include "core/notes/ProjectHistory.h"

namespace nolt {

class ProjectHistoryWindow {
public:
    virtual ~ProjectHistoryWindow() = default;

    virtual void openProjectHistory(ProjectHistory::Scope scope) = 0;
    virtual std::optional<ProjectHistory::Scope> projectHistoryScope() const = 0;
    virtual void dismissProjectHistory() = 0;
};

}  // namespace nolt
