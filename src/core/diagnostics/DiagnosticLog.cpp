/*
 * Turns each event into a JSON line on the caller's thread and leaves mirroring and file writing
 * to one serial queue. log, note and configure go through handOver into a list under a mutex;
 * writePending swaps that list out and works through it in order, passing event lines to writeLine
 * and on to append. append opens the file on demand, rotates it when a line would not fit, and
 * drops the line on failure. The state of the open file has no lock, so whatever touches it must
 * run on the queue.
 */
#include "core/diagnostics/DiagnosticLog.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

#include "core/base/BundleIdentifier.h"
#include "core/base/MutexLock.h"
#include "core/base/SystemClock.h"
#include "core/diagnostics/SyslogMirror.h"
#include "core/files/PosixFileSystem.h"
#include "core/text/Utf8.h"

namespace nolt {

namespace {

bool isEventNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
}

}  // namespace

// The limits are raised before use: a maxFileBytes of -1 becomes 200 before the cast to unsigned
// would turn it into a huge limit, and a maxFiles of 0 becomes 1, so rotate never asks for a
// negative index.
DiagnosticLog::DiagnosticLog(Settings settings, FileSystem& files, const Clock& clock, DiagnosticMirror& mirror)
    : files_(files), clock_(clock), mirror_(mirror), homeDirectory_(std::move(settings.homeDirectory)),
      maxFileBytes_(static_cast<std::uint64_t>(std::max(settings.maxFileBytes, kMinimumMaxFileBytes))),
      maxFiles_(std::max(settings.maxFiles, kMinimumMaxFiles)), mirrorToUnifiedLog_(settings.mirrorToUnifiedLog),
      unwritable_(std::move(settings.unwritable)), folder_(std::move(settings.directory)),
      queue_(BundleIdentifier::followedBy(".diagnostic-log"), SerialQueue::Priority::utility) {}

DiagnosticLog& DiagnosticLog::shared() {
    // Made once, never destroyed: a static destructor would join the queue's thread during exit,
    // while other statics it uses may already be gone.
    static DiagnosticLog* const instance = [] {
        auto* files = new PosixFileSystem;
        auto* clock = new SystemClock;
        auto* mirror = new SyslogMirror(std::string(BundleIdentifier::value));
        return new DiagnosticLog(Settings{}, *files, *clock, *mirror);
    }();
    return *instance;
}

void DiagnosticLog::event(DiagnosticCategory category, ConstantText event, DiagnosticLevel level,
                          const DiagnosticFields& fields) {
    shared().log(category, event, level, fields);
}

void DiagnosticLog::event(DiagnosticCategory category, ConstantText event, const DiagnosticFields& fields) {
    shared().log(category, event, DiagnosticLevel::info, fields);
}

void DiagnosticLog::log(DiagnosticCategory category, ConstantText event, const DiagnosticFields& fields) {
    log(category, event, DiagnosticLevel::info, fields);
}

void DiagnosticLog::log(DiagnosticCategory category, ConstantText event, DiagnosticLevel level,
                        const DiagnosticFields& fields) {
    // Everything of the line but its time, joined here; the queue puts the time in front. The
    // buffer is the thread's own and keeps its memory from call to call.
    thread_local std::string rest;
    rest.clear();
    rest.append("\"cat\":\"").append(storedText(category)).append("\",\"event\":\"");
    if (event.isEventName()) {
        rest.append(event.view());
    } else {
        for (char c : event.view()) {
            if (isEventNameCharacter(c)) rest.push_back(c);
        }
    }
    rest.push_back('"');
    if (level != DiagnosticLevel::info) rest.append(",\"level\":\"").append(storedText(level)).push_back('"');
    // A rendered value goes in without added quotes, so it has to be a complete JSON value itself.
    for (const auto& [field, value] : fields) {
        rest.append(",\"").append(storedText(field)).append("\":").append(value.rendered());
    }
    rest.push_back('}');
    // The clock is read before the list's lock is taken, so lines of two threads stand in
    // hand-over order even where their times differ the other way.
    handOver(Pending{.time = clock_.now(), .category = category, .level = level}, rest, nullptr);
}

void DiagnosticLog::note(DiagnosticCategory category, DiagnosticLevel level, std::string_view sentence) {
    handOver(Pending{.category = category, .level = level, .notes = true}, sentence, nullptr);
}

