#include "core/index/BestEntries.h"

#include "core/index/BM25Function.h"
#include "core/index/FullTextWalk.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <queue>
#include <tuple>
#include <utility>

namespace nolt::BestEntries {

namespace {

using PhraseRows = IndexMemory::PhraseRows;

// The rows of every phrase of an expression, and what the engine's bm25 takes from the table.
struct Matches {
    std::vector<std::shared_ptr<const PhraseRows>> phrases;
    std::vector<double> idf;
    double averageLength = 0;
};

// Each phrase's rows from the memory, walking (and remembering) those it does not hold yet. An
// expression the engine parses into other phrases than its quoted words is walked afresh.
Result<Matches> matches(SQLiteDatabase& database, IndexMemory& memory, std::string_view expression) {
    const std::vector<std::string_view> phrases = FullTextWalk::phrasesOf(expression);
    Matches found;
    for (const std::string_view phrase : phrases) {
        found.phrases.push_back(memory.phraseRows(phrase));
    }
    const bool known = !phrases.empty() && memory.figures &&
                       std::ranges::all_of(found.phrases, [](const auto& rows) { return rows != nullptr; });
    if (!known) {
        const FullTextWalk::Work work = [&](const Fts5ExtensionApi* api, Fts5Context* context) {
            IndexMemory::TableFigures figures;
            int rc = FullTextWalk::tableFigures(api, context, figures);
            if (rc != SQLITE_OK) {
                return rc;
            }
            memory.figures = figures;
            const int count = FullTextWalk::phraseCount(api, context);
            const bool aligned = static_cast<std::size_t>(count) == phrases.size();
            found.phrases.resize(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
                std::shared_ptr<const PhraseRows>& rows = found.phrases[static_cast<std::size_t>(i)];
                if (aligned && rows) {
                    continue;
                }
                PhraseRows walked;
                if (rc = FullTextWalk::phraseRows(api, context, i, walked); rc != SQLITE_OK) {
                    return rc;
                }
                rows = aligned ? memory.keepPhraseRows(phrases[static_cast<std::size_t>(i)], std::move(walked))
                               : std::make_shared<const PhraseRows>(std::move(walked));
            }
            return SQLITE_OK;
        };
        Result<bool> ran = FullTextWalk::run(database, expression, work);
        if (!ran) {
            return std::unexpected(ran.error());
        }
        if (!*ran) {
            // No row matches: no phrase has any row.
            return Matches{};
        }
    }
    found.averageLength = memory.figures->averageLength;
    for (const std::shared_ptr<const PhraseRows>& rows : found.phrases) {
        found.idf.push_back(BM25Function::idf(memory.figures->rows, static_cast<long long>(rows->rowids.size())));
    }
    return found;
}

// Meetings up to which a statement list reads each meeting's statement entries on its own.
constexpr std::size_t kMeetingsReadAlone = 64;

// Rows scored at least in one batch.
constexpr std::size_t kBatch = 1024;

// Where a row is among the rows of the first phrase that holds it.
struct Place {
    std::uint32_t phrase = 0;
    std::uint32_t position = 0;
};

// A matching row to score, with its least value.
struct Candidate {
    double least = 0;
    std::int64_t rowid = 0;
    Place place;
};
// Candidates whose room is kept between searches.
constexpr std::size_t kKeptCandidates = 1'000'000;

// Walks the union of the phrases' rows in row order, restricted to rows of the given meetings
// (ascending keys), and hands each row with its place and the phrases' instances in it to
// `row`, which gives the engine's result code.
template <class Row>
int eachRow(const Matches& found, std::span<const std::int64_t> meetingKeys, Row&& row) {
    const std::size_t count = found.phrases.size();
    std::vector<std::size_t> next(count, 0);
    std::vector<double> frequencies(count, 0.0);
    std::size_t meeting = 0;
    for (;;) {
        std::int64_t rowid = INT64_MAX;
        for (std::size_t i = 0; i < count; ++i) {
            const std::vector<std::int64_t>& rowids = found.phrases[i]->rowids;
            if (next[i] < rowids.size()) {
                rowid = std::min(rowid, rowids[next[i]]);
            }
        }
        if (rowid == INT64_MAX) {
            return SQLITE_OK;
        }
        const std::int64_t key = IndexMemory::blockOf(rowid);
        while (meeting < meetingKeys.size() && meetingKeys[meeting] < key) {
            ++meeting;
        }
        if (meeting == meetingKeys.size()) {
            return SQLITE_OK;
        }
        if (meetingKeys[meeting] != key) {
            // Skip every phrase's rows up to the next wanted meeting's block.
            const std::int64_t wanted = meetingKeys[meeting];
            for (std::size_t i = 0; i < count; ++i) {
                const std::vector<std::int64_t>& rowids = found.phrases[i]->rowids;
                const auto from = rowids.begin() + static_cast<std::ptrdiff_t>(next[i]);
                next[i] = static_cast<std::size_t>(
                    std::partition_point(from, rowids.end(),
                                         [&](std::int64_t id) { return IndexMemory::blockOf(id) < wanted; }) -
                    rowids.begin());
            }
            continue;
        }
        Place place{static_cast<std::uint32_t>(count), 0};
        for (std::size_t i = 0; i < count; ++i) {
            const PhraseRows& rows = *found.phrases[i];
            const bool here = next[i] < rows.rowids.size() && rows.rowids[next[i]] == rowid;
            if (here && place.phrase == count) {
                place = Place{static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(next[i])};
            }
            frequencies[i] = here ? static_cast<double>(rows.instances[next[i]++]) : 0.0;
        }
        if (const int rc = row(rowid, key, place, frequencies); rc != SQLITE_OK) {
            return rc;
        }
    }
}

// The `limit` best of what is offered, ordered as the engine orders: by value, then row.
template <class Item>
class Best {
public:
    explicit Best(std::size_t limit) : limit_(limit) {}

