#include "app/feedback/DiagnosticsCenter.h"

#include "platform/desktop/Desktop.h"

#include <cstdlib>

namespace nolt {

namespace {

// The processor the program was built for, as the log names it.
constexpr ConstantText processor() {
#if defined(__x86_64__)
    return "x86_64";
#elif defined(__aarch64__)
    return "arm64";
#else
    return "other";
#endif
}

}  // namespace

DiagnosticsCenter::DiagnosticsCenter(FileSystem& files, const Clock& clock, DiagnosticLog& log,
                                     std::filesystem::path logsDirectory)
    : files_(files), clock_(clock), log_(log), logsDirectory_(std::move(logsDirectory)) {}

std::filesystem::path DiagnosticsCenter::defaultLogsDirectory() {
    // Relative values are to be ignored, as the base-directory rules say.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state == '/') {
        return std::filesystem::path(state) / "Nolt" / "logs";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr && *home != '\0' ? home : "/") / ".local" / "state" / "Nolt" / "logs";
}

void DiagnosticsCenter::launch(std::string_view version, std::string_view build, const AppInstallInventory& inventory) {
    if (launched_) return;
    launched_ = true;
    log_.configure(logsDirectory_);
    marker_.emplace(files_, logsDirectory_);
    auto begun = marker_->begin(version, build, clock_.now());
    log_.log(DiagnosticCategory::app, "launch", DiagnosticLevel::info,
             {{DiagnosticField::version, DiagnosticValue::version(version)},
              {DiagnosticField::build, DiagnosticValue::version(build)},
              {DiagnosticField::arch, DiagnosticValue::token(processor())},
              {DiagnosticField::kind, DiagnosticValue::token(AppLocation::caseName(inventory.runningLocation))}});
    for (const AppInstallInventory::Copy& copy : inventory.otherCopies) {
        // "0" stands for what the copy did not tell.
        log_.log(DiagnosticCategory::app, "installation.otherCopy", DiagnosticLevel::info,
                 {{DiagnosticField::kind, DiagnosticValue::token(AppLocation::caseName(copy.location))},
                  {DiagnosticField::version, DiagnosticValue::version(copy.version.version.value_or("0"))},
                  {DiagnosticField::build, DiagnosticValue::version(copy.version.build.value_or("0"))}});
    }
    if (!begun) {
        // Replacing it would hide that process's own unclean end from the launch after it.
        heldByOther_ = true;
        marker_.reset();
        log_.log(DiagnosticCategory::app, "runningMarker.heldByOtherProcess", DiagnosticLevel::warning);
        return;
    }
    uncleanPrevious_ = std::move(*begun);
    if (uncleanPrevious_) {
        log_.log(DiagnosticCategory::app, "previousSession.uncleanExit", DiagnosticLevel::warning,
                 {{DiagnosticField::version, DiagnosticValue::version(uncleanPrevious_->version)},
                  {DiagnosticField::wasRecording, DiagnosticValue::boolean(uncleanPrevious_->wasRecording)}});
    }
}

void DiagnosticsCenter::recordingChanged(bool recording) {
    if (marker_) marker_->setRecording(recording);
}

void DiagnosticsCenter::terminate() {
    if (!launched_) return;
    launched_ = false;
    log_.log(DiagnosticCategory::app, "quit");
    log_.flush();
    if (marker_) marker_->end();
    marker_.reset();
}

void DiagnosticsCenter::revealLogs(Desktop& desktop) {
    log_.flush();
    const std::vector<std::filesystem::path> logs = log_.logFiles();
    desktop.reveal(logs.empty() ? logsDirectory_ : logs.back());
}

}  // namespace nolt
