// The full-text search database of a meeting library: one SQLite file (by default
// local/index.sqlite in the library folder) that mirrors the meeting files and answers ranked
// searches, statement lists, passage lookups and recent-meeting lists. The file is a derived
// cache: everything in it can be rebuilt from the meeting files, which the index never writes.
//
// Several programs (the app, nolt-mcp, background readers) open the same file, each through
// its own LibraryIndex. They meet only in SQLite: write-ahead logging, immediate write
// transactions and a 5 s busy time-out. The file is never deleted or replaced while another
// process may have it open: a rebuild replaces the content in one transaction, and a damaged
// file is emptied in place by SQLite before it is filled again. A busy file is waited for and,
// after the time-out, reported; it is never treated as damage.
//
// One object serialises all its database work under one recursive lock, so it may be shared
// by threads; the repair inside a query re-enters the lock. Not copyable or movable.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/index/ClaimVerifier.h"
#include "core/index/IndexSession.h"
#include "core/storage/LibraryMeeting.h"
#include "core/index/SQLiteDatabase.h"
#include "core/storage/LibraryReader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nolt {

class IndexMemory;
namespace IndexEntries {
struct Entry;
}

class LibraryIndex {
public:
    using Failure = SQLiteDatabase::Failure;
    template <class T>
    using Result = std::expected<T, Failure>;

    // The kinds of full-text entries, in declaration order; each has a stored text and a weight.
    enum class EntryKind {
        title,
        claim,
        notes,
        roughNote,
        passage,
        transcript,
        question,
        answer,
        attachmentName,
        attachmentText,
        tag,
    };
    static constexpr std::array<EntryKind, 11> allEntryKinds{
        EntryKind::title,          EntryKind::claim,          EntryKind::notes,    EntryKind::roughNote,
        EntryKind::passage,        EntryKind::transcript,     EntryKind::question, EntryKind::answer,
        EntryKind::attachmentName, EntryKind::attachmentText, EntryKind::tag,
    };
    static std::string_view entryKindText(EntryKind kind);
    static std::optional<EntryKind> entryKindFromText(std::string_view text);
    // The factor a matching entry's bm25 value is weighted by in ranked searches.
    static double weight(EntryKind kind);

    struct SyncReport {
        int added = 0;       // meetings written that had no row
        int updated = 0;     // meetings rewritten over their row
        int removed = 0;     // meetings whose file is gone
        int unreadable = 0;  // changed files that cannot be read or name another meeting
        bool rebuiltAfterDamage = false;
        // Cut short by a stop: what was written is kept (a rebuild keeps the old content), and
        // the next sync goes on from there.
        bool stopped = false;

        bool changed() const { return added + updated + removed > 0; }
        bool operator==(const SyncReport&) const = default;
    };

    struct SearchOptions {
        std::optional<Timestamp> from;  // inclusive
        std::optional<Timestamp> to;    // exclusive
        int limit = 1;                  // below 1 counts as 1
        std::set<UUID> excludedMeetingIDs;
        bool includeAttachmentText = false;
        bool dropStopWords = true;
        int hitsPerMeeting = 1;  // below 1 counts as 1
        std::vector<std::string> tags;
        std::optional<UUID> folderID;
    };

    struct Hit {
        EntryKind kind = EntryKind::title;
        std::string text;
        std::string excerpt;  // the whole text up to 320 characters, else the engine's snippet
        std::optional<IndexedClaim::State> state;
        std::optional<IndexedClaim::Kind> claimKind;
        std::optional<UUID> passageID;
        std::optional<double> meetingSeconds;
        std::optional<std::string> source;
        double score = 0;
        // A statement confirmed at an assistant's request: still unverified, marked apart.
        bool confirmedByAssistant = false;
        bool operator==(const Hit&) const = default;
    };

    struct MeetingHit {
        UUID meetingID;
        std::string title;
        Timestamp date;
        double score = 0;
        std::vector<Hit> hits;
        std::vector<std::string> tags;
        std::optional<UUID> folderID;
        bool operator==(const MeetingHit&) const = default;
    };

    struct MeetingSummary {
        UUID id;
        std::string title;
        Timestamp date;
        std::optional<Timestamp> endedAt;
        std::optional<Timestamp> modifiedAt;
        std::int64_t passageCount = 0;
        std::int64_t claimCount = 0;
        std::int64_t confirmedCount = 0;
        std::int64_t decisionCount = 0;
        std::int64_t actionCount = 0;
        bool looksLikeDemo = false;
        std::vector<std::string> tags;
        std::optional<UUID> folderID;
        std::optional<std::string> folderName;
        bool operator==(const MeetingSummary&) const = default;
    };

