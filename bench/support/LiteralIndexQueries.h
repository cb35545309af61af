// The library index's queries as their defining SQL states them, run on a connection of the
// caller's own: the reference that the index's faster statements must match row for row and
// score for score, in the differential tests and side by side in the benchmarks. Nothing in
// the product uses it.
#pragma once

#include "core/index/LibraryIndex.h"
#include "core/model/MeetingTags.h"
#include "core/storage/SearchQuery.h"
#include "core/text/Graphemes.h"
#include "core/text/Whitespace.h"

#include <algorithm>
#include <unordered_map>

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace nolt::literal {

using Value = SQLiteDatabase::Value;
using Row = SQLiteDatabase::Row;

// A null column and text that UUID::parse refuses both come back as none, so callers need one test
// for either.
inline std::optional<UUID> uuidAt(const Row& row, int column) {
    const std::optional<std::string_view> text = row.text(column);
    return text ? UUID::parse(*text) : std::nullopt;
}

// Copies the text into a string of its own, so the result doesn't hang on the row's view. A null
// column stays none and isn't turned into an empty string.
inline std::optional<std::string> textAt(const Row& row, int column) {
    const std::optional<std::string_view> text = row.text(column);
    return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
}

// An absent bound is bound as SQL NULL, which makes the "? IS NULL OR" half of its condition true
// and so lifts that limit.
inline Value date(std::optional<Timestamp> time) {
    return time ? Value(time->secondsSinceReferenceDate()) : Value(nullptr);
}

// The statements of one kind: matching the query, best first, or without one newest first.
inline std::vector<LibraryIndex::Claim> claims(SQLiteDatabase& database, const LibraryIndex::ClaimOptions& options) {
    std::optional<std::string> expression;
    // A query of nothing but horizontal whitespace counts as no query and lists the newest
    // statements.
    if (options.query && !Whitespace::trimmed(*options.query, Whitespace::Set::horizontal).empty()) {
        expression = LibraryIndex::matchQuery(*options.query, true);
        // A query that has text but gives no match expression finds nothing; going on without an
        // expression would list the newest statements instead.
        if (!expression) {
            return {};
        }
    }
    if (options.states.empty()) {
        return {};
    }
    const std::string columns =
        "m.id, m.title, m.date, c.ord, c.claim_key, c.kind, c.text, c.state, c.passage_id, c.passage_seconds, "
        "c.passage_text, c.passage_source, c.by_assistant";
    // An entry's rowid carries its meeting: rowid / 1000000 is the mkey, so meeting 7 owns
    // 7,000,000 to 7,999,999. For a claim entry, ref holds the claim's ord as text, hence the
    // cast. FTS5's bm25 is lower for a better match, so ascending order puts the best first. Both
    // row caps count rows before the callback's filters are applied.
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
    // Each date is bound twice, once for its IS NULL test and once for the comparison. The lower
    // bound is inclusive, the upper exclusive. The order must follow the placeholders, with the
    // match expression, if there is one, ahead of the kind.
    values.insert(values.end(), {IndexedClaim::kindText(options.kind), date(options.from), date(options.from),
                                 date(options.to), date(options.to)});
    // A limit of zero or less becomes one, and this happens before the cast, which would turn a
    // negative number into a huge one.
    const std::size_t limit = static_cast<std::size_t>(std::max(1, options.limit));
    std::vector<LibraryIndex::Claim> found;
    const auto read = database.forEachRow(sql, values, [&](const Row& row) {
        const std::optional<UUID> id = uuidAt(row, 0);
        const auto state = IndexedClaim::stateFromText(row.text(7).value_or(""));
        const auto kind = IndexedClaim::kindFromText(row.text(5).value_or(""));
        // The states and excluded meetings are tested here and not in the SQL, so the limit can
        // only be applied once these rows are gone. Rows whose id, state or kind can't be read are
        // dropped as well.
        if (!id || options.excludedMeetingIDs.contains(*id) || !state || !options.states.contains(*state) || !kind) {
            return;
        }
        // The column numbers follow the `columns` list, 0 to 12, with the score appended as 13; a
        // change to that list must be carried over here. The score is negated so that higher is
        // better, and is zero without a query.
        found.push_back(LibraryIndex::Claim{
            *id, std::string(row.text(1).value_or("")), Timestamp(row.real(2).value_or(0)),
            std::string(row.text(4).value_or("")), *kind, std::string(row.text(6).value_or("")), *state,
            static_cast<int>(row.int64(3).value_or(0)), uuidAt(row, 8), row.real(9), textAt(row, 10), textAt(row, 11),
            -row.real(13).value_or(0), row.int64(12).value_or(0) == 1});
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
    // The condition tests whether the read succeeded, not whether a row came. An unknown meeting
    // leaves `key` empty and gives none further down, while a failed read throws.
    if (!database.forEachRow("SELECT mkey FROM meetings WHERE id = ?", {std::string_view(id)},
                             [&](const Row& row) { key = row.int64(0); })) {
        throw std::runtime_error("cannot read the meeting key");
    }
    if (!key) {
        return std::nullopt;
    }
    std::optional<LibraryIndex::Hit> best;
    // The half-open rowid range confines the match to one meeting: key 7 searches from 7,000,000
    // up to but not including 8,000,000. With LIMIT 1 the callback runs at most once.
    const auto read = database.forEachRow(
        "SELECT ref, seconds, source, text, bm25(entries) FROM entries WHERE entries MATCH ? AND rowid >= ? AND "
        "rowid < ? AND kind = 'passage' ORDER BY bm25(entries) LIMIT 1",
        {std::string_view(*expression), *key * 1'000'000, (*key + 1) * 1'000'000}, [&](const Row& row) {
            LibraryIndex::Hit hit;
            hit.kind = LibraryIndex::EntryKind::passage;
            hit.text = std::string(row.text(3).value_or(""));
            // The excerpt is the whole passage however long it is, unlike in search(), which
            // shortens long texts.
            hit.excerpt = hit.text;
            // For a passage entry, ref holds the passage's UUID, where a claim entry has its ord.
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
    // The inner query reduces the matching entries to distinct meeting keys, and the outer one
    // turns those into ids. There is neither ranking nor a row cap, so no match is cut off.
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

// A ranked search for words, with the options' dates, tags, folder, exclusions and limits and
// the query's "tag:" terms ("folder:" names are not supported here).
inline std::vector<LibraryIndex::MeetingHit> search(SQLiteDatabase& database, std::string_view text,
                                                    const LibraryIndex::SearchOptions& options) {
    using Kind = LibraryIndex::EntryKind;
    // Parsing separates the "tag:" terms from the words, and only the words form the match
    // expression. If they give none, the result is empty even when tags were asked for.
    const SearchQuery query = SearchQuery::parse(text);
    const std::optional<std::string> expression = LibraryIndex::matchQuery(query.text, options.dropStopWords);
    if (!expression) {
        return {};
    }
    // The clause and its values grow in step: each "?" added here needs its value pushed in the
    // same order. The clause stands after the five fixed placeholders, so these values are bound
    // last.
    std::string clause;
    std::vector<std::string> filterValues;
    if (options.folderID) {
        clause += " AND m.folder_id = ?";
        filterValues.push_back(options.folderID->text());
    }
    std::vector<std::string> tags = options.tags;
    tags.insert(tags.end(), query.tags.begin(), query.tags.end());
    for (const std::string& tag : tags) {
        // Each tag adds its own condition, so a meeting must carry all of them. A tag that doesn't
        // normalize is passed over and restricts nothing.
        if (const std::optional<std::string> normalized = MeetingTags::normalize(tag)) {
            clause += " AND m.mkey IN (SELECT mkey FROM tags WHERE tag_key = ?)";
            filterValues.push_back(MeetingTags::key(*normalized));
        }
    }
    std::vector<Value> values{std::string_view(*expression), date(options.from), date(options.from), date(options.to),
                              date(options.to)};
    // The views are taken only once filterValues has stopped growing, since a reallocation could
    // move the strings they point to.
    for (const std::string& value : filterValues) {
        values.emplace_back(std::string_view(value));
    }
    struct Scored {
        std::int64_t rowid;
        Kind kind;
        double score;
    };
    struct Found {
        LibraryIndex::MeetingHit hit;
        std::vector<Scored> entries;
    };
    std::vector<Found> found;
    // Maps a meeting to its position in `found`, not to a pointer, because `found` may reallocate
    // while rows still arrive.
    std::unordered_map<UUID, std::size_t> byID;
    // The cap of 4000 takes the best entries by unweighted rank, across all meetings. A meeting
    // whose matches all rank below that doesn't appear.
    const auto read = database.forEachRow(
        "SELECT entries.rowid, entries.kind, bm25(entries), m.id, m.title, m.date, m.tags, m.folder_id\n"
        "FROM entries JOIN meetings m ON m.mkey = entries.rowid / 1000000\n"
        "WHERE entries MATCH ? AND (? IS NULL OR m.date >= ?) AND (? IS NULL OR m.date < ?)" +
            clause + "\nORDER BY entries.rank LIMIT 4000",
        values, [&](const Row& row) {
            const auto kind = LibraryIndex::entryKindFromText(row.text(1).value_or(""));
            const std::optional<UUID> id = uuidAt(row, 3);
            if (!row.int64(0) || !kind || !id || options.excludedMeetingIDs.contains(*id) ||
                (*kind == Kind::attachmentText && !options.includeAttachmentText)) {
                return;
            }
            // The position is noted before the push_back that fills it. For a meeting already
            // seen, try_emplace changes nothing and returns the earlier place.
            auto [place, inserted] = byID.try_emplace(*id, found.size());
            if (inserted) {
                found.push_back(Found{LibraryIndex::MeetingHit{*id,
                                                               std::string(row.text(4).value_or("")),
                                                               Timestamp(row.real(5).value_or(0)),
                                                               0,
                                                               {},
                                                               LibraryIndex::decodeTags(row.text(6)),
                                                               uuidAt(row, 7)},
                                      {}});
            }
            // The negated bm25 is multiplied by the kind's weight: a bm25 of -4 with a weight of
            // 0.5 would score 2. Weighting can change the order, so the entries are sorted again
            // below.
            found[place->second].entries.push_back(
                Scored{*row.int64(0), *kind, -row.real(2).value_or(0) * LibraryIndex::weight(*kind)});
        });
    if (!read) {
        throw std::runtime_error(read.error().message());
    }
    const std::size_t hitsPerMeeting = static_cast<std::size_t>(std::max(1, options.hitsPerMeeting));
    // The pointers into `found` hold because it gains no more elements from here on.
    std::vector<std::pair<Found*, std::vector<Scored>>> ranked;
    for (Found& meeting : found) {
        std::stable_sort(meeting.entries.begin(), meeting.entries.end(),
                         [](const Scored& a, const Scored& b) { return a.score > b.score; });
        double score = 0;
        // The best entry counts in full, the second by half and the third by a third: scores of 6,
        // 4 and 3 give 6 + 2 + 1 = 9. Further entries add nothing.
        for (std::size_t i = 0; i < meeting.entries.size() && i < 3; ++i) {
            score += i == 0   ? meeting.entries[i].score
                     : i == 1 ? meeting.entries[i].score * 0.5
                              : meeting.entries[i].score / 3;
        }
        meeting.hit.score = score;
        // Notes and transcript entries count towards the score, but are shown as hits only if the
        // meeting matched in nothing else.
        const auto whole = [](const Scored& e) { return e.kind == Kind::notes || e.kind == Kind::transcript; };
        const bool onlyWhole = std::all_of(meeting.entries.begin(), meeting.entries.end(), whole);
        std::vector<Scored> shown;
        for (const Scored& entry : meeting.entries) {
            if (shown.size() < hitsPerMeeting && (onlyWhole || !whole(entry))) {
                shown.push_back(entry);
            }
        }
        ranked.emplace_back(&meeting, std::move(shown));
    }
    // Equal scores put the newer meeting first; if the dates are equal too, the stable sort keeps
    // the order in which the meetings were found.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        if (a.first->hit.score != b.first->hit.score) return a.first->hit.score > b.first->hit.score;
        return a.first->hit.date > b.first->hit.date;
    });
    // Cutting the list first means that the query per hit below runs only for meetings that are
    // returned.
    ranked.resize(std::min(ranked.size(), static_cast<std::size_t>(std::max(1, options.limit))));
    std::vector<LibraryIndex::MeetingHit> results;
    for (auto& [meeting, shown] : ranked) {
        LibraryIndex::MeetingHit result = meeting->hit;
        for (const Scored& entry : shown) {
            // MATCH is repeated although the rowid already picks the entry, because FTS5's
            // snippet() works only within a full-text query. The snippet has no highlight marks
            // and at most 40 tokens.
            const auto hit = database.forEachRow(
                "SELECT ref, state, seconds, source, text, snippet(entries, 0, '', '', '…', 40),\n"
                "(SELECT by_assistant FROM claims WHERE mkey = entries.rowid / 1000000 AND ord = CAST(entries.ref AS INTEGER))\n"
                "FROM entries WHERE entries MATCH ? AND rowid = ?",
                {std::string_view(*expression), entry.rowid}, [&](const Row& row) {
                    LibraryIndex::Hit h;
                    h.kind = entry.kind;
                    h.score = entry.score;
                    h.text = std::string(row.text(4).value_or(""));
                    // Up to 320 graphemes the text is its own excerpt; beyond that the snippet is
                    // used, or the first 320 graphemes if there is no snippet.
                    h.excerpt = Graphemes::count(h.text) <= 320 ? h.text
                                : row.text(5)                   ? std::string(*row.text(5))
                                                                : std::string(Graphemes::prefix(h.text, 320));
                    // A notes hit is unverified whatever its state column says; other kinds take
                    // the stored state, or none if it can't be read.
                    h.state = entry.kind == Kind::notes ? std::optional(IndexedClaim::State::unverified)
                                                        : IndexedClaim::stateFromText(row.text(1).value_or(""));
                    if (entry.kind == Kind::claim) {
                        // For a claim entry the source column holds the claim's kind, so `source`
                        // is left unset.
                        h.claimKind = IndexedClaim::kindFromText(row.text(3).value_or(""));
                    } else {
                        h.source = textAt(row, 3);
                    }
                    if (entry.kind == Kind::passage) {
                        h.passageID = uuidAt(row, 0);
                    }
                    h.meetingSeconds = row.real(2);
                    // The kind must be tested as well: ref is cast for every entry, and a
                    // passage's UUID starting with "3f" casts to 3, which may be the ord of an
                    // unrelated claim.
                    h.confirmedByAssistant = entry.kind == Kind::claim && row.int64(6).value_or(0) == 1;
                    result.hits.push_back(std::move(h));
                });
            if (!hit) {
                throw std::runtime_error(hit.error().message());
            }
        }
        results.push_back(std::move(result));
    }
    return results;
}

}  // namespace nolt::literal
