#include "app/store/LibrarySearchService.h"

#include "app/store/MeetingSearch.h"
#include "core/ask/StatementVerifier.h"
#include "core/async/Awaitables.h"
#include "core/storage/SearchQuery.h"
#include "core/text/Whitespace.h"

#include <malloc.h>

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace nolt {
namespace {

constexpr int readRetries = 3;
constexpr double readRetryDelay = 0.02;
// The meetings gathered for preparation in one turn of the main loop.
constexpr std::size_t prepareSlice = 64;

// The list and the window's search match read the answer at every keystroke, each with a
// copy of the store's list: one pointer compared then, the ids of a filtered list otherwise.
bool sameIDs(const MeetingList& asked, const MeetingList& meetings) {
    if (asked.sharesEntriesWith(meetings)) return true;
    return std::equal(asked.begin(), asked.end(), meetings.begin(), meetings.end(),
                      [](const Meeting& a, const Meeting& b) { return a.id == b.id; });
}

}  // namespace

LibrarySearchService::LibrarySearchService(MainLoop& loop, std::filesystem::path root, FileSystem& files,
                                           const Published<MeetingList>& meetings,
                                           std::function<FolderDirectory()> folders, SerialQueue* scorer,
                                           std::function<std::optional<std::string>()> yourName,
                                           std::function<std::vector<LibraryLoad::AsRead>()> asRead)
    : reader_(std::move(root), readRetries, readRetryDelay, files), meetings_(meetings), folders_(std::move(folders)),
      yourName_(std::move(yourName)), asRead_(std::move(asRead)), status_(Status{}),
      worker_("app.nolt.Nolt.library-index", SerialQueue::Priority::utility),
      ownScorer_(scorer ? std::nullopt : std::make_optional<SerialQueue>("app.nolt.Nolt.library-search")),
      scorer_(scorer ? *scorer : *ownScorer_), scope_(loop),
      pendingSync_(loop, debounceSeconds, DelayedCall::Restart::onEveryRequest,
                   [this] { scope_.spawn(syncInBackground()); }) {
    observation_ = meetings_.observe([this] {
        ++revision_;
        // Never remembered for a list of another revision: its meetings need not stay alive.
        memo_.reset();
        searchCache_.retain(meetings_.get());
        if (started_) pendingSync_.request();
    });
}

LibrarySearchService::~LibrarySearchService() {
    // Before the workers drain their jobs: each then ends after the meeting at hand.
    stopping_.request_stop();
    askStop_.request_stop();
}

void LibrarySearchService::start() {
    if (started_) return;
    started_ = true;
    scope_.spawn(syncInBackground());
}

Task<void> LibrarySearchService::syncInBackground() {
    // A failed sync has already set the status that tells the person; preparing goes on.
    (void)co_await sync(false);
    // A sync reads meetings and pages of the index by the thousand and frees them; the heap
    // keeps what they freed until given back: before the preparation, so that a long meeting's
    // document is not laid on top of it, and after, as it lies in pieces among the documents.
    co_await runOn(worker_, [] { ::malloc_trim(0); });
    co_await prepareInBackground();
    co_await runOn(worker_, [] { ::malloc_trim(0); });
}

Task<void> LibrarySearchService::prepareInBackground() {
    // The list's shared, immutable entries, not copies: copying thousands of meetings here would
    // stall the main thread that this preparation exists to spare. Even sharing one writes its
    // count, and after the process has forked (a library spawning a helper) each first write
    // to a page faults, so the entries are gathered a slice per turn of the loop, letting frames
    // be drawn in between. A list changed meanwhile only makes a meeting be prepared twice, or
    // on its first search.
    std::vector<MeetingList::Entry> pending;
    for (std::size_t from = 0;; from += prepareSlice) {
        const std::vector<MeetingList::Entry>& entries = meetings_.get().entries();
        const std::size_t to = std::min(entries.size(), from + prepareSlice);
        for (std::size_t at = from; at < to; ++at) {
            if (!searchCache_.holds(*entries[at])) pending.push_back(entries[at]);
        }
        if (to >= entries.size()) break;
        co_await sleepFor(0);
    }
    if (pending.empty()) co_return;
    auto job = [pending = std::move(pending), stop = stopping_.get_token()] {
        std::vector<std::pair<UUID, MeetingSearchDocument>> prepared;
        prepared.reserve(pending.size());
        for (const MeetingList::Entry& meeting : pending) {
            if (stop.stop_requested()) break;
            prepared.emplace_back(meeting->id, MeetingSearchDocument::ofShared(meeting));
        }
        return prepared;
    };
    std::vector<std::pair<UUID, MeetingSearchDocument>> prepared = co_await runOn(worker_, std::move(job));
    // A document that no longer matches its meeting (edited meanwhile) is prepared again on use.
    for (auto& [id, document] : prepared) searchCache_.adopt(id, std::move(document));
}

std::expected<LibrarySearchService::Synced, LibraryIndex::Failure> LibrarySearchService::syncOnWorker(
    WorkerState& state, const LibraryReader& reader, std::shared_ptr<LibraryIndex> lookup, bool rebuild,
    const LibraryIndex::HeldMeetings& held, std::stop_token stop) {
    // Only the service's end stops a job, and nobody waits for its outcome then.
    const auto stopped = [] { return std::unexpected(LibraryIndex::Failure::interrupted()); };
    if (stop.stop_requested()) return stopped();
    if (!state.writer) {
        // The file is the library's one index, which the ask engine and the assistant tools read
        // too: it stores each meeting's statements, or they would find none once this sync ran.
        LibraryIndex::Result<std::unique_ptr<LibraryIndex>> opened =
            LibraryIndex::open(reader, std::nullopt, true, std::make_shared<StatementVerifier>());
        if (!opened) return std::unexpected(opened.error());
        state.writer = std::move(*opened);
    }
    LibraryIndex::Result<LibraryIndex::SyncReport> report =
        rebuild ? state.writer->rebuild(stop) : state.writer->sync(stop, held);
    if (!report) return std::unexpected(report.error());
    // The writer waits for the next burst of edits, which reads few pages: it keeps none.
    state.writer->releaseMemory();
    if (report->stopped) return stopped();
    // A rebuild or a repair replaced the file's content: the lookup opens it anew.
    if (rebuild || !lookup || report->rebuiltAfterDamage) {
        LibraryIndex::Result<std::unique_ptr<LibraryIndex>> opened = LibraryIndex::open(reader, std::nullopt, false);
        if (!opened) return std::unexpected(opened.error());
        lookup = std::move(*opened);
    }
    LibraryIndex::Result<std::map<UUID, Timestamp>> dates = lookup->indexedModificationDates();
    if (!dates) return std::unexpected(dates.error());
    LibraryIndex::Result<std::int64_t> indexed = lookup->meetingCount();
    if (!indexed) return std::unexpected(indexed.error());
    // Reading every meeting's date filled the lookup's page cache, which a search, now and then,
    // reads again from the system's cache of the file at no cost a person notices.
    lookup->releaseMemory();
    return Synced{std::move(lookup), *report, std::unordered_map<UUID, Timestamp>(dates->begin(), dates->end()),
                  *indexed};
}

Task<LibrarySearchService::SyncResult> LibrarySearchService::sync(bool rebuild) {
    // A named job: g++ 12 destroys a capturing temporary twice inside a co_await expression.
    auto job = [state = workerState_, reader = reader_, lookup = narrowing_.lookup, rebuild,
                held = rebuild ? LibraryIndex::HeldMeetings() : heldMeetings(),
                stop = stopping_.get_token()] { return syncOnWorker(*state, reader, lookup, rebuild, held, stop); };
    std::expected<Synced, LibraryIndex::Failure> outcome = co_await runOn(worker_, std::move(job));
    if (!outcome) {
        narrowing_.lookup.reset();
        status_.set({Status::Kind::failed, 0, outcome.error().message()});
        co_return std::unexpected(outcome.error());
    }
    narrowing_.lookup = std::move(outcome->lookup);
    narrowing_.indexedModifiedAt =
        std::make_shared<const std::unordered_map<UUID, Timestamp>>(std::move(outcome->dates));
    ++revision_;
    status_.set({Status::Kind::ready, outcome->indexed, {}});
    co_return outcome->report;
}

Task<LibrarySearchService::SyncResult> LibrarySearchService::rebuild() { return sync(true); }

LibraryIndex::HeldMeetings LibrarySearchService::heldMeetings() const {
    // Once a sync succeeded the index holds every meeting as read, and a later one reads only
    // files written since.
    LibraryIndex::HeldMeetings held;
    if (!asRead_ || narrowing_.lookup) return held;
    for (LibraryLoad::AsRead& read : asRead_()) {
        const UUID id = read.meeting->id;
        // The passages go in pieces: a long transcript is never projected whole beside the meeting.
        const std::size_t passages = read.meeting->transcriptSegments.size();
        LibraryIndex::HeldPassages pieces{passages, [meeting = read.meeting](std::size_t first, std::size_t count) {
                                              return LibraryMeeting::passagesOf(*meeting, first, count);
                                          }};
        held.insert_or_assign(id, LibraryIndex::HeldMeeting{read.fingerprint,
                                                            [meeting = std::move(read.meeting)] {
                                                                return LibraryMeeting::outlineOf(*meeting);
                                                            },
                                                            std::move(pieces)});
    }
    return held;
}

const std::vector<MeetingSearchResult>& LibrarySearchService::results(const MeetingList& meetings,
                                                                      std::string_view query) {
    static const std::vector<MeetingSearchResult> none;
    if (Whitespace::isBlank(query)) return none;
    // Keyed by the meetings themselves (their ids in order), not their number: two folders of
    // the same size must not share an answer.
    if (remembers(meetings, query)) return memo_->results;
    std::vector<MeetingSearchResult> found = uncachedResults(meetings, query);
    memo_ = Memo{std::string(query), revision_, meetings, std::move(found), yourName()};
    return memo_->results;
}

bool LibrarySearchService::remembers(const MeetingList& meetings, std::string_view query) const {
    return memo_ && memo_->query == query && memo_->revision == revision_ && memo_->yourName == yourName() &&
           sameIDs(memo_->meetings, meetings);
}

std::optional<std::string> LibrarySearchService::yourName() const { return yourName_ ? yourName_() : std::nullopt; }

const std::vector<MeetingSearchResult>* LibrarySearchService::remembered(const MeetingList& meetings,
                                                                         std::string_view query) const {
    static const std::vector<MeetingSearchResult> none;
    if (Whitespace::isBlank(query)) return &none;
    return remembers(meetings, query) ? &memo_->results : nullptr;
}

void LibrarySearchService::ask(MeetingList meetings, std::string query) {
    if (Whitespace::isBlank(query)) return;
    // The same question is already being scored: its answer serves this ask too.
    std::optional<std::string> name = yourName();
    if (scoring_ && pending_.query == query && pending_.revision == revision_ && pending_.yourName == name &&
        sameIDs(pending_.meetings, meetings)) {
        return;
    }
    // The pending ask's answer would be dropped: its scoring stops at the next meeting.
    askStop_.request_stop();
    askStop_ = std::stop_source();
    const std::uint64_t ticket = ++latestAsk_;
    scoring_ = true;
    pending_ = Memo{query, revision_, meetings, {}, name};
    scope_.spawn(score(questionOf(std::move(meetings), std::move(query), std::move(name)), ticket));
}

LibrarySearchService::Question LibrarySearchService::questionOf(MeetingList meetings, std::string query,
                                                                std::optional<std::string> yourName) const {
    // Made here, where the list, the index and the cache live; narrowed on the worker.
    Question question;
    question.narrowing = narrowing_;
    question.meetings = std::move(meetings);
    question.documents = searchCache_.frozen();
    question.folders = folders_ ? folders_() : FolderDirectory{};
    question.yourName = std::move(yourName);
    question.query = std::move(query);
    return question;
}

MeetingSearchSnapshot LibrarySearchService::Question::snapshot() const {
    MeetingSearchSnapshot snapshot;
    snapshot.items.reserve(meetings.size());
    narrowing.forEach(meetings, query, [&](const MeetingList::Entry& meeting) {
        const auto document = documents->find(meeting->id);
        snapshot.items.push_back({meeting, document == documents->end() ? nullptr : document->second});
    });
    snapshot.folders = folders;
    snapshot.yourName = yourName;
    return snapshot;
}

Task<void> LibrarySearchService::score(Question question, std::uint64_t ticket) {
    auto job = [question = std::move(question), stop = askStop_.get_token()] {
        // Superseded while it waited: not even the index is asked.
        if (stop.stop_requested()) return std::optional<std::vector<MeetingSearchResult>>();
        return MeetingSearch::results(question.snapshot(), question.query, stop);
    };
    std::optional<std::vector<MeetingSearchResult>> found = co_await runOn(scorer_, std::move(job));
    if (latestAsk_ != ticket) co_return;
    // Still the latest ask: what it was about is the pending one's.
    Memo answered = std::exchange(pending_, Memo{});
    scoring_ = false;
    if (!found) co_return;
    answered.results = std::move(*found);
    // The answer it replaces holds thousands of results: they are freed on the search worker,
    // not between two frames here.
    if (memo_) scorer_.async([replaced = std::move(memo_->results)] {});
    memo_ = std::move(answered);
    answers_.set(answers_.get() + 1);
}

bool LibrarySearchService::Narrowing::vouchedFor(const Meeting& meeting) const {
    const auto indexed = indexedModifiedAt->find(meeting.id);
    if (indexed == indexedModifiedAt->end()) return false;
    return meeting.modifiedAt && *meeting.modifiedAt == indexed->second;
}

void LibrarySearchService::rankedIDs(const MeetingList& meetings, std::string_view query, std::stop_token stop,
                                     std::function<void(std::vector<UUID>)> answer) {
    if (Whitespace::isBlank(query)) {
        answer({});
        return;
    }
    // The search field's answer to the same question, when it is at hand, is read instead.
    if (remembers(meetings, query)) {
        std::vector<UUID> ids;
        ids.reserve(memo_->results.size());
        for (const MeetingSearchResult& result : memo_->results) ids.push_back(result.meetingID);
        answer(std::move(ids));
        return;
    }
    scope_.spawn(rank(questionOf(meetings, std::string(query), std::nullopt), std::move(stop), std::move(answer)));
}

Task<void> LibrarySearchService::rank(Question question, std::stop_token stop,
                                      std::function<void(std::vector<UUID>)> answer) {
    auto job = [question = std::move(question), stop = std::move(stop)] {
        if (stop.stop_requested()) return std::optional<std::vector<UUID>>();
        return MeetingSearch::rankedIDs(question.snapshot(), question.query, stop);
    };
    std::optional<std::vector<UUID>> ranked = co_await runOn(scorer_, std::move(job));
    answer(ranked ? std::move(*ranked) : std::vector<UUID>{});
}

std::vector<MeetingSearchResult> LibrarySearchService::uncachedResults(const MeetingList& meetings,
                                                                       std::string_view query) {
    const FolderDirectory folders = folders_ ? folders_() : FolderDirectory{};
    return MeetingSearch::results(searchedMeetings(meetings, query), query, folders, &searchCache_, yourName());
}

std::vector<const Meeting*> LibrarySearchService::searchedMeetings(const MeetingList& meetings,
                                                                   std::string_view query) const {
    std::vector<const Meeting*> searched;
    searched.reserve(meetings.size());
    narrowing_.forEach(meetings, query, [&](const MeetingList::Entry& meeting) { searched.push_back(meeting.get()); });
    return searched;
}

void LibrarySearchService::Narrowing::forEach(const MeetingList& meetings, std::string_view query,
                                              const std::function<void(const MeetingList::Entry&)>& visit) const {
    const SearchQuery parsed = SearchQuery::parse(query);
    if (lookup && indexedModifiedAt && !parsed.text.empty()) {
        LibraryIndex::Result<std::set<UUID>> candidates = lookup->candidateMeetingIDs(parsed.text);
        if (candidates) {
            // Hashed once: every meeting of the list is looked up in it.
            const std::unordered_set<UUID> named(candidates->begin(), candidates->end());
            for (const MeetingList::Entry& meeting : meetings.entries()) {
                if (named.contains(meeting->id) || !vouchedFor(*meeting)) visit(meeting);
            }
            return;
        }
    }
    for (const MeetingList::Entry& meeting : meetings.entries()) visit(meeting);
}

}  // namespace nolt