    struct Claim {
        UUID meetingID;
        std::string meetingTitle;
        Timestamp meetingDate;
        std::string claimKey;
        IndexedClaim::Kind kind = IndexedClaim::Kind::note;
        std::string text;
        IndexedClaim::State state = IndexedClaim::State::unverified;
        int order = 0;
        std::optional<UUID> passageID;
        std::optional<double> passageSeconds;
        std::optional<std::string> passageText;
        std::optional<std::string> passageSource;
        double relevance = 0;  // minus the statement entry's bm25; 0 without a query
        // Still unverified, but confirmed at an assistant's request.
        bool confirmedByAssistant = false;
        bool operator==(const Claim&) const = default;
    };

    struct ClaimOptions {
        IndexedClaim::Kind kind = IndexedClaim::Kind::note;
        std::optional<std::string> query;
        std::optional<Timestamp> from;  // inclusive
        std::optional<Timestamp> to;    // exclusive
        std::set<IndexedClaim::State> states;
        std::set<UUID> excludedMeetingIDs;
        int limit = 1;  // below 1 counts as 1
    };

    struct ClaimPassage {
        std::optional<UUID> id;
        std::optional<double> seconds;
        std::optional<std::string> source;
        std::string text;
        bool confirmsClaim = false;
        bool operator==(const ClaimPassage&) const = default;
    };

    // Opens (creating when missing) the index of `reader`'s library at `url`, by default
    // local/index.sqlite under its root, creating the parent folder. With `autoRepair`, an
    // opening that finds the file damaged (not a database, a damaged format, another schema
    // version, a failed quick check) empties it in place and opens it again; a busy or
    // unopenable file fails either way. The quick check runs only when the file's last session
    // may not have ended cleanly (IndexSession); damage met later by a query is repaired then. `verifier` gives each
    // meeting's statements; without one, meetings are indexed without statements.
    [[nodiscard]] static Result<std::unique_ptr<LibraryIndex>> open(
        LibraryReader reader, std::optional<std::filesystem::path> url, bool autoRepair,
        std::shared_ptr<const ClaimVerifier> verifier = nullptr);

    LibraryIndex(const LibraryIndex&) = delete;
    LibraryIndex& operator=(const LibraryIndex&) = delete;
    ~LibraryIndex();

    const std::filesystem::path& url() const { return url_; }
    const LibraryReader& reader() const { return reader_; }
    // How many times the file was emptied and opened again by this object.
    int recoveries() const;
    // Frees the file's pages that this object's connection keeps in memory, for an object that
    // is used now and then (the app's writer between syncs): a later query reads them again,
    // from the system's cache of the file. Returns the bytes freed.
    std::int64_t releaseMemory();

    // Whether a failure means a damaged index file: corrupt, bad format or not a database
    // (the primary code 11, 24 or 26). A busy file is not damaged.
    static bool isDamage(const Failure& failure) {
        const int primary = failure.primaryCode();
        return primary == 11 || primary == 24 || primary == 26;
    }

    // --- Synchronisation ------------------------------------------------------------------

    // Brings the index in step with the meeting files: changed, new and gone meetings only,
    // compared by fingerprint. A file found damaged is emptied and fully rebuilt (the report
    // says so). A meeting file that cannot be read is remembered by its fingerprint and not read
    // again until it changes. A stop requested through `stop` (from any thread) ends it after
    // the meeting at hand, committing the meetings written so far: every row stays whole, and
    // the meetings not reached are found changed by the next sync.
    [[nodiscard]] Result<SyncReport> sync(std::stop_token stop = {});
    // A meeting the caller holds as decoded from its file when the file had `fingerprint`: a sync
    // that finds the file still so takes the meeting from `meeting` instead of reading and
    // decoding the file again (the app's store holds every meeting it read). `meeting` runs on
    // the syncing thread; none from it, or a file changed since, and the file is read.
    // With `passages` given, the projection `meeting` gives need hold only the passages its
    // evidence links name, and the entries are made of `passages` instead, a piece at a time, so
    // that a long transcript is never projected whole beside the meeting the caller holds.
    struct HeldPassages {
        // All of the meeting's passages.
        std::size_t count = 0;
        // Those from `first` on, at most `count` of them, in stored order, as the projection of
        // the whole meeting holds them. Runs on the syncing thread.
        std::function<std::vector<LibraryMeeting::Passage>(std::size_t first, std::size_t count)> piece;
    };
    struct HeldMeeting {
        LibraryReader::Fingerprint fingerprint;
        std::function<std::optional<LibraryMeeting>()> meeting;
        std::optional<HeldPassages> passages;
    };
    using HeldMeetings = std::unordered_map<UUID, HeldMeeting>;
    // The same, taking the meetings `held` gives that are still as their files hold them.
    [[nodiscard]] Result<SyncReport> sync(std::stop_token stop, const HeldMeetings& held);
    // Indexes every meeting again, replacing the whole content in one transaction: other
    // connections see the old index until the new one is complete. A stop rolls the
    // transaction back, leaving the old content.
    [[nodiscard]] Result<SyncReport> rebuild(std::stop_token stop = {});
    // The `modified` time of each indexed meeting that has one.
    [[nodiscard]] Result<std::map<UUID, Timestamp>> indexedModificationDates();
    [[nodiscard]] Result<std::int64_t> meetingCount();

