// The project history sheet, kept instead of shown: every scope it was asked to open on, in
// order. Main thread, as the window.
#pragma once

#include <vector>

#include "app/people/ProjectHistoryOpener.h"

namespace nolt {

class FakeProjectHistoryOpener final : public ProjectHistoryOpener {
public:
    std::vector<ProjectHistory::Scope> scopes;

    void openProjectHistory(ProjectHistory::Scope scope) override { scopes.push_back(std::move(scope)); }
};

}  // namespace nolt
