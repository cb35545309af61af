// The capture journal of one recording run: the write-ahead record of the run in the meeting
// folder ("capture-journal.jsonl", lines of CaptureJournalEntry). The run's producer hands it
// entries from its own time-critical queue; the journal encodes and appends them on a serial
// queue of its own, so the producer never waits for the disk. Asked to, it makes the journal,
// and the audio files the producer names, durable with fsync, but no more often than once per
// sync interval (on the monotonic clock, so a wall clock set back cannot stop syncs) unless a
// sync is forced. It keeps statistics of its writes and syncs; no failure reaches the caller.
//
// Appends are whole lines or nothing: the files layer retries interrupted and short writes
// and cuts a line that failed part-way back off the file, so a failed write never glues two
// entries together. A folder it makes has its parent synced, and the folder is synced after
// the journal file is created; failed syncs are counted and recorded, never taken for success.
//
// The type-level functions read journals back (read, lastEntry, sessions, replay); they take
// no lock and never write.
//
// Threads: append, flush, close, abandon and stats may be called from any thread; flush,
// close and abandon wait for the queue and must not be called from a completion (which runs
// on the queue). The FileSystem and Clock must outlive the journal. Destroying the journal
// writes everything queued first; the owner ends every journal with close() or abandon().
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Clock.h"
#include "core/base/Mutex.h"
#include "core/base/MutexLock.h"
#include "core/base/SerialQueue.h"
#include "core/capture/CaptureJournalEntry.h"
#include "core/capture/CaptureJournalReplay.h"
#include "core/files/FileSystem.h"

namespace nolt {

class CaptureJournal {
public:
    using Replay = CaptureJournalReplay;
    using Completion = std::move_only_function<void()>;

    static constexpr std::string_view filename = "capture-journal.jsonl";
    // The interval at which producers write "heartbeat" entries.
    static constexpr double heartbeatSeconds = 5.0;
    // lastEntry reads at most this much of the file's end.
    static constexpr std::int64_t tailBytes = 16384;

    struct Stats {
        // Entries whose line was written whole, and their bytes (line feeds included).
        std::int64_t entries = 0;
        std::int64_t bytes = 0;
        // Failed opens of the journal, entries that failed to encode, writes that failed.
        std::int64_t failedWrites = 0;
        // Sync passes run (each covers the journal and the audio files listed with it).
        std::int64_t syncs = 0;
        // Syncs of the journal, an audio file or the folder that failed.
        std::int64_t failedSyncs = 0;
        // Monotonic time of all sync passes, and the longest one.
        double syncSeconds = 0;
        double maxSyncSeconds = 0;
        // Monotonic time spent writing entries (opening, encoding, writing; failures included).
        double writeSeconds = 0;
        // Producer-side figures; the journal itself leaves them 0 (producers keep their own).
        double callerSeconds = 0;
        double maxCallerSeconds = 0;
        std::int64_t slowCallerCalls = 0;
        double maxCallerCPUSeconds = 0;
        // The most recent failure's text; a later success does not clear it.
        std::optional<std::string> lastError;

        bool operator==(const Stats&) const = default;
    };

    // A journal in `directory` (the meeting folder). Touches nothing on disk.
    CaptureJournal(FileSystem& files, const Clock& clock, const std::filesystem::path& directory,
                   double syncInterval = 5.0);
    ~CaptureJournal();
    CaptureJournal(const CaptureJournal&) = delete;
    CaptureJournal& operator=(const CaptureJournal&) = delete;

    // The journal's location in a folder, without making a journal.
    static std::filesystem::path url(const std::filesystem::path& directory);

    const std::filesystem::path& url() const { return url_; }
    double syncInterval() const { return syncInterval_; }

    // Queues the entry and returns at once. On the queue: writes it; with `sync`, runs a sync
    // pass over the journal and `audioFiles` unless one ran less than the sync interval ago
    // (`force` runs it regardless); then runs `then`, whatever happened.
    void append(CaptureJournalEntry entry, bool sync = false, bool force = false,
                std::vector<std::filesystem::path> audioFiles = {}, Completion then = {});

    // Returns once everything appended before it has been written, synced and completed.
    void flush();
    // flush(), then a forced sync pass and the file closed. A later append opens it again.
    void close();
    // flush(), then the file closed without a sync.
    void abandon();

    // A consistent copy of the statistics.
    Stats stats() const;

    // --- Reading ------------------------------------------------------------------------

    // Every readable entry of the journal at `path`, in file order; lines that do not decode
    // are skipped; nothing when the file cannot be read.
    static std::vector<CaptureJournalEntry> read(FileSystem& files, const std::filesystem::path& path);
    // The last readable entry within the file's last 16,384 bytes.
    static std::optional<CaptureJournalEntry> lastEntry(FileSystem& files, const std::filesystem::path& path);
    // The session texts of `entries`, each once, in order of first appearance.
    static std::vector<std::string> sessions(const std::vector<CaptureJournalEntry>& entries);
    // The run `session` rebuilt from its entries, applied in order; nothing without any.
    static std::optional<Replay> replay(const std::vector<CaptureJournalEntry>& entries, std::string_view session);

private:
    // One append, as the queue takes it.
    struct Work {
        CaptureJournalEntry entry;
        bool sync = false;
        bool force = false;
        std::vector<std::filesystem::path> audioFiles;
        Completion then;
    };

    // On the queue: everything appended so far, in order.
    void drain();
    void write(const CaptureJournalEntry& entry);
    void syncCheck(bool force, const std::vector<std::filesystem::path>& audioFiles);
    void closeFile();
    void recordFailedWrite(std::string text, double started);
    void recordFailedSync(std::string text);
    template <class Change>
    void updateStats(Change change) {
        MutexLock lock(statsLock_);
        change(stats_);
    }

    FileSystem& files_;
    const Clock& clock_;
    const std::filesystem::path directory_;
    const std::filesystem::path url_;
    const double syncInterval_;
    // Used on the queue only.
    std::unique_ptr<WritableFile> file_;
    std::optional<double> lastSync_;

    mutable Mutex statsLock_;
    Stats stats_ GUARDED_BY(statsLock_);

    // Appends not yet taken by the queue. The producer only adds to this list and submits a
    // drain when it was empty, so a busy queue costs the producer no queue work at all.
    Mutex pendingLock_;
    std::deque<Work> pending_ GUARDED_BY(pendingLock_);

    // Last: destroyed first, so the queued work still finds everything above.
    SerialQueue queue_;
};

}  // namespace nolt