    // --- Search -------------------------------------------------------------------------------

    // Ranked meetings for the text of a search field ("tag:" and "folder:" terms included).
    [[nodiscard]] Result<std::vector<MeetingHit>> search(std::string_view text, const SearchOptions& options);
    // The meetings with any entry matching the text's words (stop words kept). Each word's
    // meetings are kept until the file changes, so typing a query looks up only its new word.
    [[nodiscard]] Result<std::set<UUID>> candidateMeetingIDs(std::string_view text);
    // The full-text match expression of a text: its distinct lower-cased words, each quoted,
    // joined by OR; none when it has no word. Nothing of the text's own syntax survives.
    static std::optional<std::string> matchQuery(std::string_view text, bool dropStopWords);
    // The tags column read back: a JSON array of texts, else empty.
    static std::vector<std::string> decodeTags(std::optional<std::string_view> stored);

    // --- Statements and passages --------------------------------------------------------------

    [[nodiscard]] Result<std::vector<Claim>> claims(const ClaimOptions& options);
    [[nodiscard]] Result<std::optional<ClaimPassage>> sourcePassage(const Claim& claim);
    [[nodiscard]] Result<std::optional<Hit>> suggestedPassage(const UUID& meetingID, std::string_view text);

    // --- Recent meetings and the demo -------------------------------------------------------

    // The newest meetings, at most `limit` (0 or below gives none).
    [[nodiscard]] Result<std::vector<MeetingSummary>> recentMeetings(int limit, std::optional<Timestamp> from,
                                                                     std::optional<Timestamp> to,
                                                                     const std::set<UUID>& excludedMeetingIDs,
                                                                     const std::vector<std::string>& tags,
                                                                     std::optional<UUID> folderID);
    // The demo meetings: those listed in the onboarding state and those that look like it.
    // Never fails.
    std::set<UUID> demoMeetingIDs();
    [[nodiscard]] Result<std::set<UUID>> demoLookalikeIDs();

private:
    struct Stored {
        std::int64_t key = 0;
        LibraryReader::Fingerprint fingerprint;
    };
    // The folder and tag conditions of a query, appended after its date condition, and their
    // values, bound after the four date bounds.
    struct Filters {
        std::string clause;
        std::vector<std::string> values;

        static Filters of(std::optional<UUID> folderID, const std::vector<std::string>& tags);
        // `leading`, then the date bounds (from, from, to, to; NULL when open), then the values.
        std::vector<SQLiteDatabase::Value> boundAfter(std::vector<SQLiteDatabase::Value> leading,
                                                      std::optional<Timestamp> from, std::optional<Timestamp> to) const;
    };

    LibraryIndex(LibraryReader reader, std::filesystem::path url, bool autoRepair,
                 std::shared_ptr<const ClaimVerifier> verifier);

    // Opens a new connection, checks the schema version and the file, and creates what is
    // missing; the new connection replaces the held one only on success.
    [[nodiscard]] Result<void> openConnection();
    // Empties the file in place under SQLite's own locking and opens it again.
    [[nodiscard]] Result<void> reset();

    // Runs `body` with the connection under the lock; damage (or no connection) with
    // autoRepair empties, rebuilds and runs the body once more.
    template <class Body>
    auto perform(Body&& body) -> decltype(body(std::declval<SQLiteDatabase&>()));