// A null `folder` means no folder change; a pointer to an empty optional means a change to no
// folder. After texts of 3 and 2 bytes the ends are 3 and 5, so the second text is bytes 3 and 4.
// A folder change adds no text and repeats the end before it.
void DiagnosticLog::handOver(Pending pending, std::string_view text, std::optional<std::filesystem::path>* folder) {
    bool first;
    {
        MutexLock lock(pendingMutex_);
        // Read under the same lock as the swap in writePending, so a line either joins a list
        // whose wake-up is on its way or causes one itself.
        first = pending_.empty();
        pending_.texts.append(text);
        pending.end = pending_.texts.size();
        pending_.entries.push_back(pending);
        if (folder != nullptr) pending_.folders.push_back(std::move(*folder));
    }
    // Whoever finds the list empty wakes the queue; later lines ride along until it takes them.
    if (first) queue_.async([this] { writePending(); });
}

void DiagnosticLog::PendingList::clear() {
    texts.clear();
    entries.clear();
    folders.clear();
}

void DiagnosticLog::writePending() {
    // Called again from within (a mirror that flushes, say), the lines already taken go on in order.
    if (writingPending_) return;
    writingPending_ = true;
    {
        MutexLock lock(pendingMutex_);
        // taken_ was emptied by the last run, so callers get an empty list back, and the lock is
        // not held during file work.
        std::swap(taken_, pending_);
    }
    std::size_t start = 0;
    std::size_t nextFolder = 0;
    for (const Pending& pending : taken_.entries) {
        if (pending.configures) {
            setFolder(std::move(taken_.folders[nextFolder++]));
        } else if (pending.notes) {
            if (mirrorToUnifiedLog_) {
                mirror_.send(pending.category, pending.level,
                             DiagnosticRedaction::scrub(
                                 std::string_view(taken_.texts).substr(start, pending.end - start), homeDirectory_));
            }
        } else {
            writeLine(pending.time, pending.category, pending.level,
                      std::string_view(taken_.texts).substr(start, pending.end - start));
        }
        start = pending.end;
    }
    taken_.clear();  // keeps its memory for the next swap
    writingPending_ = false;
}

DiagnosticFields DiagnosticLog::errorFields(const std::error_code& error) {
    return {{DiagnosticField::errorDomain, DiagnosticValue::domain(error.category().name())},
            {DiagnosticField::errorCode, DiagnosticValue::integer(error.value())}};
}

void DiagnosticLog::configure(std::optional<std::filesystem::path> directory) {
    handOver(Pending{.configures = true}, {}, &directory);
}

void DiagnosticLog::setFolder(std::optional<std::filesystem::path> directory) {
    closeHandle();
    tornFrom_.reset();
    separatorNeeded_ = false;
    unwritableTold_ = false;
    folder_ = std::move(directory);
}

std::optional<std::filesystem::path> DiagnosticLog::directory() {
    return queue_.sync([this] {
        // Applies folder changes still waiting in the list; a wake-up queued for them may then
        // find it empty, which does no harm.
        writePending();
        return folder_;
    });
}

void DiagnosticLog::flush() {
    queue_.sync([this] {
        writePending();
        if (handle_) (void)handle_->sync();
    });
}

std::vector<std::filesystem::path> DiagnosticLog::logFiles() {
    return queue_.sync([this] {
        writePending();
        return files();
    });
}

std::vector<std::string> DiagnosticLog::tail(int lines) {
    if (lines <= 0) return {};
    const auto wanted = static_cast<std::size_t>(lines);
    return queue_.sync([this, wanted] {
        writePending();
        // Gathered newest first, then turned around.
        std::vector<std::string> newestFirst;
        const std::vector<std::filesystem::path> existing = files();
        for (auto file = existing.rbegin(); file != existing.rend() && newestFirst.size() < wanted; ++file) {
            const auto text = files_.readFile(*file, std::numeric_limits<std::uint64_t>::max());
            if (!text || !Utf8::isValid(*text)) continue;
            std::string_view rest = *text;
            while (!rest.empty() && newestFirst.size() < wanted) {
                const std::size_t lastBreak = rest.rfind('\n');
                const std::size_t start = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
                // For "a\nb\n" the first round finds nothing after the last break and adds no
                // line; the next rounds add "b" and then "a".
                if (start < rest.size()) newestFirst.emplace_back(rest.substr(start));
                rest = rest.substr(0, lastBreak == std::string_view::npos ? 0 : lastBreak);
            }
        }
        std::reverse(newestFirst.begin(), newestFirst.end());
        return newestFirst;
    });
}

void DiagnosticLog::writeLine(Timestamp time, DiagnosticCategory category, DiagnosticLevel level,
                              std::string_view rest) {
    std::string line;
    // The opening takes 32 bytes: 6 up to the time, 24 for the time, 2 for the quote and comma
    // after it.
    line.reserve(32 + rest.size());
    line.append("{\"t\":\"").append(time.iso8601WithMilliseconds().value_or("")).append("\",").append(rest);
    line = DiagnosticRedaction::scrubJSON(line, homeDirectory_);
    if (mirrorToUnifiedLog_) mirror_.send(category, level, line);
    line.push_back('\n');
    append(line);
}

