// The app's diagnostics over the process: at launch it points the diagnostic log at the logs
// folder, keeps the running marker and records whether the previous run ended uncleanly; at quit
// it records the quit, flushes the log and removes the marker. Launch runs before the library is
// touched, so a library that cannot be opened still leaves its trace in the log.
//
// Main thread. The log may be any DiagnosticLog (the shared one in the app); `files` and `log`
// must outlive the center.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/feedback/AppInstallInventory.h"
#include "core/base/Clock.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/diagnostics/SessionMarker.h"
#include "core/files/FileSystem.h"

namespace nolt {

class Desktop;

class DiagnosticsCenter {
public:
    DiagnosticsCenter(FileSystem& files, const Clock& clock, DiagnosticLog& log, std::filesystem::path logsDirectory);

    // "$XDG_STATE_HOME/Nolt/logs" when that variable holds an absolute path, else
    // "$HOME/.local/state/Nolt/logs".
    static std::filesystem::path defaultLogsDirectory();

    // Once per process (later calls return at once): configures the log, begins the running
    // marker with this version and build, logs "launch" (with where this copy lies) and one
    // "installation.otherCopy" per other installed copy and, when the previous run ended
    // without a clean quit, "previousSession.uncleanExit" and keeps that run as the pending
    // incident. When another running process holds the marker, this run logs
    // "runningMarker.heldByOtherProcess", leaves that marker alone and keeps none of its own.
    void launch(std::string_view version, std::string_view build, const AppInstallInventory& inventory);

    // Whether launch() found the marker held by another running process.
    bool markerHeldByOtherProcess() const { return heldByOther_; }

    // The previous run that ended uncleanly, found by launch(); the crash report offers it.
    const std::optional<SessionMarker::Session>& pendingCrashIncident() const { return uncleanPrevious_; }

    // Whether a recording is being started or runs, for events about the system; answers false
    // until the app sets it.
    std::function<bool()> isRecording = [] { return false; };

    // Keeps the marker's recording flag, so that a crash during a recording is known as one.
    void recordingChanged(bool recording);

    // A clean quit: logs "quit", flushes the log and removes the marker. Only after launch().
    void terminate();

    // Writes out every queued line, then shows the newest log file selected in the file manager
    // (the logs folder while there is none).
    void revealLogs(Desktop& desktop);

private:
    FileSystem& files_;
    const Clock& clock_;
    DiagnosticLog& log_;
    std::filesystem::path logsDirectory_;
    bool launched_ = false;
    bool heldByOther_ = false;
    // Only while this run keeps its own marker.
    std::optional<SessionMarker> marker_;
    std::optional<SessionMarker::Session> uncleanPrevious_;
};

}  // namespace nolt