    void offer(const Item& item) {
        if (kept_.size() < limit_) {
            kept_.push(item);
        } else if (!kept_.empty() && before(item, kept_.top())) {
            kept_.pop();
            kept_.push(item);
        }
    }

    // The last kept item once `limit` are kept, else none.
    const Item* last() const { return kept_.size() == limit_ && limit_ > 0 ? &kept_.top() : nullptr; }

    std::vector<Item> sorted() && {
        std::vector<Item> items(kept_.size());
        for (std::size_t i = kept_.size(); i > 0; --i) {
            items[i - 1] = kept_.top();
            kept_.pop();
        }
        return items;
    }

private:
    static bool before(const Item& a, const Item& b) { return std::tie(a.rank, a.rowid) < std::tie(b.rank, b.rowid); }
    struct Worse {
        bool operator()(const Item& a, const Item& b) const { return before(a, b); }
    };
    std::size_t limit_;
    // The worst kept item on top.
    std::priority_queue<Item, std::vector<Item>, Worse> kept_;
};

// A row the statement keeps: its row id, bm25 value and (statements) its statement's order.
struct Scored {
    std::int64_t rowid = 0;
    double rank = 0;
    std::int64_t order = 0;
};

// The least bm25 value a row holding each phrase `frequencies[i]` times can have: the value for
// the fewest tokens it can hold. Every instance of a phrase starts at a token of its own, so a
// row holds at least as many tokens as its most frequent phrase has instances. Each step of the
// engine's arithmetic keeps the order of its operands when rounded, so the value computed for
// fewer tokens is never above the value computed for the row's own count.
double leastRank(const Matches& found, std::span<const double> frequencies) {
    double tokens = 1;
    for (const double frequency : frequencies) {
        tokens = std::max(tokens, frequency);
    }
    return BM25Function::rank(found.idf, frequencies, tokens, found.averageLength);
}

// The row's bm25 value with its token count, kept with the rows of the phrase at `place`; a
// matching row without a size record is what the engine reports as damage.
Result<double> exactRank(IndexMemory& memory, const Matches& found, std::int64_t rowid, Place place,
                         std::span<const double> frequencies) {
    const PhraseRows& rows = *found.phrases[place.phrase];
    if (rows.tokens.empty()) {
        rows.tokens.assign(rows.rowids.size(), IndexMemory::kUnknownTokens);
    }
    std::uint32_t& tokens = rows.tokens[place.position];
    if (tokens == IndexMemory::kUnknownTokens) {
        Result<std::optional<std::uint32_t>> read = memory.lookUpLength(rowid);
        if (!read) {
            return std::unexpected(read.error());
        }
        if (!*read || **read == IndexMemory::kUnknownTokens) {
            return std::unexpected(Failure{SQLITE_CORRUPT_VTAB, "database disk image is malformed"});
        }
        tokens = **read;
    }
    return BM25Function::rank(found.idf, frequencies, static_cast<double>(tokens), found.averageLength);
}

// The `limit` best rows among those `wanted` accepts (giving the statement's order, none for a
// row left out), exactly as the engine orders them, reading the token counts of as few rows as
// it can: rows are scored in the order of their least values, and once `limit` are kept, a row
// whose least value is above the last kept value can neither be kept nor be followed by one
// that can.
template <class Wanted>
Result<std::vector<Scored>> bestRows(IndexMemory& memory, const Matches& found,
                                     std::span<const std::int64_t> meetingKeys, std::size_t limit, Wanted&& wanted) {
    // Kept from one search to the next by the thread: a fresh buffer of this size costs more
    // than filling it.
    thread_local std::vector<Candidate> candidates;
    candidates.clear();
    if (candidates.capacity() > kKeptCandidates) {
        candidates.shrink_to_fit();
    }
    std::size_t most = 0;
    for (const std::shared_ptr<const PhraseRows>& rows : found.phrases) {
        most += rows->rowids.size();
    }
    if (most > UINT32_MAX) {
        return std::unexpected(Failure{SQLITE_TOOBIG, "too many matching rows"});
    }
    candidates.reserve(most);
    // A row whose token count is known already is scored at once; the others wait.
    Best<Scored> best(limit);
    std::optional<Failure> failure;
    int rc = eachRow(
        found, meetingKeys,
        [&](std::int64_t rowid, std::int64_t key, Place place, std::span<const double> frequencies) {
            Result<std::optional<std::int64_t>> order = wanted(rowid, key);
            if (!order) {
                failure = order.error();
                return failure->primaryCode();
            }
            if (!*order) {
                return SQLITE_OK;
            }
            const PhraseRows& rows = *found.phrases[place.phrase];
            std::uint32_t known = rows.tokens.empty() ? IndexMemory::kUnknownTokens : rows.tokens[place.position];
            if (known == IndexMemory::kUnknownTokens) {
                // Kept from before the file's last commits, when the row's meeting has not changed since.
                known = memory.keptTokens(rowid);
                if (known != IndexMemory::kUnknownTokens) {
                    if (rows.tokens.empty()) {
                        rows.tokens.assign(rows.rowids.size(), IndexMemory::kUnknownTokens);
                    }
                    rows.tokens[place.position] = known;
                }
            }
            if (known != IndexMemory::kUnknownTokens) {
                best.offer(Scored{
                    rowid, BM25Function::rank(found.idf, frequencies, static_cast<double>(known), found.averageLength),
                    **order});
            } else {
                candidates.push_back(Candidate{leastRank(found, frequencies), rowid, place});
            }
            return SQLITE_OK;
        });
    if (rc != SQLITE_OK) {
        return std::unexpected(failure.value_or(Failure{rc, "cannot rank the entries"}));
    }

    // The lowest least value on top. Rows are taken from it in growing batches and each batch is
    // scored in row order, so that the size records are read in the order they are stored.
    const auto later = [](const Candidate& a, const Candidate& b) { return a.least > b.least; };
    std::ranges::make_heap(candidates, later);
    const std::size_t count = found.phrases.size();
    std::size_t batchSize = std::max<std::size_t>(limit, kBatch);
    std::vector<double> frequencies(count, 0.0);
    std::vector<Candidate> batch;
    for (;;) {
        batch.clear();
        const Scored* last = best.last();
        while (!candidates.empty() && batch.size() < batchSize &&
               (last == nullptr || !(candidates.front().least > last->rank))) {
            std::ranges::pop_heap(candidates, later);
            batch.push_back(candidates.back());
            candidates.pop_back();
        }
        if (batch.empty()) {
            break;
        }
        // Each batch twice the last: few sweeps over the records when most rows are scored.
        batchSize *= 2;
        std::ranges::sort(batch, {}, &Candidate::rowid);
        for (const Candidate& candidate : batch) {
            // No phrase before the row's first holds it.
            for (std::size_t i = 0; i < count; ++i) {
                const PhraseRows& rows = *found.phrases[i];
                if (i <= candidate.place.phrase) {
                    frequencies[i] = i == candidate.place.phrase
                                         ? static_cast<double>(rows.instances[candidate.place.position])
                                         : 0.0;
                    continue;
                }
                const auto at = std::ranges::lower_bound(rows.rowids, candidate.rowid);
                frequencies[i] =
                    at != rows.rowids.end() && *at == candidate.rowid
                        ? static_cast<double>(rows.instances[static_cast<std::size_t>(at - rows.rowids.begin())])
                        : 0.0;
            }
            Result<double> rank = exactRank(memory, found, candidate.rowid, candidate.place, frequencies);
            if (!rank) {
                return std::unexpected(rank.error());
            }
            Result<std::optional<std::int64_t>> order = wanted(candidate.rowid, IndexMemory::blockOf(candidate.rowid));
            if (!order) {
                return std::unexpected(order.error());
            }
            best.offer(Scored{candidate.rowid, *rank, order->value_or(0)});
        }
    }
    return std::move(best).sorted();
}

}  // namespace

Result<std::vector<Entry>> find(SQLiteDatabase& database, IndexMemory& memory, std::string_view expression,
                                std::span<const std::int64_t> meetingKeys, std::size_t limit) {
    if (meetingKeys.empty() || limit == 0) {
        return std::vector<Entry>();
    }
    Result<Matches> found = matches(database, memory, expression);
    if (!found) {
        return std::unexpected(found.error());
    }
    Result<std::vector<Scored>> best = bestRows(memory, *found, meetingKeys, limit,
                                                [](std::int64_t, std::int64_t) -> Result<std::optional<std::int64_t>> {
                                                    return std::optional<std::int64_t>(0);
                                                });
    if (!best) {
        return std::unexpected(best.error());
    }

    // The kinds, read in row order so that neighbouring rows share their pages.
    std::vector<std::int64_t> rowids;
    rowids.reserve(best->size());
    for (const Scored& row : *best) {
        rowids.push_back(row.rowid);
    }
    std::ranges::sort(rowids);
    Result<std::vector<std::optional<LibraryIndex::EntryKind>>> kinds = memory.kinds(rowids, false);
    if (!kinds) {
        return std::unexpected(kinds.error());
    }
    std::vector<Entry> entries;
    entries.reserve(best->size());
    for (const Scored& row : *best) {
        const auto at = std::ranges::lower_bound(rowids, row.rowid);
        entries.push_back(Entry{row.rowid, row.rank, (*kinds)[static_cast<std::size_t>(at - rowids.begin())]});
    }
    return entries;
}

Result<std::vector<StatementEntry>> statements(SQLiteDatabase& database, IndexMemory& memory,
                                               std::string_view expression, std::span<const std::int64_t> meetingKeys,
                                               std::string_view kind, std::size_t limit) {
    if (meetingKeys.empty() || limit == 0) {
        return std::vector<StatementEntry>();
    }
    Result<Matches> found = matches(database, memory, expression);
    if (!found) {
        return std::unexpected(found.error());
    }
    // For many meetings the library's entries of the kind are read at once, for a few each
    // meeting's statement entries.
    const std::vector<IndexMemory::StatementEntry>* ofKind = nullptr;
    if (meetingKeys.size() > kMeetingsReadAlone) {
        Result<const std::vector<IndexMemory::StatementEntry>*> read = memory.statementEntriesOfKind(kind);
        if (!read) {
            return std::unexpected(read.error());
        }
        ofKind = *read;
    }
    const auto wanted = [&](std::int64_t rowid, std::int64_t key) -> Result<std::optional<std::int64_t>> {
        const std::vector<IndexMemory::StatementEntry>* entries = ofKind;
        if (entries == nullptr) {
            Result<const std::vector<IndexMemory::StatementEntry>*> read = memory.statementEntries(key);
            if (!read) {
                return std::unexpected(read.error());
            }
            entries = *read;
        }
        const auto at = std::ranges::lower_bound(*entries, rowid, {}, &IndexMemory::StatementEntry::rowid);
        if (at == entries->end() || at->rowid != rowid || (ofKind == nullptr && at->kind != kind)) {
            return std::optional<std::int64_t>();
        }
        return std::optional<std::int64_t>(at->order);
    };
    Result<std::vector<Scored>> best = bestRows(memory, *found, meetingKeys, limit, wanted);
    if (!best) {
        return std::unexpected(best.error());
    }
    std::vector<StatementEntry> entries;
    entries.reserve(best->size());
    for (const Scored& row : *best) {
        entries.push_back(StatementEntry{row.rowid, row.rank, row.order});
    }
    return entries;
}

Result<std::vector<std::int64_t>> meetingKeys(SQLiteDatabase& database, std::string_view expression) {
    std::vector<std::int64_t> keys;
    const FullTextWalk::Work work = [&](const Fts5ExtensionApi* api, Fts5Context* context) {
        const int count = FullTextWalk::phraseCount(api, context);
        for (int i = 0; i < count; ++i) {
            if (const int rc = FullTextWalk::phraseKeys(api, context, i, keys); rc != SQLITE_OK) {
                return rc;
            }
        }
        return SQLITE_OK;
    };
    if (Result<bool> ran = FullTextWalk::run(database, expression, work); !ran) {
        return std::unexpected(ran.error());
    }
    std::ranges::sort(keys);
    const auto [end, last] = std::ranges::unique(keys);
    keys.erase(end, last);
    return keys;
}

}  // namespace nolt::BestEntries
