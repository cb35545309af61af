/*
 * Ties the log, the running marker, the crash incidents and the report store together over one run
 * of the app. launch() builds the marker and the incidents, which stay empty before it and when
 * another process holds the marker, so the other methods test them before use. An unclean end and
 * a leftover crash record both lead to the same pending incident, and a flag lets at most one of
 * them raise it per run. terminate() closes the run by flushing the log before it ends the marker.
 * The archive methods gather what the log and the store hold at the time of the call.
 */
#include "app/feedback/DiagnosticsCenter.h"

#include "app/feedback/CrashRecord.h"
#include "app/feedback/DiagnosticsArchive.h"
#include "core/diagnostics/DiagnosticRedaction.h"
#include "core/text/TimeZone.h"
#include "platform/desktop/Desktop.h"

#include <cstdlib>
#include <ctime>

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

// The switch has no default, so a compiler can warn when a new permission is added without a
// token; the return after it covers values outside the enum.
DiagnosticValue permissionValue(FeedbackPermission permission) {
    switch (permission) {
        case FeedbackPermission::allowed: return DiagnosticValue::token("allowed");
        case FeedbackPermission::denied: return DiagnosticValue::token("denied");
        case FeedbackPermission::restricted: return DiagnosticValue::token("restricted");
        case FeedbackPermission::notAsked: return DiagnosticValue::token("not asked yet");
        case FeedbackPermission::notGranted: return DiagnosticValue::token("not granted");
        case FeedbackPermission::unknown: return DiagnosticValue::token("unknown");
    }
    return DiagnosticValue::token("unknown");
}

// "$<variable>/Nolt/<leaf>" when the variable holds an absolute path (relative values are to
// be ignored, as the base-directory rules say), else "$HOME/<fallback>/Nolt/<leaf>".
std::filesystem::path baseDirectoryFolder(const char* variable, std::string_view fallback, std::string_view leaf) {
    if (const char* base = std::getenv(variable); base != nullptr && *base == '/') {
        return std::filesystem::path(base) / "Nolt" / leaf;
    }
    const char* home = std::getenv("HOME");
    // With HOME unset or empty the path starts at the root, as in "/.local/state/Nolt/logs", so
    // the result is absolute for an absolute HOME and for none.
    return std::filesystem::path(home != nullptr && *home != '\0' ? home : "/") / fallback / "Nolt" / leaf;
}

// Used both to name a new archive and to recognise the earlier ones for removal, so the two uses
// can't drift apart.
constexpr std::string_view kArchivePrefix = "Nolt-diagnostics-";
constexpr std::string_view kArchiveSuffix = ".zip";

}  // namespace

// crashReports_ is built from logsDirectory_, which works because logsDirectory_ is declared
// before it in the class; members are initialised in that order, not in the order written here.
DiagnosticsCenter::DiagnosticsCenter(FileSystem& files, const Clock& clock, DiagnosticLog& log,
                                     std::filesystem::path logsDirectory)
    : files_(files), clock_(clock), log_(log),
      logsDirectory_(std::move(logsDirectory)), crashReports_{
                                                    .folder = logsDirectory_ / CrashReportStore::folderName,
                                                    .homeDirectory = DiagnosticRedaction::currentHomeDirectory()} {}

std::filesystem::path DiagnosticsCenter::defaultLogsDirectory() {
    return baseDirectoryFolder("XDG_STATE_HOME", ".local/state", "logs");
}

std::filesystem::path DiagnosticsCenter::defaultArchiveDirectory() {
    return baseDirectoryFolder("XDG_CACHE_HOME", ".cache", "Diagnostics");
}

