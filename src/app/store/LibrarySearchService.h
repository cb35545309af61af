// Answers the library's search field and keeps the library's full-text index in step with the
// store's meetings. The index names the meetings that can match; the in-memory search
// (MeetingSearch) scores and orders them, together with every meeting the index cannot vouch
// for (changed or created since the last sync). Without a usable index every given meeting is
// searched in memory, so search works from the first moment and keeps working when the index
// fails.
//
// A sync runs on the index worker (a SerialQueue of utility priority) 1.5 s after the store's
// meetings last changed, one per burst; its outcome comes back on the main thread. After each
// sync the worker also prepares the meetings for scoring that are new or changed, and then
// gives the system back the memory the sync read into and freed (the writer keeps no pages
// between syncs). The app owns one service per library folder for the life of the process;
// other readers of the library keep the same index file in step through their own index
// objects.
//
// Destroying the service stops the worker's sync, rebuild or preparation after the meeting at
// hand and lets its queued jobs end at once, so that a quit never waits for a large library to
// be indexed. Nothing is lost: the meeting files are the truth, the index keeps every meeting it
// committed, whole, and the next sync indexes the rest.
//
// The search field's answers are scored on a worker of their own (ask()), so that typing never
// waits on the main thread for thousands of meetings to be scored: the main thread hands it the
// query, the listed meetings, the lookup index and a frozen set of the prepared documents (all
// shared, not copied); the worker asks the index for the candidates, picks each one's document,
// scores them and hands the ranked results back.
// Only the answer to the latest ask is kept: a later ask stops the scoring of the one it
// supersedes, queued or under way, so fast typing scores only what is still wanted; the same
// question asked again while it is scored waits for that answer instead. The results an answer
// replaces are freed on the search worker.
// The desktop search's questions (rankedIDs()) are scored on the same worker, each answered
// on its own: they neither stop nor are stopped by the search field's asks.
//
// Threads: the main thread (the loop's) only. The writer index lives on the worker; the lookup
// index serves searches here and on the search worker, and is read by the worker after each
// sync, under its own lock.
#pragma once

#include "app/base/Published.h"
#include "app/base/Subscription.h"
#include "app/store/LibraryLoad.h"
#include "app/store/MeetingSearchCache.h"
#include "app/store/MeetingSearchResult.h"
#include "app/store/MeetingSearchSnapshot.h"
#include "core/async/DelayedCall.h"
#include "core/async/MainLoop.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"
#include "core/base/SerialQueue.h"
#include "core/index/LibraryIndex.h"
#include "core/model/MeetingList.h"
#include "core/model/Meeting.h"
#include "core/storage/FolderDirectory.h"
#include "core/storage/LibraryReader.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nolt {

class LibrarySearchService {
public:
    struct Status {
        enum class Kind { starting, ready, failed };
        Kind kind = Kind::starting;
        // With `ready`: the meetings the index holds.
        std::int64_t meetings = 0;
        // With `failed`: the failure's sentence.
        std::string message;
        bool operator==(const Status&) const = default;
    };
    using SyncResult = std::expected<LibraryIndex::SyncReport, LibraryIndex::Failure>;

    static constexpr double debounceSeconds = 1.5;

    // The index reads the library at `root` through `files`; `meetings` is the store's
    // published list and `folders` gives its current folder list; all three must outlive the
    // service. Nothing runs before start().
    // `scorer` scores the asks, the service's own queue when none; it must outlive the service.
    // `yourName` gives the user's name, which the excerpts of transcript lines call the own
    // microphone by ("You" without one).
    // `asRead` gives the listed meetings that are still as the store read them from their files
    // (MeetingStore::meetingsAsRead); until a sync succeeds, each sync takes those from it
    // instead of reading and decoding their files again.
    LibrarySearchService(MainLoop& loop, std::filesystem::path root, FileSystem& files,
                         const Published<MeetingList>& meetings, std::function<FolderDirectory()> folders,
                         SerialQueue* scorer = nullptr, std::function<std::optional<std::string>()> yourName = {},
                         std::function<std::vector<LibraryLoad::AsRead>()> asRead = {});
    ~LibrarySearchService();
    LibrarySearchService(const LibrarySearchService&) = delete;
    LibrarySearchService& operator=(const LibrarySearchService&) = delete;

    // Starts the first sync at once; from then on every change of the meetings schedules one.
    void start();

    // The results for the search field over `meetings` (the list the view shows), best first.
    // Blank queries give nothing. The same query over the same meetings, in the same order and
    // with no change or sync in between, is answered from memory.
    const std::vector<MeetingSearchResult>& results(const MeetingList& meetings, std::string_view query);
    // Scores `query` over `meetings` on the search worker. Once scored, unless a later ask
    // superseded it meanwhile, the results become the remembered answer and answers() counts
    // one more. Asking what the pending ask asks (the same query over the same meetings with no
    // change between) adds nothing: that answer comes. Blank queries are answered by results()
    // at once and are not asked.
    void ask(MeetingList meetings, std::string query);
    // The results of the latest answer when it was for `query` over `meetings` with no change
    // or sync since, as results() would give them; null otherwise. Blank queries give nothing.
    const std::vector<MeetingSearchResult>* remembered(const MeetingList& meetings, std::string_view query) const;
    // Counts the answers of asks; it changes as each arrives.
    const Published<std::int64_t>& answers() const { return answers_; }
    // Whether an ask waits for its answer.
    bool scoring() const { return scoring_; }
    // The identifiers of those results, in the same order, without cutting their excerpts: what
    // the desktop's search asks at every keystroke. Scored on the search worker apart from the
    // search field's asks (neither stops the other); `answer` is called once, on the main thread:
    // at once for a blank query or when the search field's answer to the same question is at
    // hand, with nothing when `stop` was requested before the scoring ended (a newer question
    // came), and never once the service is gone.
    void rankedIDs(const MeetingList& meetings, std::string_view query, std::stop_token stop,
                   std::function<void(std::vector<UUID>)> answer);

