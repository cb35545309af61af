// The best entries of a ranked search, found exactly without sorting every match: the rows
// that the statement "... WHERE entries MATCH ? ... ORDER BY entries.rank LIMIT n" keeps for
// the given meetings, in its order (bm25 value ascending, equal values in row order), each
// with its bm25 value bit for bit.
//
// The engine's own ordering reads the length of every matching row from disk and sorts every
// row with its positions. Here each phrase's rows are walked once, through the auxiliary
// function "nolt_best_entries" that install() registers, each row is scored with the engine's
// arithmetic from a per-connection copy of all row lengths, and only the best n are kept. The
// copy belongs to one data version of the file: any commit, by this connection or another,
// drops it, and inside a write transaction it is read afresh and not kept.
//
// The same walk gives the meetings with any matching entry without reading any row.
//
// Used by whoever holds the connection (the index's lock); the copy lives as long as the
// connection.
#pragma once

#include "core/index/SQLiteDatabase.h"

#include <cstdint>
#include <expected>
#include <span>
#include <string_view>
#include <vector>

namespace nolt::BestEntries {

struct Entry {
    std::int64_t rowid = 0;
    double rank = 0;  // the engine's bm25 value: negative, lower is better
};

std::expected<void, SQLiteDatabase::Failure> install(SQLiteDatabase& database);

// The at most `limit` best entries matching `expression` whose meeting key (row id / 1,000,000)
// is in `meetingKeys` (ascending), best first.
std::expected<std::vector<Entry>, SQLiteDatabase::Failure> find(SQLiteDatabase& database, std::string_view expression,
                                                                std::span<const std::int64_t> meetingKeys,
                                                                std::size_t limit);

// The keys of the meetings with any entry matching `expression`, ascending.
std::expected<std::vector<std::int64_t>, SQLiteDatabase::Failure> meetingKeys(SQLiteDatabase& database,
                                                                              std::string_view expression);

}  // namespace nolt::BestEntries