// The order matters: the log is configured before the first line goes to it, the marker is tried
// before this run is described, and the crash record is taken last, when the incidents exist and
// an unclean end has already been counted.
void DiagnosticsCenter::launch(std::string_view version, std::string_view build, const AppInstallInventory& inventory) {
    if (launched_) return;
    launched_ = true;
    log_.configure(logsDirectory_);
    marker_.emplace(files_, logsDirectory_);
    // The result is looked at only after the launch lines are logged, so a second process started
    // beside the first still leaves those lines.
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
        // An empty marker_ keeps recordingChanged() and terminate() from touching the other
        // process's marker. Returning here also leaves incidents_ empty and the crash record
        // unread.
        marker_.reset();
        log_.log(DiagnosticCategory::app, "runningMarker.heldByOtherProcess", DiagnosticLevel::warning);
        return;
    }
    uncleanPrevious_ = std::move(*begun);
    incidents_.emplace(files_, logsDirectory_);
    if (uncleanPrevious_) {
        log_.log(DiagnosticCategory::app, "previousSession.uncleanExit", DiagnosticLevel::warning,
                 {{DiagnosticField::version, DiagnosticValue::version(uncleanPrevious_->version)},
                  {DiagnosticField::build, DiagnosticValue::version(uncleanPrevious_->build)},
                  {DiagnosticField::wasRecording, DiagnosticValue::boolean(uncleanPrevious_->wasRecording)}});
        incidents_->recordUncleanExit(clock_.now(), uncleanPrevious_->wasRecording);
        // Set before takeCrashRecord(), because a crash usually leaves both a stale marker and a
        // record. The record is then still stored and logged but does not raise a second incident
        // for the same crash.
        askedThisLaunch_ = true;
    }
    // The pending incident may also be one kept from an earlier run, so it is published whether or
    // not the previous run ended uncleanly.
    pendingIncident.set(incidents_->state().pending);
    takeCrashRecord();
}

// Stores the report and logs it even when no incident comes of it; whether to ask the person is
// left to crashReportArrived().
void DiagnosticsCenter::takeCrashRecord() {
    const std::filesystem::path record = crashRecordFile();
    std::expected<std::string, FileError> text = files_.readFile(record, 1024 * 1024);
    // An unreadable or empty record is left where it is and nothing is logged.
    if (!text || text->empty()) return;
    std::optional<std::string> report = CrashRecord::reportJSON(*text);
    Timestamp crashedAt = clock_.now();
    // The record's modification time stands for the time of the crash, so it has to be read before
    // the file is removed. If it can't be read, the present time is used.
    if (std::expected<FileStatus, FileError> status = files_.status(record); status) {
        crashedAt = Timestamp::fromUnixSeconds(status->modified);
    }
    // Taken once: the handler of this run starts the file afresh.
    (void)files_.removeFile(record);
    // Checked only after the removal, so a record without a usable signal is not read again at
    // each launch.
    if (!report) return;
    (void)crashReports_.save(files_, *report, "crash", clock_.now());
    log_.log(DiagnosticCategory::app, "crashReport.received", DiagnosticLevel::warning,
             {{DiagnosticField::count, DiagnosticValue::integer(1)},
              {DiagnosticField::buffers, DiagnosticValue::integer(0)},
              {DiagnosticField::kind, DiagnosticValue::token("other")}});
    crashReportArrived(crashedAt);
}

// The record must carry a signal line like a crash record does, or no report is made. The stored
// file counts towards the same limit as the crash reports.
void DiagnosticsCenter::hangSampled(std::string_view record) const {
    std::optional<std::string> report = CrashRecord::reportJSON(record);
    if (!report) return;
    (void)crashReports_.save(files_, *report, "hang", clock_.now());
    log_.log(DiagnosticCategory::app, "crashReport.received", DiagnosticLevel::info,
             {{DiagnosticField::count, DiagnosticValue::integer(0)},
              {DiagnosticField::buffers, DiagnosticValue::integer(1)},
              {DiagnosticField::kind, DiagnosticValue::token("hang")}});
}

