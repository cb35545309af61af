// The best entries of a ranked search and of a statement list, found exactly without the
// engine sorting every match: the rows that "... ORDER BY entries.rank LIMIT n" (a ranked
// search) or "... ORDER BY bm25(entries) LIMIT n" (a statement list) keep for the given
// meetings, in the statement's order (bm25 value ascending, equal values in row order, as the
// engine meets them), each with its bm25 value bit for bit.
//
// The engine's own ordering reads the length of every matching row from disk and sorts every
// row with its positions. Here each phrase's rows are walked once (FullTextWalk) and remembered
// with the file's data version (IndexMemory). Every row gets the least value its phrase counts
// allow (the value for the fewest tokens it can hold, never above its own), and rows are scored
// with the engine's arithmetic, reading their token counts, in the order of those least values
// until none left can beat the last of the best n. Token counts read are kept with the
// phrase's rows, so a repeated search reads none.
//
// The same walk gives the meetings with any matching entry without reading any row.
//
// Used by whoever holds the connection (the index's lock), with the connection's current memory,
// on one read transaction.
#pragma once

#include "core/index/IndexMemory.h"
#include "core/index/LibraryIndex.h"
#include "core/index/SQLiteDatabase.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace nolt::BestEntries {

using Failure = SQLiteDatabase::Failure;
template <class T>
using Result = std::expected<T, Failure>;

struct Entry {
    std::int64_t rowid = 0;
    double rank = 0;  // the engine's bm25 value: negative, lower is better
    // The stored kind's EntryKind; none for a kind text that is none of them.
    std::optional<LibraryIndex::EntryKind> kind;
};

// The at most `limit` best entries matching `expression` whose meeting key (row id / 1,000,000)
// is in `meetingKeys` (ascending), best first.
[[nodiscard]] Result<std::vector<Entry>> find(SQLiteDatabase& database, IndexMemory& memory,
                                              std::string_view expression, std::span<const std::int64_t> meetingKeys,
                                              std::size_t limit);

struct StatementEntry {
    std::int64_t rowid = 0;
    double rank = 0;
    std::int64_t order = 0;  // the statement's position in its meeting's notes
};

// The at most `limit` best statement entries matching `expression` whose meeting key is in
// `meetingKeys` (ascending) and whose statement has the stored kind `kind`, best first: the
// rows of "entries JOIN meetings ... JOIN claims c ON ... c.ord = the entry's ref WHERE entries
// MATCH ? AND entries.kind = 'claim' AND c.kind = ? ... ORDER BY bm25(entries) LIMIT n".
[[nodiscard]] Result<std::vector<StatementEntry>> statements(SQLiteDatabase& database, IndexMemory& memory,
                                                             std::string_view expression,
                                                             std::span<const std::int64_t> meetingKeys,
                                                             std::string_view kind, std::size_t limit);

// The keys of the meetings with any entry matching `expression`, ascending.
[[nodiscard]] Result<std::vector<std::int64_t>> meetingKeys(SQLiteDatabase& database, std::string_view expression);

}  // namespace nolt::BestEntries
