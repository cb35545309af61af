// Keeping the index in step with the meeting files, and the rows one meeting becomes.

#include "core/index/IndexEntries.h"
#include "core/index/IndexSchema.h"
#include "core/index/LibraryIndex.h"
#include "core/index/OrderedPrefetch.h"
#include "core/model/MeetingTags.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

namespace nolt {

namespace {

using Value = SQLiteDatabase::Value;
using Failure = SQLiteDatabase::Failure;

// Entries of one meeting occupy the row ids key * kBlock ... key * kBlock + kBlock - 1.
constexpr std::int64_t kBlock = 1'000'000;
// Changed meetings read and written per transaction during an incremental synchronisation, so
// that a first synchronisation of a large library neither holds every meeting in memory nor
// keeps other writers waiting for all of it.
constexpr std::size_t kBatch = 200;
// After writing more meetings than this in one call, the write-ahead log is truncated.
constexpr int kLargeWrite = 200;

// Meetings a rebuild reads ahead of its writing. Reading one takes a tenth of writing it, but
// on a busy machine the reading thread can wait for a core far longer than that, and while the
// old rows are cleared it can only fill its queue: as many meetings as about 8 MiB of meeting
// files, at least a few dozen and at most some hundreds, keep the writing going meanwhile.
constexpr std::size_t kReadAhead = 32;
constexpr std::size_t kReadAheadMost = 512;
constexpr std::int64_t kReadAheadBytes = 8 << 20;

std::size_t readAhead(const std::vector<LibraryReader::Entry>& files) {
    std::int64_t bytes = 0;
    for (const LibraryReader::Entry& entry : files) {
        bytes += std::max<std::int64_t>(entry.fingerprint.size, 1);
    }
    if (files.empty()) {
        return kReadAhead;
    }
    const auto average = bytes / static_cast<std::int64_t>(files.size());
    return std::clamp(static_cast<std::size_t>(kReadAheadBytes / std::max<std::int64_t>(average, 1)), kReadAhead,
                      kReadAheadMost);
}

// A meeting read for a rebuild with the rows it becomes, made on the reading thread so that
// the writing thread only writes. Held by pointer: the entries are views into the meeting and
// its statements.
struct PreparedMeeting {
    LibraryMeeting meeting;
    std::vector<IndexedClaim> claims;
    std::vector<IndexEntries::Entry> entries;
};

Value text(const std::string& value) { return std::string_view(value); }
Value optionalText(const std::optional<std::string>& value) {
    return value ? Value(std::string_view(*value)) : Value(nullptr);
}
Value optionalTime(const std::optional<Timestamp>& value) {
    return value ? Value(value->secondsSinceReferenceDate()) : Value(nullptr);
}

// A meeting's statements and the links from their entries go in up to kRowsPerInsert rows a
// statement: a statement run per row costs several times the row itself. OR FAIL, not the
// default ABORT: a statement of several rows that may need undoing opens a savepoint, and the
// full-text table writes out its buffered terms at every savepoint, one small segment per
// meeting. The whole transaction is rolled back on a failure anyway.
constexpr std::size_t kRowsPerInsert = 16;
constexpr std::size_t kClaimRowValues = 11;
constexpr std::size_t kLinkRowValues = 2;

// The insert statements of 0 ... kRowsPerInsert rows that start with `head`, each row `row`.
std::vector<std::string> rowInserts(std::string_view head, std::string_view row) {
    std::vector<std::string> texts;
    for (std::size_t rows = 0; rows <= kRowsPerInsert; ++rows) {
        std::string sql(head);
        for (std::size_t i = 0; i < rows; ++i) {
            sql += i == 0 ? "" : ", ";
            sql += row;
        }
        texts.push_back(std::move(sql));
    }
    return texts;
}

const std::vector<std::string>& claimInserts() {
    static const std::vector<std::string> texts = rowInserts(
        "INSERT OR FAIL INTO claims(mkey, ord, claim_key, kind, text, state, passage_id, passage_seconds, "
        "passage_text, passage_source, by_assistant) VALUES ",
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    return texts;
}

const std::vector<std::string>& linkInserts() {
    static const std::vector<std::string> texts =
        rowInserts("INSERT OR FAIL INTO claim_entries(entry, ord) VALUES ", "(?, CAST(? AS INTEGER))");
    return texts;
}

// Inserts `values`, `columns` to a row, with `inserts` (rowInserts): whole groups of
// kRowsPerInsert rows, then the rest at once.
[[nodiscard]] std::expected<void, Failure> insertRows(SQLiteDatabase& database, const std::vector<std::string>& inserts,
                                                      std::size_t columns, std::span<const Value> values) {
    for (std::size_t start = 0; start < values.size();) {
        const std::size_t rows = std::min(kRowsPerInsert, (values.size() - start) / columns);
        std::expected<SQLiteDatabase::Statement*, Failure> statement = database.prepare(inserts[rows]);
        if (!statement) {
            return std::unexpected(statement.error());
        }
        if (std::expected<void, Failure> done = (*statement)->run(values.subspan(start, rows * columns)); !done) {
            return done;
        }
        start += rows * columns;
    }
    return {};
}

// A meeting to write: read from its file, or held by the caller with its passages apart.
struct SyncedMeeting {
    LibraryMeeting meeting;
    const LibraryIndex::HeldPassages* passages = nullptr;
};

// The meeting the caller holds for the entry's file as it is now, if any.
std::optional<SyncedMeeting> heldMeeting(const LibraryIndex::HeldMeetings& held, const LibraryReader::Entry& entry) {
    const auto found = held.find(entry.id);
    if (found == held.end() || found->second.fingerprint != entry.fingerprint || !found->second.meeting) {
        return std::nullopt;
    }
    std::optional<LibraryMeeting> meeting = found->second.meeting();
    if (!meeting) {
        return std::nullopt;
    }
    const std::optional<LibraryIndex::HeldPassages>& passages = found->second.passages;
    return SyncedMeeting{std::move(*meeting), passages ? &*passages : nullptr};
}

// Writes one meeting's entries as they come, into the row ids of its block; those beyond the
// block are left out. The first failure ends the writing and is kept.
class EntryWriter {
public:
    EntryWriter(SQLiteDatabase& database, std::int64_t key) : database_(database), first_(key * kBlock), next_(first_) {
        std::expected<SQLiteDatabase::Statement*, Failure> row = database.prepare(
            "INSERT INTO entries(rowid, text, kind, ref, state, seconds, source) VALUES (?, ?, ?, ?, ?, ?, ?)");
        if (row) {
            row_ = *row;
        } else {
            outcome_ = std::unexpected(row.error());
        }
    }

    void add(const IndexEntries::Entry& entry) {
        if (!outcome_ || next_ >= first_ + kBlock) {
            return;
        }
        const Value state = entry.state ? Value(*entry.state) : Value(nullptr);
        const Value seconds = entry.seconds ? Value(*entry.seconds) : Value(nullptr);
        outcome_ = row_->run({next_, entry.text, LibraryIndex::entryKindText(entry.kind), optionalText(entry.ref),
                              state, seconds, optionalText(entry.source)});
        if (!outcome_) {
            return;
        }
        // Kind texts are plain lower-case words: nothing to escape.
        kinds_ += next_ == first_ ? "\"" : ",\"";
        kinds_ += LibraryIndex::entryKindText(entry.kind);
        kinds_ += '"';
        if (entry.kind == LibraryIndex::EntryKind::claim) {
            // The claim's order, kept as text until the links are written.
            links_.push_back({next_, *entry.ref});
        }
        ++next_;
    }

    // The links from statement entries and the kinds of all entries.
    [[nodiscard]] std::expected<void, Failure> finish() {
        if (!outcome_) {
            return outcome_;
        }
        std::vector<Value> linkValues;
        linkValues.reserve(links_.size() * kLinkRowValues);
        for (const auto& [entry, order] : links_) {
            linkValues.insert(linkValues.end(), {entry, text(order)});
        }
        if (std::expected<void, Failure> done = insertRows(database_, linkInserts(), kLinkRowValues, linkValues);
            !done) {
            return done;
        }
        // The kinds of the meeting's entries go in with one statement, as a JSON array of their
        // texts in row id order: a statement run per entry costs several times the row itself.
        // OR FAIL for the reason kRowsPerInsert gives.
        std::expected<SQLiteDatabase::Statement*, Failure> kindRows =
            database_.prepare("INSERT OR FAIL INTO entry_kinds(entry, kind) SELECT ?1 + key, value FROM json_each(?2)");
        if (!kindRows) {
            return std::unexpected(kindRows.error());
        }
        return (*kindRows)->run({first_, text(kinds_ + ']')});
    }

private:
    SQLiteDatabase& database_;
    SQLiteDatabase::Statement* row_ = nullptr;
    const std::int64_t first_;
    std::int64_t next_;
    std::string kinds_ = "[";
    std::vector<std::pair<std::int64_t, std::string>> links_;
    std::expected<void, Failure> outcome_;
};

// Runs `work` inside "BEGIN IMMEDIATE" ... "COMMIT", rolling back when any step fails.
template <class Work>
[[nodiscard]] std::expected<void, Failure> inTransaction(SQLiteDatabase& database, Work&& work) {
    if (std::expected<void, Failure> begun = database.execute("BEGIN IMMEDIATE"); !begun) {
        return begun;
    }
    std::expected<void, Failure> done = work();
    if (done) {
        done = database.execute("COMMIT");
    }
    if (!done) {
        (void)database.execute("ROLLBACK");
    }
    return done;
}

}  // namespace

LibraryIndex::Result<LibraryIndex::SyncReport> LibraryIndex::sync(std::stop_token stop) { return sync(stop, {}); }

LibraryIndex::Result<LibraryIndex::SyncReport> LibraryIndex::sync(std::stop_token stop, const HeldMeetings& held) {
    std::lock_guard lock(mutex_);
    Result<SyncReport> report = syncLocked(false, stop, held);
    if (report) {
        return report;
    }
    if (!isDamage(report.error())) {
        return report;
    }
    if (Result<void> reset = this->reset(); !reset) {
        return std::unexpected(reset.error());
    }
    Result<SyncReport> rebuilt = syncLocked(true, stop);
    if (rebuilt) {
        rebuilt->rebuiltAfterDamage = true;
    }
    return rebuilt;
}

LibraryIndex::Result<LibraryIndex::SyncReport> LibraryIndex::rebuild(std::stop_token stop) {
    std::lock_guard lock(mutex_);
    if (!database_) {
        if (Result<void> reset = this->reset(); !reset) {
            return std::unexpected(reset.error());
        }
    }
    Result<SyncReport> report = syncLocked(true, stop);
    if (report || !isDamage(report.error())) {
        return report;
    }
    // Too damaged to clear: empty the file in place first.
    if (Result<void> reset = this->reset(); !reset) {
        return std::unexpected(reset.error());
    }
    return syncLocked(true, stop);
}

LibraryIndex::Result<LibraryIndex::SyncReport> LibraryIndex::syncLocked(bool fullRebuild, std::stop_token stop,
                                                                        const HeldMeetings& held) {
    if (!database_) {
        return std::unexpected(Failure{SQLITE_MISUSE, "index closed"});
    }
    if (stop.stop_requested()) {
        return SyncReport{.stopped = true};
    }
    SQLiteDatabase& database = *database_;
    if (fullRebuild) {
        return rebuildLocked(database, stop);
    }

    Result<const std::unordered_map<UUID, Stored>*> stored = currentFingerprints(database);
    if (!stored) {
        return std::unexpected(stored.error());
    }
    const std::unordered_map<UUID, Stored>& indexed = **stored;
    const std::vector<LibraryReader::Entry> files = reader_.entries();

    SyncReport report;
    std::vector<const LibraryReader::Entry*> candidates;
    std::unordered_set<UUID> present;
    present.reserve(files.size());
    for (const LibraryReader::Entry& entry : files) {
        present.insert(entry.id);
        const auto row = indexed.find(entry.id);
        if (row != indexed.end() && row->second.fingerprint == entry.fingerprint) {
            continue;
        }
        const auto failed = unreadable_.find(entry.id);
        if (failed != unreadable_.end() && failed->second == entry.fingerprint) {
            // Read before and failed; not read again until the file changes.
            ++report.unreadable;
            continue;
        }
        candidates.push_back(&entry);
    }
    std::vector<UUID> gone;
    for (const auto& [id, row] : indexed) {
        if (!present.contains(id)) {
            gone.push_back(id);
        }
    }
    std::erase_if(unreadable_, [&](const auto& failed) { return !present.contains(failed.first); });
    if (candidates.empty() && gone.empty()) {
        return report;
    }
    dropCopies();

    // Each batch's files are read before its transaction, so the write lock is never held
    // while files are read. A stop is looked for before each meeting, read or written: the
    // meetings written so far are committed, each whole, and the rest wait for the next sync.
    for (std::size_t start = 0; start == 0 || start < candidates.size(); start += kBatch) {
        std::vector<std::pair<const LibraryReader::Entry*, SyncedMeeting>> kept;
        const std::size_t end = std::min(candidates.size(), start + kBatch);
        for (std::size_t i = start; i < end; ++i) {
            if (stop.stop_requested()) {
                report.stopped = true;
                break;
            }
            const LibraryReader::Entry& entry = *candidates[i];
            std::optional<SyncedMeeting> meeting = heldMeeting(held, entry);
            if (!meeting) {
                if (std::optional<LibraryMeeting> read = reader_.meeting(entry.url)) {
                    meeting = SyncedMeeting{std::move(*read)};
                }
            }
            if (!meeting || meeting->meeting.id != entry.id) {
                ++report.unreadable;
                unreadable_[entry.id] = entry.fingerprint;
                continue;
            }
            unreadable_.erase(entry.id);
            kept.emplace_back(&entry, std::move(*meeting));
        }
        const bool first = start == 0;
        Result<void> written = inTransaction(database, [&]() -> Result<void> {
            Result<std::unordered_map<UUID, Stored>> current = indexedFingerprints(database);
            if (!current) {
                return std::unexpected(current.error());
            }
            SyncReport batch;
            if (first) {
                for (const UUID& id : gone) {
                    const auto row = current->find(id);
                    if (row == current->end()) {
                        continue;
                    }
                    if (Result<void> deleted = deleteRows(database, row->second.key); !deleted) {
                        return deleted;
                    }
                    if (Result<void> removed = database.run("DELETE FROM meetings WHERE mkey = ?", {row->second.key});
                        !removed) {
                        return removed;
                    }
                    if (Result<void> logged = database.run(IndexSchema::logChange, {row->second.key}); !logged) {
                        return logged;
                    }
                    ++batch.removed;
                }
            }
            for (const auto& [entry, meeting] : kept) {
                if (stop.stop_requested()) {
                    report.stopped = true;
                    break;
                }
                const auto row = current->find(entry->id);
                if (row == current->end()) {
                    if (Result<void> done =
                            write(database, meeting.meeting, meeting.passages, entry->fingerprint, std::nullopt);
                        !done) {
                        return done;
                    }
                    ++batch.added;
                } else if (row->second.fingerprint == entry->fingerprint) {
                    // Another connection indexed this version meanwhile.
                    continue;
                } else {
                    if (Result<void> done =
                            write(database, meeting.meeting, meeting.passages, entry->fingerprint, row->second.key);
                        !done) {
                        return done;
                    }
                    ++batch.updated;
                }
            }
            if (Result<void> trimmed = database.execute(IndexSchema::trimChanges); !trimmed) {
                return trimmed;
            }
            report.added += batch.added;
            report.updated += batch.updated;
            report.removed += batch.removed;
            return {};
        });
        if (!written) {
            return std::unexpected(written.error());
        }
        if (candidates.empty() || report.stopped) {
            break;
        }
    }
    // Not while stopping: the journal's size limit trims the log at a later reset anyway.
    if (report.added + report.updated > kLargeWrite && !report.stopped) {
        truncateLog(database);
    }
    return report;
}

LibraryIndex::Result<LibraryIndex::SyncReport> LibraryIndex::rebuildLocked(SQLiteDatabase& database,
                                                                           std::stop_token stop) {
    // One transaction replaces the whole content, so other connections see the old index until
    // the new one is complete. The files are read a few ahead of the writing, so that a large
    // library is never held in memory at once.
    const std::vector<LibraryReader::Entry> files = reader_.entries();
    unreadable_.clear();
    dropCopies();
    // Reading starts before the old rows are cleared, so that the first meetings are ready when
    // the writing begins. The verifier is called on the reading thread alone while it runs.
    OrderedPrefetch<std::unique_ptr<PreparedMeeting>> meetings(
        files.size(),
        [&, stop](std::size_t index) -> std::unique_ptr<PreparedMeeting> {
            // After a stop the writing ends at the next meeting: nothing more is read for it.
            if (stop.stop_requested()) {
                return nullptr;
            }
            std::optional<LibraryMeeting> meeting = reader_.meeting(files[index].url);
            if (!meeting || meeting->id != files[index].id) {
                return nullptr;
            }
            auto prepared = std::make_unique<PreparedMeeting>();
            prepared->meeting = std::move(*meeting);
            if (verifier_) {
                prepared->claims = verifier_->claims(prepared->meeting);
            }
            prepared->entries = IndexEntries::of(prepared->meeting, prepared->claims);
            return prepared;
        },
        readAhead(files));
    SyncReport report;
    std::optional<std::int64_t> cacheSize;
    (void)database.forEachRow("PRAGMA cache_size", {},
                              [&](const SQLiteDatabase::Row& row) { cacheSize = row.int64(0); });
    (void)database.execute(IndexSchema::rebuildCacheSize);
    bool stopped = false;
    Result<void> written = inTransaction(database, [&]() -> Result<void> {
        if (Result<void> cleared = database.execute(IndexSchema::clearContent); !cleared) {
            return cleared;
        }
        if (Result<void> begun = database.execute(IndexSchema::bulkLoadBegin); !begun) {
            return begun;
        }
        // Rolled back: half a rebuild would hide the meetings not reached yet.
        const auto interrupted = [&]() -> Result<void> {
            stopped = true;
            return std::unexpected(Failure::interrupted());
        };
        for (const LibraryReader::Entry& entry : files) {
            if (stop.stop_requested()) {
                return interrupted();
            }
            const std::unique_ptr<PreparedMeeting> prepared = meetings.next();
            // A meeting left unread for a stop that came meanwhile is not an unreadable one.
            if (!prepared && stop.stop_requested()) {
                return interrupted();
            }
            if (!prepared) {
                ++report.unreadable;
                unreadable_[entry.id] = entry.fingerprint;
                continue;
            }
            if (Result<void> done = write(database, prepared->meeting, prepared->claims, prepared->entries,
                                          entry.fingerprint, std::nullopt);
                !done) {
                return done;
            }
            ++report.added;
        }
        if (Result<void> indexed = database.execute(IndexSchema::rebuiltIndexes); !indexed) {
            return indexed;
        }
        if (Result<void> trimmed = database.execute(IndexSchema::trimChanges); !trimmed) {
            return trimmed;
        }
        return database.execute(IndexSchema::bulkLoadEnd);
    });
    if (cacheSize) {
        (void)database.execute(fmt::format("PRAGMA cache_size={}", *cacheSize));
    }
    if (!written) {
        unreadable_.clear();
        if (stopped) {
            return SyncReport{.stopped = true};
        }
        return std::unexpected(written.error());
    }
    truncateLog(database);
    return report;
}

void LibraryIndex::truncateLog(SQLiteDatabase& database) {
    // Fails harmlessly (busy) while another connection still reads an older snapshot; the
    // journal size limit then trims the log when it is next reset.
    (void)database.execute("PRAGMA wal_checkpoint(TRUNCATE)");
}

LibraryIndex::Result<std::unordered_map<UUID, LibraryIndex::Stored>> LibraryIndex::indexedFingerprints(
    SQLiteDatabase& database) {
    std::unordered_map<UUID, Stored> stored;
    Result<void> read = database.forEachRow(
        "SELECT mkey, id, fp_modified, fp_size, fp_inode FROM meetings", {}, [&](const SQLiteDatabase::Row& row) {
            const std::optional<std::int64_t> key = row.int64(0);
            const std::optional<std::string_view> idText = row.text(1);
            const std::optional<UUID> id = idText ? UUID::parse(*idText) : std::nullopt;
            if (!key || !id) {
                return;
            }
            stored[*id] =
                Stored{*key, LibraryReader::Fingerprint{row.real(2).value_or(0), row.int64(3).value_or(0),
                                                        static_cast<std::uint64_t>(row.int64(4).value_or(0))}};
        });
    if (!read) {
        return std::unexpected(read.error());
    }
    return stored;
}

LibraryIndex::Result<std::int64_t> LibraryIndex::dataVersion(SQLiteDatabase& database) {
    std::int64_t version = 0;
    if (Result<void> read = database.forEachRow(
            "PRAGMA data_version", {}, [&](const SQLiteDatabase::Row& row) { version = row.int64(0).value_or(0); });
        !read) {
        return std::unexpected(read.error());
    }
    return version;
}

void LibraryIndex::dropCopies() {
    storedCopy_.reset();
    candidateCopy_.reset();
}

LibraryIndex::Result<const std::unordered_map<UUID, LibraryIndex::Stored>*> LibraryIndex::currentFingerprints(
    SQLiteDatabase& database) {
    const Result<std::int64_t> current = dataVersion(database);
    if (!current) {
        return std::unexpected(current.error());
    }
    const std::int64_t version = *current;
    if (!storedCopy_ || storedCopy_->version != version) {
        storedCopy_.reset();
        Result<std::unordered_map<UUID, Stored>> rows = indexedFingerprints(database);
        if (!rows) {
            return std::unexpected(rows.error());
        }
        // A commit between the two reads changes the version again, so the next
        // synchronisation reads afresh.
        storedCopy_ = StoredCopy{version, std::move(*rows)};
    }
    return &storedCopy_->rows;
}

LibraryIndex::Result<void> LibraryIndex::deleteRows(SQLiteDatabase& database, std::int64_t key) {
    if (Result<void> done =
            database.run("DELETE FROM entries WHERE rowid >= ? AND rowid < ?", {key * kBlock, (key + 1) * kBlock});
        !done) {
        return done;
    }
    for (const char* links : {"DELETE FROM claim_entries WHERE entry >= ? AND entry < ?",
                              "DELETE FROM entry_kinds WHERE entry >= ? AND entry < ?"}) {
        if (Result<void> done = database.run(links, {key * kBlock, (key + 1) * kBlock}); !done) {
            return done;
        }
    }
    if (Result<void> done = database.run("DELETE FROM claims WHERE mkey = ?", {key}); !done) {
        return done;
    }
    return database.run("DELETE FROM tags WHERE mkey = ?", {key});
}

LibraryIndex::Result<void> LibraryIndex::write(SQLiteDatabase& database, const LibraryMeeting& meeting,
                                               const HeldPassages* passages,
                                               const LibraryReader::Fingerprint& fingerprint,
                                               std::optional<std::int64_t> existingKey) {
    const std::vector<IndexedClaim> claims = verifier_ ? verifier_->claims(meeting) : std::vector<IndexedClaim>();
    const Result<std::int64_t> key = writeMeetingRows(
        database, meeting, passages ? passages->count : meeting.passages.size(), claims, fingerprint, existingKey);
    if (!key) {
        return std::unexpected(key.error());
    }
    EntryWriter entries(database, *key);
    IndexEntries::each(meeting, claims, passages, [&entries](const IndexEntries::Entry& entry) { entries.add(entry); });
    return entries.finish();
}

LibraryIndex::Result<void> LibraryIndex::write(SQLiteDatabase& database, const LibraryMeeting& meeting,
                                               const std::vector<IndexedClaim>& claims,
                                               const std::vector<IndexEntries::Entry>& entries,
                                               const LibraryReader::Fingerprint& fingerprint,
                                               std::optional<std::int64_t> existingKey) {
    const Result<std::int64_t> key =
        writeMeetingRows(database, meeting, meeting.passages.size(), claims, fingerprint, existingKey);
    if (!key) {
        return std::unexpected(key.error());
    }
    EntryWriter writer(database, *key);
    for (const IndexEntries::Entry& entry : entries) {
        writer.add(entry);
    }
    return writer.finish();
}

LibraryIndex::Result<std::int64_t> LibraryIndex::writeMeetingRows(SQLiteDatabase& database,
                                                                  const LibraryMeeting& meeting,
                                                                  std::size_t passageCount,
                                                                  const std::vector<IndexedClaim>& claims,
                                                                  const LibraryReader::Fingerprint& fingerprint,
                                                                  std::optional<std::int64_t> existingKey) {
    const auto count = [&](auto&& predicate) {
        return static_cast<std::int64_t>(std::ranges::count_if(claims, predicate));
    };
    const std::string id = meeting.id.text();
    const std::optional<std::string> folder =
        meeting.folderID ? std::optional<std::string>(meeting.folderID->text()) : std::nullopt;
    const std::string tags = IndexEntries::encodeTags(meeting.tags);
    std::vector<Value> values{
        text(id),
        text(meeting.title),
        meeting.date().secondsSinceReferenceDate(),
        meeting.createdAt.secondsSinceReferenceDate(),
        optionalTime(meeting.endedAt),
        optionalTime(meeting.modifiedAt),
        fingerprint.modified,
        fingerprint.size,
        static_cast<std::int64_t>(fingerprint.inode),
        std::int64_t{LibraryReader::looksLikeDemo(meeting) ? 1 : 0},
        static_cast<std::int64_t>(passageCount),
        static_cast<std::int64_t>(claims.size()),
        count([](const IndexedClaim& c) { return c.state == IndexedClaim::State::confirmed; }),
        count([](const IndexedClaim& c) { return c.kind == IndexedClaim::Kind::decision; }),
        count([](const IndexedClaim& c) { return c.kind == IndexedClaim::Kind::action; }),
        optionalText(folder),
        text(tags),
    };

    std::int64_t key = 0;
    if (!existingKey) {
        if (Result<void> done = database.run(
                "INSERT INTO meetings(id, title, date, created, ended, modified, fp_modified, fp_size, fp_inode, "
                "looks_demo, passage_count, claim_count, confirmed_count, decision_count, action_count, folder_id, "
                "tags) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                values);
            !done) {
            return std::unexpected(done.error());
        }
        // Not RETURNING: a statement that may need undoing opens a savepoint, and the full-text
        // table writes out its buffered terms at every savepoint, one small segment per meeting.
        Result<void> read =
            database.forEachRow("SELECT mkey FROM meetings WHERE id = ?", {text(id)},
                                [&](const SQLiteDatabase::Row& row) { key = row.int64(0).value_or(0); });
        if (!read) {
            return std::unexpected(read.error());
        }

    } else {
        key = *existingKey;
        if (Result<void> deleted = deleteRows(database, key); !deleted) {
            return std::unexpected(deleted.error());
        }
        values.emplace_back(key);
        if (Result<void> done = database.run(
                "UPDATE meetings SET id=?, title=?, date=?, created=?, ended=?, modified=?, fp_modified=?, "
                "fp_size=?, fp_inode=?, looks_demo=?, passage_count=?, claim_count=?, confirmed_count=?, "
                "decision_count=?, action_count=?, folder_id=?, tags=? WHERE mkey=?",
                values);
            !done) {
            return std::unexpected(done.error());
        }
    }
    if (Result<void> logged = database.run(IndexSchema::logChange, {key}); !logged) {
        return std::unexpected(logged.error());
    }

    // The passage ids the statements' rows point into while they are written.
    std::vector<std::optional<std::string>> passageIDs;
    passageIDs.reserve(claims.size());
    std::vector<Value> claimValues;
    claimValues.reserve(claims.size() * kClaimRowValues);
    for (const IndexedClaim& claim : claims) {
        passageIDs.push_back(claim.passage ? std::optional<std::string>(claim.passage->id.text()) : std::nullopt);
        const Value seconds =
            claim.passage && claim.passageMeetingSeconds ? Value(*claim.passageMeetingSeconds) : Value(nullptr);
        const Value passageText = claim.passage ? Value(std::string_view(claim.passage->text)) : Value(nullptr);
        const Value passageSource = claim.passage ? Value(std::string_view(claim.passage->source)) : Value(nullptr);
        claimValues.insert(claimValues.end(),
                           {key, std::int64_t{claim.order}, text(claim.claimKey), IndexedClaim::kindText(claim.kind),
                            text(claim.text), IndexedClaim::stateText(claim.state), optionalText(passageIDs.back()),
                            seconds, passageText, passageSource, std::int64_t{claim.confirmedByAssistant ? 1 : 0}});
    }
    if (Result<void> done = insertRows(database, claimInserts(), kClaimRowValues, claimValues); !done) {
        return std::unexpected(done.error());
    }

    for (const std::string& tag : meeting.tags) {
        const std::string tagKey = MeetingTags::key(tag);
        if (Result<void> done = database.run("INSERT OR IGNORE INTO tags(mkey, tag_key, tag) VALUES (?, ?, ?)",
                                             {key, text(tagKey), text(tag)});
            !done) {
            return std::unexpected(done.error());
        }
    }

    return key;
}

LibraryIndex::Result<std::map<UUID, Timestamp>> LibraryIndex::indexedModificationDates() {
    return perform([](SQLiteDatabase& database) -> Result<std::map<UUID, Timestamp>> {
        std::map<UUID, Timestamp> dates;
        Result<void> read =
            database.forEachRow("SELECT id, modified FROM meetings", {}, [&](const SQLiteDatabase::Row& row) {
                const std::optional<std::string_view> idText = row.text(0);
                const std::optional<UUID> id = idText ? UUID::parse(*idText) : std::nullopt;
                const std::optional<double> modified = row.real(1);
                if (id && modified) {
                    dates[*id] = Timestamp(*modified);
                }
            });
        if (!read) {
            return std::unexpected(read.error());
        }
        return dates;
    });
}

LibraryIndex::Result<std::int64_t> LibraryIndex::meetingCount() {
    return perform([](SQLiteDatabase& database) -> Result<std::int64_t> {
        std::int64_t count = 0;
        Result<void> read =
            database.forEachRow("SELECT COUNT(*) FROM meetings", {},
                                [&](const SQLiteDatabase::Row& row) { count = row.int64(0).value_or(0); });
        if (!read) {
            return std::unexpected(read.error());
        }
        return count;
    });
}

}  // namespace nolt
