// The gate that every command creating a meeting or starting a recording asks first: while a
// backup or restore runs (the store's published operation) it logs "library.busyRefused",
// tells the person why through `reportLibraryBusy` ("Your library is busy" and the busy
// sentence) and answers that the command is refused. It reads only the running operation;
// what else the app does matters in the other direction (LibraryActivity::refusal).
//
// Threads: the main thread only.
#pragma once

#include "app/base/Published.h"
#include "app/store/LibraryActivity.h"
#include "core/diagnostics/DiagnosticLog.h"

#include <functional>
#include <optional>
#include <string>

namespace nolt {

class LibraryBusyGate {
public:
    // Shows the busy alert with the given sentence; called on the main thread, returning at once.
    using Report = std::function<void(const std::string& message)>;

    // `operation` is the store's published library operation; it and `log` must outlive the gate.
    LibraryBusyGate(const Published<std::optional<LibraryActivity::Operation>>& operation, Report reportLibraryBusy,
                    DiagnosticLog& log = DiagnosticLog::shared());

    // True when the command must be dropped because a backup or restore runs.
    bool refuseWhileLibraryBusy(LibraryBusyAction action);

    // The alert's title.
    static constexpr const char* alertTitle = "Your library is busy";

private:
    const Published<std::optional<LibraryActivity::Operation>>& operation_;
    Report reportLibraryBusy_;
    DiagnosticLog& log_;
};

}  // namespace nolt
