/*
 * Reads the published operation afresh on each request and keeps no busy state of its own, so
 * commands pass again as soon as that value is cleared.
 */
#include "app/store/LibraryBusyGate.h"

namespace nolt {

LibraryBusyGate::LibraryBusyGate(const Published<std::optional<LibraryActivity::Operation>>& operation,
                                 Report reportLibraryBusy, DiagnosticLog& log)
    : operation_(operation), reportLibraryBusy_(std::move(reportLibraryBusy)), log_(log) {}

bool LibraryBusyGate::refuseWhileLibraryBusy(LibraryBusyAction action) {
    const std::optional<LibraryActivity::Operation> running = operation_.get();
    if (!running) return false;
    // Any operation other than a backup is logged as a restore.
    const ConstantText reason = *running == LibraryActivity::Operation::backup ? ConstantText("backup") : "restore";
    log_.log(DiagnosticCategory::storage, "library.busyRefused", DiagnosticLevel::info,
             {{DiagnosticField::reason, DiagnosticValue::token(reason)}});
    // Without a report function the command is still refused and logged.
    if (reportLibraryBusy_) reportLibraryBusy_(LibraryActivity::busyMessage(*running, action));
    return true;
}

}  // namespace nolt
