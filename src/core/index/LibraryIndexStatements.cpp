// Statement lists across the library, the passage behind a statement, recent meetings and the
// demo meetings.

#include "core/index/LibraryIndex.h"
#include "core/index/BestEntries.h"
#include "core/index/IndexMemory.h"
#include "core/text/Whitespace.h"

#include <algorithm>
#include <unordered_map>

namespace nolt {

namespace {

using Value = SQLiteDatabase::Value;
using Row = SQLiteDatabase::Row;

// A null column and a text that is not a UUID both give an empty result, so callers cannot tell
// the two apart.
std::optional<UUID> uuidAt(const Row& row, int column) {
    const std::optional<std::string_view> text = row.text(column);
    return text ? UUID::parse(*text) : std::nullopt;
}

// Copies the text into a string of its own, so that it can outlive the row it was read from.
std::optional<std::string> ownedText(const Row& row, int column) {
    const std::optional<std::string_view> text = row.text(column);
    return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
}

std::optional<Timestamp> dateAt(const Row& row, int column) {
    const std::optional<double> seconds = row.real(column);
    return seconds ? std::optional<Timestamp>(Timestamp(*seconds)) : std::nullopt;
}

// The columns are read by position in claims(), from 0 for m.id to 12 for c.by_assistant. A column
// added or moved here needs the same change there. Both queries that use the list must name the
// tables m and c.
constexpr const char* kClaimColumns =
    "m.id, m.title, m.date, c.ord, c.claim_key, c.kind, c.text, c.state, c.passage_id, c.passage_seconds, "
    "c.passage_text, c.passage_source, c.by_assistant";

}  // namespace

// Lists statements of one kind in two ways: without a query by meeting date, newest first, and
// with one by how well they match. Both ways pass their rows through keep, which applies the
// filters that are not in the SQL and counts towards the limit.
LibraryIndex::Result<std::vector<LibraryIndex::Claim>> LibraryIndex::claims(const ClaimOptions& options) {
    std::optional<std::string> expression;
    // A query of spaces alone counts as no query and lists by date. A query such as "?!" is not
    // blank but has no words, so it finds nothing.
    if (options.query && !Whitespace::trimmed(*options.query, Whitespace::Set::horizontal).empty()) {
        expression = matchQuery(*options.query, true);
        if (!expression) {
            return std::vector<Claim>();
        }
    }
    // No states allowed means that no statement can pass, so the database is not asked.
    if (options.states.empty()) {
        return std::vector<Claim>();
    }
    const std::string kindText(IndexedClaim::kindText(options.kind));
    const std::size_t limit = static_cast<std::size_t>(std::max(1, options.limit));

    // The statement's row, kept unless it is excluded or unreadable; whether more are wanted.
    std::vector<Claim> claims;
    const auto keep = [&](const Row& row, double relevance) {
        const std::optional<UUID> id = uuidAt(row, 0);
        const std::optional<IndexedClaim::State> state = IndexedClaim::stateFromText(row.text(7).value_or(""));
        const std::optional<IndexedClaim::Kind> kind = IndexedClaim::kindFromText(row.text(5).value_or(""));
        // Returning true moves on to the next row without using up the limit. A state or kind text
        // that is not recognised drops the row rather than failing the list.
        if (!id || options.excludedMeetingIDs.contains(*id) || !state || !options.states.contains(*state) || !kind) {
            return true;
        }
        claims.push_back(Claim{*id, std::string(row.text(1).value_or("")), Timestamp(row.real(2).value_or(0)),
                               std::string(row.text(4).value_or("")), *kind, std::string(row.text(6).value_or("")),
                               *state, static_cast<int>(row.int64(3).value_or(0)), uuidAt(row, 8), row.real(9),
                               ownedText(row, 10), ownedText(row, 11), relevance, row.int64(12).value_or(0) == 1});
        // False tells the caller to stop: with a limit of 10, the tenth kept statement ends the
        // reading.
        return claims.size() < limit;
    };

    // States and excluded meetings are checked in keep, after the SQL limit, so the list is drawn
    // from the 5,000 newest statements of the kind and may come out shorter than the limit.
    if (!expression) {
        const std::string sql = std::string("SELECT ") + kClaimColumns +
                                " FROM claims c JOIN meetings m ON m.mkey = c.mkey WHERE c.kind = ? "
                                "AND (? IS NULL OR m.date >= ?) AND (? IS NULL OR m.date < ?) "
                                "ORDER BY m.date DESC, c.ord ASC LIMIT 5000";
        // The kind is the leading value because its placeholder stands before the four of the date
        // range. The empty Filters adds no values after them.
        const std::vector<Value> values =
            Filters{}.boundAfter({Value(std::string_view(kindText))}, options.from, options.to);
        return perform([&](SQLiteDatabase& database) -> Result<std::vector<Claim>> {
            // The vector lives outside the lambda, so rows left from an earlier run would
            // otherwise be added to.
            claims.clear();
            // There is no match to measure, so the relevance is a zero; negative zero compares
            // equal to 0.
            if (Result<void> read = database.forEachRow(sql, values, [&](const Row& row) { return keep(row, -0.0); });
                !read) {
                return std::unexpected(read.error());
            }
            return std::move(claims);
        });
    }

    // The 2,000 best matching statements of the kind in meetings of the dates, exactly as
    // "... ORDER BY bm25(entries) LIMIT 2000" keeps them, then each one's row.
    const std::vector<Value> dates = Filters{}.boundAfter({}, options.from, options.to);
    return perform([&](SQLiteDatabase& database) -> Result<std::vector<Claim>> {
        claims.clear();
        std::vector<std::int64_t> keys;
        Result<void> listed = database.forEachRow(
            "SELECT m.mkey FROM meetings m WHERE (? IS NULL OR m.date >= ?) AND (? IS NULL OR m.date < ?) "
            "ORDER BY m.mkey",
            dates, [&](const Row& row) { keys.push_back(row.int64(0).value_or(0)); });
        if (!listed) {
            return std::unexpected(listed.error());
        }
        // The local variable hides the method of the same name, hence this->.
        Result<IndexMemory*> memory = this->memory();
        if (!memory) {
            return std::unexpected(memory.error());
        }
        Result<std::vector<BestEntries::StatementEntry>> best =
            BestEntries::statements(database, **memory, *expression, keys, kindText, 2000);
        if (!best) {
            return std::unexpected(best.error());
        }
        // Prepared once and run for each entry. A statement is found by its meeting's key and its
        // order within that meeting.
        Result<SQLiteDatabase::Statement*> rowStatement =
            database.prepare(std::string("SELECT ") + kClaimColumns +
                             " FROM claims c JOIN meetings m ON m.mkey = c.mkey WHERE c.mkey = ? AND c.ord = ?");
        if (!rowStatement) {
            return std::unexpected(rowStatement.error());
        }
        // The entries come best first and are read one at a time, so the claims end up in order of
        // relevance and the rows after the limit are never read.
        for (const BestEntries::StatementEntry& entry : *best) {
            bool more = true;
            Result<void> read =
                (*rowStatement)->forEachRow({IndexMemory::blockOf(entry.rowid), entry.order}, [&](const Row& row) {
                    // A lower rank is a better match, so a rank of -3.2 becomes a relevance of
                    // 3.2.
                    more = keep(row, -entry.rank);
                });
            if (!read) {
                return std::unexpected(read.error());
            }
            if (!more) {
                break;
            }
        }
        return std::move(claims);
    });
}

// Gives the passage behind a statement, either the stored one or the best match found in the same
// meeting. The last member of the result tells them apart: true for the stored passage of a
// confirmed statement, false for one that was merely found.
LibraryIndex::Result<std::optional<LibraryIndex::ClaimPassage>> LibraryIndex::sourcePassage(const Claim& claim) {
    // A confirmed statement without a passage id goes on to the search below. With one, the answer
    // comes from the claim itself and the database is not touched.
    if (claim.state == IndexedClaim::State::confirmed && claim.passageID) {
        return ClaimPassage{claim.passageID, claim.passageSeconds, claim.passageSource, claim.passageText.value_or(""),
                            true};
    }
    // The statement's own words serve as the query, without stop words unless it has no others.
    const std::optional<std::string> expression = matchQuery(claim.text, true);
    if (!expression) {
        return std::optional<ClaimPassage>();
    }
    Result<std::optional<Hit>> hit =
        perform([&](SQLiteDatabase& database) { return bestPassage(database, claim.meetingID, *expression); });
    if (!hit) {
        return std::unexpected(hit.error());
    }
    if (!*hit) {
        return std::optional<ClaimPassage>();
    }
    const Hit& found = **hit;
    return ClaimPassage{found.passageID, found.meetingSeconds, found.source, found.text, false};
}

// Runs the same search as sourcePassage for any text, but returns the whole hit with its score.
// Text without words gives an empty result, not an error.
LibraryIndex::Result<std::optional<LibraryIndex::Hit>> LibraryIndex::suggestedPassage(const UUID& meetingID,
                                                                                      std::string_view text) {
    const std::optional<std::string> expression = matchQuery(text, true);
    if (!expression) {
        return std::optional<Hit>();
    }
    return perform([&](SQLiteDatabase& database) { return bestPassage(database, meetingID, *expression); });
}

// Finds the passage in one meeting that best matches the expression. It uses the database handed
// to it, so it is called from inside perform(). The memory keeps only the winning row id and rank;
// the text is read anew each time.
LibraryIndex::Result<std::optional<LibraryIndex::Hit>> LibraryIndex::bestPassage(SQLiteDatabase& database,
                                                                                 const UUID& meetingID,
                                                                                 const std::string& expression) {
    const std::string id = meetingID.text();
    Result<IndexMemory*> memory = this->memory();
    if (!memory) {
        return std::unexpected(memory.error());
    }
    std::optional<IndexMemory::Passage> found;
    // There are two levels of absence here. A null pointer means that the question has not been
    // asked before; a pointer to an empty optional means that it was asked and nothing was found,
    // which saves a second search.
    if (const std::optional<IndexMemory::Passage>* known = (*memory)->passage(id, expression)) {
        found = *known;
    } else {
        std::optional<std::int64_t> key;
        if (Result<void> read = database.forEachRow("SELECT mkey FROM meetings WHERE id = ?", {std::string_view(id)},
                                                    [&](const Row& row) { key = row.int64(0); });
            !read) {
            return std::unexpected(read.error());
        }
        // A meeting that is not in the index skips the search, and that empty answer is remembered
        // as well.
        if (key) {
            // Confined to the meeting's block of row ids, so other meetings' passages are never
            // scanned; the best passage is the lowest value, the first row of equal ones.
            std::vector<std::pair<std::int64_t, double>> matching;
            // The bounds pick out one meeting's block: key 7 covers the row ids from 7,000,000 to
            // 7,999,999. The match still returns entries of every kind, so passages are picked out
            // below.
            Result<void> read = database.forEachRow(
                "SELECT rowid, nolt_bm25(entries, ?1) FROM entries WHERE entries MATCH ?1 AND rowid >= ?2 AND "
                "rowid < ?3",
                {std::string_view(expression), *key * 1'000'000, (*key + 1) * 1'000'000},
                [&](const Row& row) { matching.emplace_back(row.int64(0).value_or(0), row.real(1).value_or(0)); });
            if (!read) {
                return std::unexpected(read.error());
            }
            std::vector<std::int64_t> rowids;
            rowids.reserve(matching.size());
            for (const auto& [rowid, rank] : matching) {
                rowids.push_back(rowid);
            }
            // The kinds are looked up in one call and come back in the order of rowids, so the
            // same index reads both lists.
            Result<std::vector<std::optional<EntryKind>>> kinds = (*memory)->kinds(rowids, true);
            if (!kinds) {
                return std::unexpected(kinds.error());
            }
            for (std::size_t i = 0; i < matching.size(); ++i) {
                const auto& [rowid, rank] = matching[i];
                // An entry whose kind is unknown never equals passage and is passed over. With
                // passages ranked -3.1, -4.2 and -4.2, the second wins, since the third is not
                // strictly lower.
                if ((*kinds)[i] == EntryKind::passage && (!found || rank < found->rank)) {
                    found = IndexMemory::Passage{rowid, rank};
                }
            }
        }
        (*memory)->keepPassage(id, expression, found);
    }
    if (!found) {
        return std::optional<Hit>();
    }
    // Stays empty if the row is not there, and the caller then gets no passage rather than a blank
    // one.
    std::optional<Hit> best;
    Result<void> read = database.forEachRow("SELECT ref, seconds, source, text FROM entries WHERE rowid = ?",
                                            {found->rowid}, [&](const Row& row) {
                                                Hit hit;
                                                hit.kind = EntryKind::passage;
                                                hit.text = std::string(row.text(3).value_or(""));
                                                // A passage is given whole here; the excerpt is not
                                                // cut at a length as it is in search results.
                                                hit.excerpt = hit.text;
                                                hit.passageID = uuidAt(row, 0);
                                                hit.meetingSeconds = row.real(1);
                                                hit.source = ownedText(row, 2);
                                                // The sign is turned so that a higher score is a
                                                // better match. No weight for the kind is applied,
                                                // so this score does not compare with those of a
                                                // ranked search.
                                                hit.score = -found->rank;
                                                best = std::move(hit);
                                            });
    if (!read) {
        return std::unexpected(read.error());
    }
    return best;
}

// Lists meetings by date, newest first, with their counts and folder names. The columns are read
// by position, so the order in the SELECT and the order of the summary's members below have to
// change together.
LibraryIndex::Result<std::vector<LibraryIndex::MeetingSummary>> LibraryIndex::recentMeetings(
    int limit, std::optional<Timestamp> from, std::optional<Timestamp> to, const std::set<UUID>& excludedMeetingIDs,
    const std::vector<std::string>& tags, std::optional<UUID> folderID) {
    const Filters filters = Filters::of(folderID, tags);
    // The folder names are read before the lock is taken.
    std::unordered_map<UUID, std::string> folderNames;
    // If two folders share an id, the name of the first is kept.
    for (const LibraryFolder& folder : reader_.folders()) {
        folderNames.try_emplace(folder.id, folder.name);
    }
    const std::string sql =
        "SELECT m.id, m.title, m.date, m.ended, m.modified, m.passage_count, m.claim_count, m.confirmed_count,\n"
        "       m.decision_count, m.action_count, m.looks_demo, m.tags, m.folder_id FROM meetings m\n"
        "WHERE (? IS NULL OR m.date >= ?) AND (? IS NULL OR m.date < ?)" +
        filters.clause + " ORDER BY m.date DESC";
    const std::vector<Value> values = filters.boundAfter({}, from, to);
    return perform([&](SQLiteDatabase& database) -> Result<std::vector<MeetingSummary>> {
        std::vector<MeetingSummary> summaries;
        // Zero or less gives an empty list, whereas search() raises such a limit to one. The check
        // also guards the cast further down, where a negative limit would turn into a huge number.
        if (limit <= 0) {
            return summaries;
        }
        Result<void> read = database.forEachRow(sql, values, [&](const Row& row) {
            const std::optional<UUID> id = uuidAt(row, 0);
            // Excluded meetings and those with an unreadable id do not count towards the limit.
            if (!id || excludedMeetingIDs.contains(*id)) {
                return true;
            }
            MeetingSummary summary{*id,
                                   std::string(row.text(1).value_or("")),
                                   Timestamp(row.real(2).value_or(0)),
                                   dateAt(row, 3),
                                   dateAt(row, 4),
                                   row.int64(5).value_or(0),
                                   row.int64(6).value_or(0),
                                   row.int64(7).value_or(0),
                                   row.int64(8).value_or(0),
                                   row.int64(9).value_or(0),
                                   row.int64(10).value_or(0) == 1,
                                   decodeTags(row.text(11)),
                                   uuidAt(row, 12),
                                   std::nullopt};
            // A folder id that is not among the reader's folders stays in the summary, without a
            // name.
            if (summary.folderID) {
                if (const auto name = folderNames.find(*summary.folderID); name != folderNames.end()) {
                    summary.folderName = name->second;
                }
            }
            summaries.push_back(std::move(summary));
            return summaries.size() < static_cast<std::size_t>(limit);
        });
        if (!read) {
            return std::unexpected(read.error());
        }
        return summaries;
    });
}

// Collects the meetings whose row carries the looks_demo mark. The mark is only read here, so the
// answer is as current as the last synchronisation.
LibraryIndex::Result<std::set<UUID>> LibraryIndex::demoLookalikeIDs() {
    return perform([](SQLiteDatabase& database) -> Result<std::set<UUID>> {
        std::set<UUID> ids;
        Result<void> read =
            database.forEachRow("SELECT id FROM meetings WHERE looks_demo = 1", {}, [&](const Row& row) {
                if (const std::optional<UUID> id = uuidAt(row, 0)) {
                    ids.insert(*id);
                }
            });
        if (!read) {
            return std::unexpected(read.error());
        }
        return ids;
    });
}

// Joins the demo meetings the reader knows of with those the index marks as lookalikes.
std::set<UUID> LibraryIndex::demoMeetingIDs() {
    std::set<UUID> ids = reader_.demoMeetingIDs();
    // A failed index lookup is dropped on purpose of the return type, which has no room for an
    // error: the caller then gets the reader's ids alone.
    if (Result<std::set<UUID>> lookalikes = demoLookalikeIDs()) {
        ids.insert(lookalikes->begin(), lookalikes->end());
    }
    return ids;
}

}  // namespace nolt