    [[nodiscard]] Result<SyncReport> syncLocked(bool fullRebuild, std::stop_token stop = {},
                                                const HeldMeetings& held = {});
    [[nodiscard]] Result<SyncReport> rebuildLocked(SQLiteDatabase& database, std::stop_token stop);
    [[nodiscard]] Result<std::unordered_map<UUID, Stored>> indexedFingerprints(SQLiteDatabase& database);
    // The indexed fingerprints, read again only when the file changed since they were last read.
    [[nodiscard]] Result<const std::unordered_map<UUID, Stored>*> currentFingerprints(SQLiteDatabase& database);
    // The meetings of one word's matching entries, kept while the file is unchanged.
    [[nodiscard]] Result<const std::set<UUID>*> wordCandidates(SQLiteDatabase& database, std::int64_t version,
                                                               std::string_view word);
    [[nodiscard]] Result<std::int64_t> dataVersion(SQLiteDatabase& database);
    // Before this connection writes: what was read from the file is read again next time.
    void dropCopies();
    [[nodiscard]] Result<void> deleteRows(SQLiteDatabase& database, std::int64_t key);
    // Writes the meeting's rows, its passages taken from `passages` when given (HeldMeeting).
    [[nodiscard]] Result<void> write(SQLiteDatabase& database, const LibraryMeeting& meeting,
                                     const HeldPassages* passages, const LibraryReader::Fingerprint& fingerprint,
                                     std::optional<std::int64_t> existingKey);
    // The same, given the meeting's statements and entries (views into the meeting and them).
    [[nodiscard]] Result<void> write(SQLiteDatabase& database, const LibraryMeeting& meeting,
                                     const std::vector<IndexedClaim>& claims,
                                     const std::vector<IndexEntries::Entry>& entries,
                                     const LibraryReader::Fingerprint& fingerprint,
                                     std::optional<std::int64_t> existingKey);
    // The meeting's own row, its statements and tags; the key of its row. `passageCount` is the
    // number of passages it holds.
    [[nodiscard]] Result<std::int64_t> writeMeetingRows(SQLiteDatabase& database, const LibraryMeeting& meeting,
                                                        std::size_t passageCount,
                                                        const std::vector<IndexedClaim>& claims,
                                                        const LibraryReader::Fingerprint& fingerprint,
                                                        std::optional<std::int64_t> existingKey);
    // Shrinks the write-ahead log after a large write.
    void truncateLog(SQLiteDatabase& database);

    std::optional<Filters> resolvedFilters(const std::vector<std::string>& queryTags,
                                           const std::optional<std::string>& queryFolder,
                                           const std::vector<std::string>& optionTags,
                                           std::optional<UUID> folderID) const;
    [[nodiscard]] Result<std::vector<MeetingHit>> rankedSearch(SQLiteDatabase& database, const std::string& expression,
                                                               const Filters& filters, const SearchOptions& options);
    [[nodiscard]] Result<std::vector<MeetingHit>> filterOnlyListing(SQLiteDatabase& database, const Filters& filters,
                                                                    const SearchOptions& options);
    // A hit from a row of ref, state, seconds, source, text, snippet and the statement's
    // assistant confirmation.
    static Hit hitOf(const SQLiteDatabase::Row& row, EntryKind kind, double score);
    [[nodiscard]] Result<std::optional<Hit>> bestPassage(SQLiteDatabase& database, const UUID& meetingID,
                                                         const std::string& expression);
    // The connection's memory as of the file's current data version.
    [[nodiscard]] Result<IndexMemory*> memory();

    LibraryReader reader_;
    std::filesystem::path url_;
    bool autoRepair_;
    std::shared_ptr<const ClaimVerifier> verifier_;
    mutable std::recursive_mutex mutex_;
    // Outlives the connection, so that a clean end is marked only once it is closed.
    std::optional<IndexSession> session_;
    std::optional<SQLiteDatabase> database_;
    // What the connection remembers of the file; declared after the connection, so that it goes
    // before the connection closes.
    std::unique_ptr<IndexMemory> memory_;
    int recoveries_ = 0;
    // Meeting files that could not be read, by the fingerprint they had then.
    std::unordered_map<UUID, LibraryReader::Fingerprint> unreadable_;
    // The indexed fingerprints as last read and the connection's data version then. Another
    // connection's commit changes the version; this connection drops the copy before it writes.
    struct StoredCopy {
        std::int64_t version = 0;
        std::unordered_map<UUID, Stored> rows;
    };
    std::optional<StoredCopy> storedCopy_;
    // Each looked-up word's candidate meetings, and every meeting's key and id once a word
    // matched many, as of the data version.
    struct CandidateCopy {
        std::int64_t version = 0;
        std::unordered_map<std::string, std::set<UUID>> words;
        std::optional<std::vector<std::pair<std::int64_t, UUID>>> meetings;
    };
    std::optional<CandidateCopy> candidateCopy_;
};

template <class Body>
auto LibraryIndex::perform(Body&& body) -> decltype(body(std::declval<SQLiteDatabase&>())) {
    using Outcome = decltype(body(std::declval<SQLiteDatabase&>()));
    std::lock_guard lock(mutex_);
    // Reads made of several statements see one snapshot, never a peer's commit half way.
    const auto read = [&] { return database_->onOneSnapshot([&] { return body(*database_); }); };
    Outcome outcome = database_ ? read() : Outcome(std::unexpected(Failure{21, "index closed"}));
    if (outcome || !autoRepair_) {
        return outcome;
    }
    if (!isDamage(outcome.error()) && database_) {
        return outcome;
    }
    if (Result<void> reset = this->reset(); !reset) {
        return std::unexpected(reset.error());
    }
    if (Result<SyncReport> rebuilt = syncLocked(true); !rebuilt) {
        return std::unexpected(rebuilt.error());
    }
    if (!database_) {
        return outcome;
    }
    return read();
}

}  // namespace nolt
