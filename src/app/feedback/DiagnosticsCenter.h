// The app's diagnostics over the process: at launch it points the diagnostic log at the logs
// folder, keeps the running marker, records whether the previous run ended uncleanly, turns the
// record a fatal signal left (FatalSignalHandler) into a stored crash report, and keeps at most
// one pending crash incident for the crash prompt; at quit it records the quit, flushes the log
// and removes the marker. Launch runs before the library is touched, so a library that cannot be
// opened still leaves its trace in the log.
//
// Main thread. The log may be any DiagnosticLog (the shared one in the app); `files` and `log`
// must outlive the center.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/base/Published.h"
#include "app/feedback/AppInstallInventory.h"
#include "app/feedback/CrashIncidents.h"
#include "app/feedback/CrashReportStore.h"
#include "app/feedback/FeedbackPermission.h"
#include "app/pipeline/RecordingListener.h"
#include "core/base/Clock.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/diagnostics/SessionMarker.h"
#include "core/files/FileSystem.h"
#include "platform/audio/AudioEvent.h"
#include "platform/session/SleepWatch.h"

namespace nolt {

class Desktop;

class DiagnosticsCenter final : public RecordingListener {
public:
    DiagnosticsCenter(FileSystem& files, const Clock& clock, DiagnosticLog& log, std::filesystem::path logsDirectory);

    // "$XDG_STATE_HOME/Nolt/logs" when that variable holds an absolute path, else
    // "$HOME/.local/state/Nolt/logs".
    static std::filesystem::path defaultLogsDirectory();
    // Where the archives for e-mail go, the person's own: "$XDG_CACHE_HOME/Nolt/Diagnostics"
    // when that variable holds an absolute path, else "$HOME/.cache/Nolt/Diagnostics".
    static std::filesystem::path defaultArchiveDirectory();

    // Once per process (later calls return at once): configures the log, begins the running
    // marker with this version and build, logs "launch" (with where this copy lies) and one
    // "installation.otherCopy" per other installed copy and, when the previous run ended
    // without a clean quit, "previousSession.uncleanExit" and keeps that run as the pending
    // incident. When another running process holds the marker, this run logs
    // "runningMarker.heldByOtherProcess", leaves that marker alone and keeps none of its own.
    void launch(std::string_view version, std::string_view build, const AppInstallInventory& inventory);

    // Whether launch() found the marker held by another running process.
    bool markerHeldByOtherProcess() const { return heldByOther_; }

    // The previous run that ended uncleanly, found by launch().
    const std::optional<SessionMarker::Session>& uncleanPreviousSession() const { return uncleanPrevious_; }

    // Where the fatal-signal handler of this run writes its record; launch() reads the previous
    // run's before the handler is installed over it.
    std::filesystem::path crashRecordFile() const { return logsDirectory_ / "crash-record"; }
    const CrashReportStore& crashReports() const { return crashReports_; }
    const std::filesystem::path& logsDirectory() const { return logsDirectory_; }

    // The incident the crash prompt offers; none while there is nothing to ask.
    Published<std::optional<CrashIncident>> pendingIncident{std::nullopt};
    // The person chose to send a report from the prompt; the feedback window takes it (sets it
    // back to false) to start as a crash report.
    Published<bool> feedbackFromCrashPrompt{false};

    // The prompt came on screen: it is not offered again at a later launch.
    void crashPromptShown();
    // "Send Report…" (true) or "Not now" (false): logs the answer and clears the incident.
    void answerCrashPrompt(bool sendReport);

    // A hang the watchdog sampled (HangWatchdog): stored as a "hang" report and logged as
    // "crashReport.received" (kind hang), raising no incident. Any thread: it touches only the
    // report store, the file system and the log.
    void hangSampled(std::string_view record) const;

    // Logs "permissions.state" with `reason` ("launch", "activate") when the access states read
    // now, without asking (FeedbackAccess), differ from those logged last (the first check
    // always logs).
    void checkPermissions(ConstantText reason, const FeedbackAccess& now);
    // From now on logs "system.willSleep" and "system.didWake" as `sleep` tells of them.
    void watchSleep(SleepWatch& sleep);
    // A sound server's event (AudioSystem::events): an input device that came or went is logged
    // as "device.connected" or "device.disconnected" with its kind; the rest is ignored. Any
    // thread: it touches only the log.
    void audioEvent(const AudioEvent& event) const;
    // The kind token of a device on this bus: "usb", "bluetooth", "builtIn" (pci, isa,
    // platform), "virtual" (no bus: a server's own source), else "other".
    static ConstantText deviceKind(std::string_view bus);

    // Keeps the marker's recording flag, so that a crash during a recording is known as one.
    void recordingChanged(bool recording) override;

    // A clean quit: logs "quit", flushes the log and removes the marker. Only after launch().
    void terminate();

    // The diagnostics archive (DiagnosticsArchive) of the log files, the crash reports and
    // `systemDetails`, made now, after logging "diagnostics.zipCreated" (the number of log
    // files, kind "feedback"), which it then holds; or a sentence of why it could not be.
    std::expected<std::string, std::string> diagnosticsArchive(std::string_view systemDetails);
    // The same archive written as "Nolt-diagnostics-<local time>.zip" in the archive folder
    // (made private: folder 0700, file 0600), for the person to attach to an e-mail; the
    // earlier archives there are removed, so the folder holds only the newest.
    std::expected<std::filesystem::path, std::string> makeDiagnosticsZip(std::string_view systemDetails);

    // Writes out every queued line, then shows the newest log file selected in the file manager
    // (the logs folder while there is none).
    void revealLogs(Desktop& desktop);

private:
    void takeCrashRecord();
    void crashReportArrived(Timestamp crashedAt);

    FileSystem& files_;
    const Clock& clock_;
    DiagnosticLog& log_;
    std::filesystem::path logsDirectory_;
    bool launched_ = false;
    bool heldByOther_ = false;
    // An incident was raised this run: later crash reports raise none.
    bool askedThisLaunch_ = false;
    CrashReportStore crashReports_;
    std::optional<CrashIncidents> incidents_;
    // Only while this run keeps its own marker.
    std::optional<SessionMarker> marker_;
    std::optional<SessionMarker::Session> uncleanPrevious_;
    std::optional<FeedbackAccess> permissions_;
    SleepWatch::Observation sleeping_;
};

}  // namespace nolt