    // Rebuilds the whole index on the worker, after anything queued there.
    Task<SyncResult> rebuild();

    const Published<Status>& status() const { return status_; }
    // Counts every change of the meetings and every successful sync.
    std::int64_t revision() const { return revision_; }
    // How many meetings are prepared for scoring.
    std::size_t preparedMeetings() const { return searchCache_.size(); }

private:
    // Lives on the worker: the index that performs syncs and rebuilds.
    struct WorkerState {
        std::unique_ptr<LibraryIndex> writer;
    };
    // What picks the meetings a search scores: those the index names as candidates and those
    // it cannot vouch for (changed or created since the last sync), in the given order; all of
    // them without a usable index. Shared pointers only, so each ask takes a copy to its worker.
    struct Narrowing {
        // None while the index is not usable.
        std::shared_ptr<LibraryIndex> lookup;
        // The modification time of each meeting the lookup index holds; hashed, since every
        // search looks up every meeting searched.
        std::shared_ptr<const std::unordered_map<UUID, Timestamp>> indexedModifiedAt;

        void forEach(const MeetingList& meetings, std::string_view query,
                     const std::function<void(const MeetingList::Entry&)>& visit) const;
        // Whether the lookup index holds this meeting as it is now.
        bool vouchedFor(const Meeting& meeting) const;
    };
    // A search to be narrowed and scored on the search worker: everything it reads, made on
    // the main thread without walking the meetings.
    struct Question {
        Narrowing narrowing;
        MeetingList meetings;
        std::shared_ptr<const MeetingSearchCache::Documents> documents;
        FolderDirectory folders;
        std::optional<std::string> yourName;
        std::string query;

        // On the worker: the meetings to score, each with the document prepared for it.
        MeetingSearchSnapshot snapshot() const;
    };
    struct Synced {
        std::shared_ptr<LibraryIndex> lookup;
        LibraryIndex::SyncReport report;
        std::unordered_map<UUID, Timestamp> dates;
        std::int64_t indexed = 0;
    };
    struct Memo {
        std::string query;
        std::int64_t revision = 0;
        // Shared with the list asked about, not copied: the ids it is compared by.
        MeetingList meetings;
        std::vector<MeetingSearchResult> results;
        // The user's name the excerpts were cut with.
        std::optional<std::string> yourName;
    };

    [[nodiscard]] static std::expected<Synced, LibraryIndex::Failure> syncOnWorker(
        WorkerState& state, const LibraryReader& reader, std::shared_ptr<LibraryIndex> lookup, bool rebuild,
        const LibraryIndex::HeldMeetings& held, std::stop_token stop);
    // The meetings a sync takes instead of their files: those `asRead_` gives, before a sync succeeded.
    LibraryIndex::HeldMeetings heldMeetings() const;
    Task<SyncResult> sync(bool rebuild);
    Task<void> syncInBackground();
    // Prepares, on the worker, the meetings the search has not prepared yet, so that the first
    // search after start and after a burst of edits need not do it on the main thread.
    Task<void> prepareInBackground();
    std::vector<MeetingSearchResult> uncachedResults(const MeetingList& meetings, std::string_view query);
    Question questionOf(MeetingList meetings, std::string query, std::optional<std::string> yourName) const;
    // Ranks the desktop search's question on the search worker and hands the identifiers over.
    Task<void> rank(Question question, std::stop_token stop, std::function<void(std::vector<UUID>)> answer);
    // Scores an ask on the search worker and keeps its answer unless a later ask came.
    Task<void> score(Question question, std::uint64_t ticket);
    std::vector<const Meeting*> searchedMeetings(const MeetingList& meetings, std::string_view query) const;
    bool remembers(const MeetingList& meetings, std::string_view query) const;
    std::optional<std::string> yourName() const;

    LibraryReader reader_;
    const Published<MeetingList>& meetings_;
    std::function<FolderDirectory()> folders_;
    std::function<std::optional<std::string>()> yourName_;
    std::function<std::vector<LibraryLoad::AsRead>()> asRead_;
    Published<Status> status_;
    std::shared_ptr<WorkerState> workerState_ = std::make_shared<WorkerState>();
    Narrowing narrowing_;
    std::int64_t revision_ = 0;
    std::optional<Memo> memo_;
    Published<std::int64_t> answers_{0};
    // The latest ask's number: only its answer is kept.
    std::uint64_t latestAsk_ = 0;
    // Stops the scoring of the latest ask, queued or running, once a newer one supersedes it.
    std::stop_source askStop_;
    bool scoring_ = false;
    // While scoring: what the latest ask is about (without results), so that the same question
    // asked again meanwhile waits for the same answer.
    Memo pending_;
    // The meetings prepared for scoring, kept across keystrokes.
    MeetingSearchCache searchCache_;
    bool started_ = false;
    // Requested by the destructor; the worker's jobs look for it.
    std::stop_source stopping_;
    Subscription observation_;
    // Declared late: destroyed first, so no sync starts or finishes into a half-gone service.
    // The worker drains its queued jobs when it goes; their results are then dropped.
    SerialQueue worker_;
    // Scores the search field's asks, never behind a sync; its jobs are a few milliseconds.
    std::optional<SerialQueue> ownScorer_;
    SerialQueue& scorer_;
    TaskScope scope_;
    DelayedCall pendingSync_;
};

}  // namespace nolt
