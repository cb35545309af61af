// Shows the project history sheet on a scope: the person page's "See all history" asks it; the
// main window answers it (MainWindow).
//
// Threads: main thread.
#pragma once

#include "core/notes/ProjectHistory.h"

namespace nolt {

class ProjectHistoryOpener {
public:
    virtual ~ProjectHistoryOpener() = default;

    virtual void openProjectHistory(ProjectHistory::Scope scope) = 0;
};

}  // namespace nolt