// Does nothing once an incident was raised in this run, while there are no incidents to keep, or
// while one still waits for an answer, so a new report never replaces the question already open.
void DiagnosticsCenter::crashReportArrived(Timestamp crashedAt) {
    if (askedThisLaunch_ || !incidents_ || incidents_->state().pending) return;
    incidents_->noteCrashReport(crashedAt, clock_.now());
    // noteCrashReport() may decide against an incident, so the state is read again. The flag is
    // set only when one was really raised, which leaves room for a later report.
    if (!incidents_->state().pending) return;
    askedThisLaunch_ = true;
    pendingIncident.set(incidents_->state().pending);
}

void DiagnosticsCenter::crashPromptShown() {
    // Only the stored incident is acknowledged; pendingIncident keeps its value, so the prompt on
    // screen still has what it shows until it is answered.
    if (launched_ && incidents_) incidents_->acknowledge(clock_.now());
}

void DiagnosticsCenter::answerCrashPrompt(bool sendReport) {
    log_.log(
        DiagnosticCategory::app, "crashPrompt.answered", DiagnosticLevel::info,
        {{DiagnosticField::result, sendReport ? DiagnosticValue::token("send") : DiagnosticValue::token("notNow")}});
    // Acknowledged here as well, so the answer counts even if crashPromptShown() was not called
    // before it.
    if (launched_ && incidents_) incidents_->acknowledge(clock_.now());
    pendingIncident.set(std::nullopt);
    // Raised last, so whoever acts on it finds the incident already cleared.
    if (sendReport) feedbackFromCrashPrompt.set(true);
}

void DiagnosticsCenter::checkPermissions(ConstantText reason, const FeedbackAccess& now) {
    // permissions_ starts empty, and an empty optional never equals a value, so the first check
    // gets through. `reason` takes no part in the comparison: another reason with the same states
    // logs nothing.
    if (permissions_ == now) return;
    permissions_ = now;
    log_.log(DiagnosticCategory::permissions, "permissions.state", DiagnosticLevel::info,
             {{DiagnosticField::reason, DiagnosticValue::token(reason)},
              {DiagnosticField::micPermission, permissionValue(now.microphone)},
              {DiagnosticField::screenPermission, permissionValue(now.systemAudio)},
              {DiagnosticField::speechPermission, permissionValue(now.speech)},
              {DiagnosticField::systemAudioOnlyPermission, permissionValue(now.systemAudioOnly)}});
}

void DiagnosticsCenter::watchSleep(SleepWatch& sleep) {
    // The callback uses `this`, so the observation is kept in a member of the center rather than
    // in a local. A second call replaces the observation held.
    sleeping_ = sleep.observe([this](bool sleeping) {
        if (sleeping) {
            log_.log(DiagnosticCategory::app, "system.willSleep");
        } else {
            log_.log(DiagnosticCategory::app, "system.didWake");
        }
    });
}

// Whatever text the bus holds, one of five fixed words comes out, so the raw text never reaches
// the log. "pci" gives "builtIn", an empty text "virtual" and an unlisted bus "other".
ConstantText DiagnosticsCenter::deviceKind(std::string_view bus) {
    if (bus == "usb") return "usb";
    if (bus == "bluetooth") return "bluetooth";
    if (bus == "pci" || bus == "isa" || bus == "platform") return "builtIn";
    if (bus.empty()) return "virtual";
    return "other";
}

void DiagnosticsCenter::audioEvent(const AudioEvent& event) const {
    const bool added = event.kind == AudioEvent::Kind::inputDeviceAdded;
    if (!added && event.kind != AudioEvent::Kind::inputDeviceRemoved) return;
    // Each literal becomes a ConstantText before the choice is made; a conditional over two
    // literals of different length would yield a plain character pointer instead.
    log_.log(DiagnosticCategory::app, added ? ConstantText("device.connected") : ConstantText("device.disconnected"),
             DiagnosticLevel::info, {{DiagnosticField::deviceKind, DiagnosticValue::token(deviceKind(event.bus))}});
}

void DiagnosticsCenter::recordingChanged(bool recording) {
    // Without a marker, that is before launch(), after terminate() or while another process holds
    // it, the change is dropped.
    if (marker_) marker_->setRecording(recording);
}

