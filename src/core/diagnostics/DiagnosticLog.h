// The app's one structured diagnostic log. Subsystems call DiagnosticLog::event with a category,
// an event name fixed in the code, a level and typed fields; each event becomes one JSON object
// on one line:
//
//   {"t":"2026-03-05T14:07:09.042Z","cat":"app","event":"app.launch","level":"warning",<fields>}
//
// "t" is the time of the call in UTC, "level" appears only for warnings and errors, the fields
// follow in byte order of their names, and nothing else (no spaces) is added. The line's values
// are scrubbed of user and volume names (DiagnosticRedaction::scrubJSON, so the line stays
// JSON whatever the home folder is called), and it is sent to the mirror (the system log)
// and appended to "nolt.log" in the configured folder. Above maxFileBytes the file is rotated:
// "nolt.log" becomes "nolt.1.log", which becomes "nolt.2.log", up to maxFiles - 1; the oldest
// goes. A note (note()) is a sentence for the system log alone: it goes to the mirror, scrubbed
// the same way and in order with the lines, and never into the files. Every file problem ends
// in a dropped line, never in an error for the caller; a folder
// where the file cannot be made or opened is told once (Settings::unwritable), as diagnostics
// are off until it can be.
//
// Threads: log() and event() may be called from any thread at any time; they filter the event
// name, join the fields and read the clock on the caller's thread, then hand the line to the
// log's own serial queue and return without waiting for the disk. Lines wait in one list that
// the queue takes whole, so a burst of lines costs the callers a short lock each and the queue
// one wake-up. All file work, and the state of the open file, belong to the queue, so lines
// reach the file in the order their calls handed them over. configure() is handed over the
// same way, in order with the lines. flush(), logFiles(), tail() and directory() wait for the
// queue; from the queue itself they run at once.
//
// The shared instance is made on first use (so a program that never logs starts no thread) and
// lives as long as the process: no static destructor joins its queue at exit. The app flushes it
// on quit. Other instances are for tests: they take the file system, clock and mirror they are
// given, and going away they finish every queued line and close their file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/base/Clock.h"
#include "core/base/Mutex.h"
#include "core/base/SerialQueue.h"
#include "core/base/Timestamp.h"
#include "core/diagnostics/ConstantText.h"
#include "core/diagnostics/DiagnosticCategory.h"
#include "core/diagnostics/DiagnosticFields.h"
#include "core/diagnostics/DiagnosticLevel.h"
#include "core/diagnostics/DiagnosticMirror.h"
#include "core/diagnostics/DiagnosticRedaction.h"
#include "core/files/FileSystem.h"

namespace nolt {

class DiagnosticLog {
public:
    // The current file's name; older files are "nolt.<index>.log".
    static constexpr std::string_view fileName = "nolt.log";
    // Smaller settings are raised to these.
    static constexpr std::int64_t kMinimumMaxFileBytes = 200;
    static constexpr int kMinimumMaxFiles = 1;

    struct Settings {
        // Where the files live; none until configure() gives a folder.
        std::optional<std::filesystem::path> directory;
        // Replaced by "~" in every line.
        std::string homeDirectory = DiagnosticRedaction::currentHomeDirectory();
        // The size above which the current file is rotated.
        std::int64_t maxFileBytes = 2'000'000;
        // How many files are kept, the current one included.
        int maxFiles = 5;
        bool mirrorToUnifiedLog = true;
        // Told, on the log's queue, the first time after each configure() that the folder
        // cannot take the file: a sentence that diagnostics are off, naming the folder and why.
        // Unset: the sentence goes to standard error.
        std::function<void(const std::string& sentence)> unwritable;
    };

    // `files`, `clock` and `mirror` must outlive the log.
    DiagnosticLog(Settings settings, FileSystem& files, const Clock& clock, DiagnosticMirror& mirror);
    DiagnosticLog(const DiagnosticLog&) = delete;
    DiagnosticLog& operator=(const DiagnosticLog&) = delete;

    // The process-wide log: the running system's files and clock, mirrored to syslog under the
    // app's identity, the current user's home, 2,000,000 bytes, 5 files, no folder yet.
    static DiagnosticLog& shared();

    // log() on the shared instance: what the subsystems call.
    static void event(DiagnosticCategory category, ConstantText event, DiagnosticLevel level = DiagnosticLevel::info,
                      const DiagnosticFields& fields = {});
    static void event(DiagnosticCategory category, ConstantText event, const DiagnosticFields& fields);

