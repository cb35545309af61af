// The library index's queries as their defining SQL states them, run on a connection of the
// caller's own: the reference that the index's faster statements must match row for row and
// score for score, in the differential tests and side by side in the benchmarks. Nothing in
// the product uses it.
#pragma once

#include "core/index/LibraryIndex.h"
#include "core/text/Whitespace.h"

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace nolt::literal {

using Value = SQLiteDatabase::Value;
using Row = SQLiteDatabase::Row;

inline std::optional<UUID> uuidAt(const Row& row, int column) {
    const std::optional<std::string_view> text = row.text(column);
    return text ? UUID::parse(*text) : std::nullopt;
}

inline std::optional<std::string> textAt(const Row& row, int column) {
    const std::optional<std::string_view> text = row.text(column);
    return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
}

inline Value date(std::optional<Timestamp> time) {
    return time ? Value(time->secondsSinceReferenceDate()) : Value(nullptr);
}

// The statements of one kind: matching the query, best first, or without one newest first.
inline std::vector<LibraryIndex::Claim> claims(SQLiteDatabase& database, const LibraryIndex::ClaimOptions& options) {
    std::optional<std::string> expression;
    if (options.query && !Whitespace::trimmed(*options.query, Whitespace::Set::horizontal).empty()) {
        expression = LibraryIndex::matchQuery(*options.query, true);
        if (!expression) {
            return {};
        }
    }
    if (options.states.empty()) {
        return {};
    }
    const std::string columns =
        "m.id, m.title, m.date, c.ord, c.claim_key, c.kind, c.text, c.state, c.passage_id, c.passage_seconds, "
        "c.passage_text, c.passage_source";
    const std::string sql =
        expression ? "SELECT " + columns +
                         ", bm25(entries) FROM entries JOIN meetings m ON m.mkey = entries.rowid / 1000000 "
                         "JOIN claims c ON c.mkey = m.mkey AND c.ord = CAST(entries.ref AS INTEGER) "
                         "WHERE entries MATCH ? AND entries.kind = 'claim' AND c.kind = ? "
                         "AND (? IS NULL OR m.date >= ?) AND (? IS NULL OR m.date < ?) "
                         "ORDER BY bm25(entries) LIMIT 2000"
                   : "SELECT " + columns +
                         ", 0 FROM claims c JOIN meetings m ON m.mkey = c.mkey WHERE c.kind = ? "
                         "AND (? IS NULL OR m.date >= ?) AND (? IS NULL OR m.date < ?) "
                         "ORDER BY m.date DESC, c.ord ASC LIMIT 5000";
    std::vector<Value> values;
    if (expression) {
        values.emplace_back(std::string_view(*expression));
    }
    values.insert(values.end(), {IndexedClaim::kindText(options.kind), date(options.from), date(options.from),
                                 date(options.to), date(options.to)});
    const std::size_t limit = static_cast<std::size_t>(std::max(1, options.limit));
    std::vector<LibraryIndex::Claim> found;
    const auto read = database.forEachRow(sql, values, [&](const Row& row) {
        const std::optional<UUID> id = uuidAt(row, 0);
        const auto state = IndexedClaim::stateFromText(row.text(7).value_or(""));
        const auto kind = IndexedClaim::kindFromText(row.text(5).value_or(""));
        if (!id || options.excludedMeetingIDs.contains(*id) || !state || !options.states.contains(*state) || !kind) {
            return;
        }
        found.push_back(LibraryIndex::Claim{*id, std::string(row.text(1).value_or("")),
                                            Timestamp(row.real(2).value_or(0)), std::string(row.text(4).value_or("")),
                                            *kind, std::string(row.text(6).value_or("")), *state,
                                            static_cast<int>(row.int64(3).value_or(0)), uuidAt(row, 8), row.real(9),
                                            textAt(row, 10), textAt(row, 11), -row.real(12).value_or(0)});
    });
    if (!read) {
        throw std::runtime_error(read.error().message());
    }
    // Every row is read, so that the statement ends and holds no snapshot of the file.
    found.resize(std::min(found.size(), limit));
    return found;
}

// The passage of one meeting that best matches a text.
inline std::optional<LibraryIndex::Hit> suggestedPassage(SQLiteDatabase& database, const UUID& meetingID,
                                                         std::string_view text) {
    const std::optional<std::string> expression = LibraryIndex::matchQuery(text, true);
    if (!expression) {
        return std::nullopt;
    }
    const std::string id = meetingID.text();
    std::optional<std::int64_t> key;
    if (!database.forEachRow("SELECT mkey FROM meetings WHERE id = ?", {std::string_view(id)},
                             [&](const Row& row) { key = row.int64(0); })) {
        throw std::runtime_error("cannot read the meeting key");
    }
    if (!key) {
        return std::nullopt;
    }
    std::optional<LibraryIndex::Hit> best;
    const auto read = database.forEachRow(
        "SELECT ref, seconds, source, text, bm25(entries) FROM entries WHERE entries MATCH ? AND rowid >= ? AND "
        "rowid < ? AND kind = 'passage' ORDER BY bm25(entries) LIMIT 1",
        {std::string_view(*expression), *key * 1'000'000, (*key + 1) * 1'000'000}, [&](const Row& row) {
            LibraryIndex::Hit hit;
            hit.kind = LibraryIndex::EntryKind::passage;
            hit.text = std::string(row.text(3).value_or(""));
            hit.excerpt = hit.text;
            hit.passageID = uuidAt(row, 0);
            hit.meetingSeconds = row.real(1);
            hit.source = textAt(row, 2);
            hit.score = -row.real(4).value_or(0);
            best = std::move(hit);
        });
    if (!read) {
        throw std::runtime_error(read.error().message());
    }
    return best;
}

// The meetings with any entry matching the text's words, stop words kept.
inline std::set<UUID> candidateMeetingIDs(SQLiteDatabase& database, std::string_view text) {
    const std::optional<std::string> expression = LibraryIndex::matchQuery(text, false);
    std::set<UUID> ids;
    if (!expression) {
        return ids;
    }
    const auto read = database.forEachRow(
        "SELECT m.id FROM meetings m WHERE m.mkey IN (SELECT DISTINCT rowid / 1000000 FROM entries\n"
        "WHERE entries MATCH ?)",
        {std::string_view(*expression)}, [&](const Row& row) {
            if (const std::optional<UUID> id = uuidAt(row, 0)) {
                ids.insert(*id);
            }
        });
    if (!read) {
        throw std::runtime_error(read.error().message());
    }
    return ids;
}

}  // namespace nolt::literal