// Clearing launched_ first makes a second call do nothing.
void DiagnosticsCenter::terminate() {
    if (!launched_) return;
    launched_ = false;
    log_.log(DiagnosticCategory::app, "quit");
    // Flushed before the marker ends: if the process dies while writing, the marker is still there
    // and the next launch sees an unclean end.
    log_.flush();
    if (marker_) marker_->end();
    marker_.reset();
}

std::expected<std::string, std::string> DiagnosticsCenter::diagnosticsArchive(std::string_view systemDetails) {
    // Logged before the archive is made and flushed with the rest, so the archive holds the
    // line that says it was made, whether or not making it succeeds.
    log_.log(DiagnosticCategory::app, "diagnostics.zipCreated",
             {{DiagnosticField::count, DiagnosticValue::integer(static_cast<std::int64_t>(log_.logFiles().size()))},
              {DiagnosticField::kind, DiagnosticValue::token("feedback")}});
    log_.flush();
    // The log files are listed anew after the flush instead of reusing the list that was counted,
    // so the archive goes by what is there once the queued lines are written. The home directory
    // is the one the store scrubs with, so both passes look for the same path.
    return DiagnosticsArchive::bytes(files_, {.logFiles = log_.logFiles(),
                                              .crashReports = crashReports_.files(),
                                              .systemDetails = std::string(systemDetails),
                                              .homeDirectory = crashReports_.homeDirectory,
                                              .madeAt = TimeZone::current().civilTime(clock_.now())});
}

std::expected<std::filesystem::path, std::string> DiagnosticsCenter::makeDiagnosticsZip(
    std::string_view systemDetails) {
    std::expected<std::string, std::string> archive = diagnosticsArchive(systemDetails);
    if (!archive) return std::unexpected(archive.error());
    const std::filesystem::path folder = defaultArchiveDirectory();
    const auto seconds = static_cast<std::time_t>(clock_.now().unixSeconds());
    std::tm local{};
    ::localtime_r(&seconds, &local);
    // The format gives 17 characters, such as "2025-12-15-014501", so the buffer has room to
    // spare. Two archives made in the same second share a name, and the later one replaces the
    // earlier.
    char stamp[32];
    const std::size_t length = std::strftime(stamp, sizeof(stamp), "%Y-%m-%d-%H%M%S", &local);
    const std::string name = std::string(kArchivePrefix) + std::string(stamp, length) + std::string(kArchiveSuffix);
    // The archive holds the log and the crash reports: for this person's eyes only, also where
    // the folder was made before with other permissions.
    if (!files_.createFolder(folder, 0700) || !files_.setPermissions(folder, 0700) ||
        !files_.replaceAtomically(folder / name, *archive, 0600)) {
        return std::unexpected("The diagnostics zip could not be made.");
    }
    // Only the newest stays; an archive that cannot be removed is left beside it.
    if (std::expected<std::vector<std::string>, FileError> entries = files_.listFolder(folder, HiddenEntries::skip)) {
        for (const std::string& entry : *entries) {
            // Both ends of the name must match, so other files in the folder stay. With the new
            // archive excluded by name, an entry like "Nolt-diagnostics-2025-12-14-091500.zip"
            // goes.
            if (entry != name && entry.starts_with(kArchivePrefix) && entry.ends_with(kArchiveSuffix)) {
                (void)files_.removeFile(folder / entry);
            }
        }
    }
    return folder / name;
}

void DiagnosticsCenter::revealLogs(Desktop& desktop) {
    // Flushed before the files are listed, so a log file that exists only after the write is found
    // too.
    log_.flush();
    const std::vector<std::filesystem::path> logs = log_.logFiles();
    // Takes the last entry as the newest, so it relies on logFiles() listing the oldest first.
    desktop.reveal(logs.empty() ? logsDirectory_ : logs.back());
}

}  // namespace nolt