    // Queues one line; returns at once. Of the event name only ASCII letters, digits, "." and
    // "_" are kept.
    void log(DiagnosticCategory category, ConstantText event, DiagnosticLevel level = DiagnosticLevel::info,
             const DiagnosticFields& fields = {});
    void log(DiagnosticCategory category, ConstantText event, const DiagnosticFields& fields);
    // Queues a sentence for the mirror alone, for whoever reads the system log; returns at once.
    void note(DiagnosticCategory category, DiagnosticLevel level, std::string_view sentence);

    // The errorDomain and errorCode fields of an error, for merging into an event's fields: the
    // domain is the error category's name (at most 80 characters of ASCII letters, digits, "_"
    // and ".", else "other"), the code its value.
    static DiagnosticFields errorFields(const std::error_code& error);

    // Queued: closes the open file and writes later lines into `directory` (created as needed);
    // none stops file writing, and later lines only reach the mirror.
    void configure(std::optional<std::filesystem::path> directory);
    // The configured folder, once everything queued before has run.
    std::optional<std::filesystem::path> directory();

    // Returns once every line queued before the call is in the file and the file's data has
    // been asked to reach the disk (a failure of that is ignored).
    void flush();
    // The log files that exist, oldest first ("nolt.4.log" ... "nolt.log"); empty without a folder.
    std::vector<std::filesystem::path> logFiles();
    // Up to `lines` of the most recent non-empty lines, oldest first, across the files. Files
    // that cannot be read or are not UTF-8 are skipped.
    std::vector<std::string> tail(int lines);

private:
    // A line without its time, or a change of folder, waiting for the queue.
    struct Pending {
        Timestamp time;
        DiagnosticCategory category = DiagnosticCategory::app;
        DiagnosticLevel level = DiagnosticLevel::info;
        // Where the line's text ends in PendingList::texts (it starts where the one before ends).
        std::size_t end = 0;
        // A change of folder: the next of PendingList::folders.
        bool configures = false;
        // A note: its text goes to the mirror as it is, without a time.
        bool notes = false;
    };

    // Everything handed over and not yet taken by the queue. The texts share one buffer, and the
    // queue hands the emptied list back, so that in a steady flow no line allocates memory and
    // no memory is freed on another thread than the one that allocated it.
    struct PendingList {
        std::string texts;
        std::vector<Pending> entries;
        std::vector<std::optional<std::filesystem::path>> folders;

        bool empty() const { return entries.empty(); }
        void clear();
    };

    // Adds one entry (with the line's text, or the folder of a change) to the pending list.
    void handOver(Pending pending, std::string_view text, std::optional<std::filesystem::path>* folder);
    // On the queue: writes every line handed over so far, and applies folder changes in order.
    void writePending();
    void setFolder(std::optional<std::filesystem::path> directory);
    void writeLine(Timestamp time, DiagnosticCategory category, DiagnosticLevel level, std::string_view rest);
    void append(std::string_view line);
    WritableFile* openHandle();
    void tellUnwritable(const FileError& error);
    void closeHandle();
    void rotate();
    std::filesystem::path url(int index) const;
    std::vector<std::filesystem::path> files();

    FileSystem& files_;
    const Clock& clock_;
    DiagnosticMirror& mirror_;
    const std::string homeDirectory_;
    const std::uint64_t maxFileBytes_;
    const int maxFiles_;
    const bool mirrorToUnifiedLog_;
    const std::function<void(const std::string&)> unwritable_;

    Mutex pendingMutex_;
    PendingList pending_ GUARDED_BY(pendingMutex_);

    // On the queue only.
    PendingList taken_;
    bool writingPending_ = false;
    std::optional<std::filesystem::path> folder_;
    std::unique_ptr<WritableFile> handle_;
    std::uint64_t currentSize_ = 0;
    // Where a failed append began when part of it may still be in the file; the next open cuts
    // the file back to it.
    std::optional<std::uint64_t> tornFrom_;
    // The file ends in part of a line that could not be cut away: the next line starts with a
    // line feed so that it never continues that part.
    bool separatorNeeded_ = false;
    // The folder was told to be unwritable since it was configured.
    bool unwritableTold_ = false;

    // Last, so that it is destroyed first: its queued lines still use the members above.
    SerialQueue queue_;
};

}  // namespace nolt