void DiagnosticLog::append(std::string_view line) {
    if (openHandle() == nullptr) return;
    // An empty file is not rotated, so a line longer than the limit still gets written. With a
    // limit of 200 and 150 bytes in the file, a line of 50 just fits; 51, or 50 plus a separator,
    // rotates.
    if (currentSize_ > 0 && currentSize_ + line.size() + (separatorNeeded_ ? 1 : 0) > maxFileBytes_) {
        rotate();
        if (openHandle() == nullptr) return;
    }
    std::string separated;
    if (separatorNeeded_) {
        separated.reserve(line.size() + 1);
        separated.append("\n").append(line);
        line = separated;
    }
    if (auto written = handle_->append(line); !written) {
        // The files layer cuts a torn line away again; should that fail too, the next open
        // tries once more.
        if (written.error().bytesWritten > 0) tornFrom_ = currentSize_;
        closeHandle();
        return;
    }
    separatorNeeded_ = false;
    currentSize_ += line.size();
}

// Each failing return leaves handle_ null, so the next line tries the whole opening again and
// writing resumes once the folder takes the file.
WritableFile* DiagnosticLog::openHandle() {
    if (handle_) return handle_.get();
    if (!folder_) return nullptr;
    if (auto created = files_.createFolder(*folder_); !created) {
        tellUnwritable(created.error());
        return nullptr;
    }
    auto opened = files_.openForAppending(url(0));  // creates a missing file
    if (!opened) {
        tellUnwritable(opened.error());
        return nullptr;
    }
    auto end = (*opened)->size();
    if (!end) {
        tellUnwritable(end.error());
        return nullptr;
    }
    // If the failed append began at 1000 and the file is 1040 long, it is cut back to 1000; at
    // 1000 nothing is left to cut.
    if (tornFrom_ && *end > *tornFrom_) {
        if ((*opened)->truncate(*tornFrom_)) {
            end = *tornFrom_;
        } else {
            separatorNeeded_ = true;
        }
    }
    // Forgotten after one try: lines are appended from here on, and a mark kept longer would make
    // a later open cut them away too.
    tornFrom_.reset();
    // An empty file, such as a new one after rotation, has no unfinished line to separate from.
    if (*end == 0) separatorNeeded_ = false;
    handle_ = std::move(*opened);
    currentSize_ = *end;
    return handle_.get();
}

// Needs folder_ to be set, which openHandle checks first. Only setFolder resets the flag, so a
// folder that recovers and fails again is not told twice.
void DiagnosticLog::tellUnwritable(const FileError& error) {
    if (unwritableTold_) return;
    unwritableTold_ = true;
    // The person's own terminal or journal: the folder is named as it is, for them to mend.
    const std::string sentence =
        "Nolt's diagnostics are off: its log cannot be written in " + folder_->string() + ". " + error.message();
    if (unwritable_) {
        unwritable_(sentence);
    } else {
        std::fprintf(stderr, "%s\n", sentence.c_str());
    }
}

void DiagnosticLog::closeHandle() {
    if (handle_) (void)handle_->close();
    handle_.reset();
}

void DiagnosticLog::rotate() {
    closeHandle();
    currentSize_ = 0;
    // With one file kept this removes "nolt.log" itself. Failures are ignored: whatever stays
    // in place is opened again and appended to.
    (void)files_.removeFile(url(maxFiles_ - 1));
    // Runs from the highest index down so that each target name is vacated first: with 5 files, 4
    // is removed, then 3 becomes 4, 2 becomes 3, 1 becomes 2 and 0 becomes 1.
    for (int index = maxFiles_ - 2; index >= 0; --index) {
        if (files_.exists(url(index))) (void)files_.rename(url(index), url(index + 1));
    }
}

std::filesystem::path DiagnosticLog::url(int index) const {
    if (index == 0) return *folder_ / fileName;
    return *folder_ / ("nolt." + std::to_string(index) + ".log");
}

std::vector<std::filesystem::path> DiagnosticLog::files() {
    std::vector<std::filesystem::path> existing;
    if (!folder_) return existing;
    // A higher index is an older file, so counting down gives the oldest first, the order tail
    // relies on.
    for (int index = maxFiles_ - 1; index >= 0; --index) {
        if (files_.exists(url(index))) existing.push_back(url(index));
    }
    return existing;
}

}  // namespace nolt
