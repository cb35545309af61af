// Full-text search: the match expression, filters, ranked meetings with their hits and the
// filter-only listing. No text a person typed ever becomes SQL or full-text syntax: the SQL is
// made of fixed fragments, every value is bound, and the match expression holds only quoted
// words made of letters, marks and numbers.

#include "core/index/LibraryIndex.h"
#include "core/index/BestEntries.h"
#include "core/index/IndexMemory.h"
#include "core/json/JSONDocument.h"
#include "core/model/MeetingTags.h"
#include "core/storage/SearchQuery.h"
#include "core/text/CaseMapping.h"
#include "core/text/CharacterProperties.h"
#include "core/text/Graphemes.h"
#include "core/text/TextFolding.h"
#include "core/text/Whitespace.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace nolt {

namespace {

using Value = SQLiteDatabase::Value;
using Row = SQLiteDatabase::Row;
using Kind = LibraryIndex::EntryKind;

// Characters up to which an entry's whole text is its excerpt.
constexpr std::size_t kExcerptLength = 320;
// The best matching entries that take part in a ranked search.
constexpr std::size_t kRankedEntries = 4000;
// Candidate meetings up to which each is looked up by its key rather than in a walk of all.
constexpr std::size_t kKeyLookups = 256;
// Looked-up words whose candidate meetings are kept; more start the memo afresh.
constexpr std::size_t kKeptWords = 256;

// The words are compared with text that matchQuery has already lowercased, so an entry with a
// capital letter here would never match.
const std::unordered_set<std::string_view>& stopWords() {
    static const std::unordered_set<std::string_view> words{
        "a",     "about", "all",   "an",    "and",  "any",  "are", "as",   "at",   "be",   "been",   "by",
        "can",   "did",   "do",    "does",  "for",  "from", "had", "has",  "have", "how",  "i",      "in",
        "is",    "it",    "its",   "me",    "my",   "of",   "on",  "or",   "our",  "said", "should", "so",
        "that",  "the",   "their", "there", "this", "to",   "us",  "was",  "we",   "were", "what",   "when",
        "where", "which", "who",   "why",   "will", "with", "you", "your",
    };
    return words;
}

// One matching entry with its weighted score, where higher is better. The text is not carried
// along; rankedSearch reads it by rowid for the entries it shows.
struct Scored {
    std::int64_t rowid = 0;
    Kind kind = Kind::title;
    double score = 0;
};

// A meeting gathered from its matching entries. rankedSearch makes one only when it has an entry
// to put in it, so entries is not empty once the gathering loop is done.
struct Found {
    UUID id;
    std::string title;
    Timestamp date;
    std::vector<std::string> tags;
    std::optional<UUID> folderID;
    std::vector<Scored> entries;
};

// A meeting's place in the results. The pointer leads into rankedSearch's vector of Found, which
// must not grow or shrink while these exist.
struct Ranked {
    Found* meeting = nullptr;
    double score = 0;
    std::vector<Scored> shown;
};

}  // namespace

// Turns free text into a match expression that finds entries holding at least one of the words, or
// nothing when the text has no words. With stop words dropped, "What did the Budget say about the
// budget?" becomes "budget" OR "say": the second "budget" is a duplicate, and "say" is not among
// the stop words although "said" is.
std::optional<std::string> LibraryIndex::matchQuery(std::string_view text, bool dropStopWords) {
    const std::string lowered = CaseMapping::lowercased(text);
    std::vector<std::string_view> words;
    std::unordered_set<std::string_view> seen;
    // The words are views into lowered, so that string has to stay alive and unchanged until the
    // expression is built. The set drops repeats while the vector keeps the order of first
    // appearance.
    for (const std::string_view word : CharacterProperties::alphanumericRuns(lowered)) {
        if (seen.insert(word).second) {
            words.push_back(word);
        }
    }
    if (dropStopWords) {
        std::vector<std::string_view> kept;
        std::ranges::copy_if(words, std::back_inserter(kept),
                             [](std::string_view word) { return !stopWords().contains(word); });
        // A question made only of stop words still searches for them.
        if (!kept.empty()) {
            words = std::move(kept);
        }
    }
    if (words.empty()) {
        return std::nullopt;
    }
    std::string expression;
    for (const std::string_view word : words) {
        if (!expression.empty()) {
            expression += " OR ";
        }
        // The quotes make each word a plain string to the full-text engine, so a typed "or" or
        // "near" cannot act as an operator.
        expression += '"';
        expression += word;
        expression += '"';
    }
    return expression;
}

// Reads the JSON array of strings stored in a tags column. A null column, malformed JSON or a
// value that is not an array gives no tags rather than an error, so one bad row cannot fail a
// whole search.
std::vector<std::string> LibraryIndex::decodeTags(std::optional<std::string_view> stored) {
    std::vector<std::string> tags;
    if (!stored) {
        return tags;
    }
    const std::expected<JSONDocument, JSONError> document = JSONDocument::parse(*stored);
    if (!document) {
        return tags;
    }
    const std::expected<JSONArray, JSONError> array = document->root().array();
    if (!array) {
        return tags;
    }
    const JSONArray elements = *array;
    for (const JSONElement element : elements) {
        const std::expected<std::string_view, JSONError> text = element.string();
        // One element that is not a string discards the tags read so far as well: the list is
        // taken whole or not at all.
        if (!text) {
            return {};
        }
        tags.emplace_back(*text);
    }
    return tags;
}

// Merges the filters typed in the query with those of the options. An empty result means that the
// typed folder matches no folder, which search() answers with no meetings; it is different from a
// Filters with an empty clause, which restricts nothing.
std::optional<LibraryIndex::Filters> LibraryIndex::resolvedFilters(const std::vector<std::string>& queryTags,
                                                                   const std::optional<std::string>& queryFolder,
                                                                   const std::vector<std::string>& optionTags,
                                                                   std::optional<UUID> folderID) const {
    if (queryFolder) {
        const std::string name = TextFolding::key(Whitespace::trimmed(*queryFolder));
        if (name.empty()) {
            return std::nullopt;
        }
        const std::vector<LibraryFolder> folders = reader_.folders();
        // Both sides go through the same folding before they are compared. If several folders
        // share a folded name, the first one in the reader's list is taken.
        const auto folder = std::ranges::find_if(
            folders, [&](const LibraryFolder& candidate) { return TextFolding::key(candidate.name) == name; });
        if (folder == folders.end()) {
            return std::nullopt;
        }
        // A folder typed in the query replaces the one given in the options.
        folderID = folder->id;
    }
    std::vector<std::string> tags = optionTags;
    tags.insert(tags.end(), queryTags.begin(), queryTags.end());
    return Filters::of(folderID, tags);
}

// Builds the clause and its values side by side, so that the order of the placeholders and of the
// values stays the same. Each fragment starts with AND and names the alias m, so the clause can
// only follow an existing condition in a query that calls the meetings table m. A folder and two
// tags give three placeholders and three values, the folder first.
LibraryIndex::Filters LibraryIndex::Filters::of(std::optional<UUID> folderID, const std::vector<std::string>& tags) {
    Filters filters;
    if (folderID) {
        filters.clause += " AND m.folder_id = ?";
        filters.values.push_back(folderID->text());
    }
    for (const std::string& tag : tags) {
        // A tag that cannot be normalised adds no condition. Every other tag adds its own
        // subquery, so a meeting has to carry all of them, not just one.
        if (const std::optional<std::string> normalized = MeetingTags::normalize(tag)) {
            filters.clause += " AND m.mkey IN (SELECT mkey FROM tags WHERE tag_key = ?)";
            filters.values.push_back(MeetingTags::key(*normalized));
        }
    }
    return filters;
}

// Lines up the values for a query whose placeholders are its own leading ones, then the date
// range, then this object's clause. A query that puts them in another order would bind values to
// the wrong conditions.
std::vector<SQLiteDatabase::Value> LibraryIndex::Filters::boundAfter(std::vector<Value> leading,
                                                                     std::optional<Timestamp> from,
                                                                     std::optional<Timestamp> to) const {
    const auto bound = [](std::optional<Timestamp> date) {
        return date ? Value(date->secondsSinceReferenceDate()) : Value(nullptr);
    };
    // Each date is bound twice because the SQL reads (? IS NULL OR m.date >= ?): the first
    // placeholder switches the test off when there is no date, the second is compared. The range
    // includes from and excludes to.
    leading.insert(leading.end(), {bound(from), bound(from), bound(to), bound(to)});
    for (const std::string& value : values) {
        leading.emplace_back(std::string_view(value));
    }
    return leading;
}

// Builds a hit from columns in a fixed order: ref, state, seconds, source, text, snippet,
// confirmed by the assistant. rankedSearch's hit statement has to select them in this order, as
// they are read by position.
LibraryIndex::Hit LibraryIndex::hitOf(const Row& row, EntryKind kind, double score) {
    Hit hit;
    hit.kind = kind;
    hit.score = score;
    hit.text = std::string(row.text(4).value_or(""));
    // A text of 320 characters is its own excerpt; one of 321 gets the snippet, or its first 320
    // characters when the snippet column is null. rankedSearch always passes null there and takes
    // an excerpt that differs from the text as the sign that a snippet is needed.
    if (Graphemes::count(hit.text) <= kExcerptLength) {
        hit.excerpt = hit.text;
    } else if (const std::optional<std::string_view> snippet = row.text(5)) {
        hit.excerpt = std::string(*snippet);
    } else {
        hit.excerpt = std::string(Graphemes::prefix(hit.text, kExcerptLength));
    }
    const std::optional<std::string_view> state = row.text(1);
    // Notes count as unverified whatever their state column holds.
    hit.state = kind == Kind::notes ? std::optional<IndexedClaim::State>(IndexedClaim::State::unverified)
                                    : IndexedClaim::stateFromText(state.value_or(""));
    const std::optional<std::string_view> source = row.text(3);
    // For a statement the source column holds its kind, so it goes to claimKind and hit.source
    // stays empty.
    if (kind == Kind::claim) {
        hit.claimKind = IndexedClaim::kindFromText(source.value_or(""));
    } else if (source) {
        hit.source = std::string(*source);
    }
    if (kind == Kind::passage) {
        const std::optional<std::string_view> ref = row.text(0);
        hit.passageID = ref ? UUID::parse(*ref) : std::nullopt;
    }
    hit.meetingSeconds = row.real(2);
    hit.confirmedByAssistant = kind == Kind::claim && row.int64(6).value_or(0) == 1;
    return hit;
}

// Chooses between three answers: words in the query give a ranked search, a folder or tag without
// words gives a listing by date, and neither gives nothing. The folder is resolved before
// perform() is entered.
LibraryIndex::Result<std::vector<LibraryIndex::MeetingHit>> LibraryIndex::search(std::string_view text,
                                                                                 const SearchOptions& options) {
    const SearchQuery query = SearchQuery::parse(text);
    const std::optional<Filters> filters = resolvedFilters(query.tags, query.folder, options.tags, options.folderID);
    if (!filters) {
        return std::vector<MeetingHit>();
    }
    const std::optional<std::string> expression = matchQuery(query.text, options.dropStopWords);
    if (expression) {
        return perform(
            [&](SQLiteDatabase& database) { return rankedSearch(database, *expression, *filters, options); });
    }
    // A date range or excluded meetings alone do not count as a filter here, so an empty query
    // with only those returns no meetings.
    if (!query.tags.empty() || query.folder || options.folderID || !options.tags.empty()) {
        return perform([&](SQLiteDatabase& database) { return filterOnlyListing(database, *filters, options); });
    }
    return std::vector<MeetingHit>();
}

// Works in three passes: it gathers the best entries by meeting, scores and orders the meetings,
// and only then reads the texts of the entries to be shown. Texts are therefore read only for
// meetings that survive the limit.
LibraryIndex::Result<std::vector<LibraryIndex::MeetingHit>> LibraryIndex::rankedSearch(SQLiteDatabase& database,
                                                                                       const std::string& expression,
                                                                                       const Filters& filters,
                                                                                       const SearchOptions& options) {
    // The meetings a matching entry may come from, then the 4,000 best entries among theirs,
    // exactly as "... JOIN meetings m ... ORDER BY entries.rank LIMIT 4000" keeps them.
    const std::string sql =
        "SELECT m.mkey FROM meetings m\n"
        "WHERE (? IS NULL OR m.date >= ?) AND (? IS NULL OR m.date < ?)" +
        filters.clause + "\nORDER BY m.mkey";
    std::vector<std::int64_t> keys;
    Result<void> listed = database.forEachRow(sql, filters.boundAfter({}, options.from, options.to),
                                              [&](const Row& row) { keys.push_back(row.int64(0).value_or(0)); });
    if (!listed) {
        return std::unexpected(listed.error());
    }
    // The local variable hides the method of the same name, which is why the call needs this->.
    Result<IndexMemory*> memory = this->memory();
    if (!memory) {
        return std::unexpected(memory.error());
    }
    Result<std::vector<BestEntries::Entry>> best =
        BestEntries::find(database, **memory, expression, keys, kRankedEntries);
    if (!best) {
        return std::unexpected(best.error());
    }

    // Each kept entry's meeting, as the first of its entries finds it.
    std::vector<Found> found;
    // Maps a meeting's key to its index in found. A key that is present without an index is a
    // meeting already turned down, so its row is not looked up again for its other entries.
    // Indexes are kept rather than pointers because found may move as it grows.
    std::unordered_map<std::int64_t, std::optional<std::size_t>> byKey;
    std::unordered_map<UUID, std::size_t> byID;
    for (const BestEntries::Entry& entry : *best) {
        const std::optional<Kind> kind = entry.kind;
        // No other entry is fetched in place of one skipped here, so a search without attachment
        // texts may work from fewer than kRankedEntries.
        if (!kind || (*kind == Kind::attachmentText && !options.includeAttachmentText)) {
            continue;
        }
        // Row ids come in blocks of a million for each meeting: row 7,000,012 belongs to the
        // meeting with key 7.
        const std::int64_t key = IndexMemory::blockOf(entry.rowid);
        auto [known, first] = byKey.try_emplace(key);
        if (first) {
            // The meeting's row, as remembered when no commit since changed it.
            Result<std::optional<IndexMemory::MeetingRow>> row = (*memory)->meeting(key);
            if (!row) {
                return std::unexpected(row.error());
            }
            const std::optional<UUID> id = *row && (*row)->id ? UUID::parse(*(*row)->id) : std::nullopt;
            // A row that is gone, an id that cannot be parsed or an excluded meeting leaves the
            // key without an index, and its entries are passed over below.
            if (id && !options.excludedMeetingIDs.contains(*id)) {
                // Should two keys carry the same id, their entries are gathered under one meeting,
                // with the title, date and tags of the first.
                auto [place, inserted] = byID.try_emplace(*id, found.size());
                if (inserted) {
                    const std::optional<std::string>& folder = (*row)->folder;
                    found.push_back(Found{*id,
                                          (*row)->title.value_or(""),
                                          Timestamp((*row)->date.value_or(0)),
                                          decodeTags((*row)->tags),
                                          folder ? UUID::parse(*folder) : std::nullopt,
                                          {}});
                }
                known->second = place->second;
            }
        }
        if (known->second) {
            // A lower rank is a better match, so the sign is turned to make higher better: a rank
            // of -2.5 with a weight of 2 scores 5.
            found[*known->second].entries.push_back(Scored{entry.rowid, *kind, -entry.rank * weight(*kind)});
        }
    }

    std::vector<Ranked> ranked;
    ranked.reserve(found.size());
    // Zero or a negative number of hits is treated as one; a direct cast of a negative number
    // would give a huge count.
    const std::size_t hitsPerMeeting = static_cast<std::size_t>(std::max(1, options.hitsPerMeeting));
    for (Found& meeting : found) {
        // The score below and the choice of hits both rely on this order. Entries with equal
        // scores keep the order in which they were found.
        std::ranges::stable_sort(meeting.entries, std::ranges::greater(), &Scored::score);
        const std::vector<Scored>& entries = meeting.entries;
        // The three best entries count, with falling shares: scores of 6, 4, 3 and 2 give 6/1 +
        // 4/2 + 3/3 = 9, and the fourth adds nothing. Many weak matches thus cannot lift a long
        // meeting above one with a strong match.
        double score = 0;
        for (std::size_t i = 0; i < std::min<std::size_t>(3, entries.size()); ++i) {
            score += entries[i].score / static_cast<double>(i + 1);
        }
        const auto isWholeText = [](const Scored& entry) {
            return entry.kind == Kind::notes || entry.kind == Kind::transcript;
        };
        // Notes and transcript entries are shown only when the meeting matched nowhere else. They
        // have already counted towards its score either way.
        const bool onlyWholeTexts = std::ranges::all_of(entries, isWholeText);
        Ranked place{&meeting, score, {}};
        for (const Scored& entry : entries) {
            if (place.shown.size() == hitsPerMeeting) {
                break;
            }
            if (onlyWholeTexts || !isWholeText(entry)) {
                place.shown.push_back(entry);
            }
        }
        ranked.push_back(std::move(place));
    }
    // Of two meetings with the same score, the later one comes first.
    std::ranges::stable_sort(ranked, [](const Ranked& a, const Ranked& b) {
        if (a.score != b.score) {
            return a.score > b.score;
        }
        return a.meeting->date > b.meeting->date;
    });
    ranked.resize(std::min(ranked.size(), static_cast<std::size_t>(std::max(1, options.limit))));

    // A hit's columns come from its row alone; only a text longer than an excerpt needs the
    // engine's snippet, and so the match.
    Result<SQLiteDatabase::Statement*> hitStatement = database.prepare(
        "SELECT ref, state, seconds, source, text, NULL,\n"
        "(SELECT c.by_assistant FROM claim_entries l JOIN claims c ON c.mkey = ?1 / 1000000 "
        "AND c.ord = l.ord WHERE l.entry = ?1)\n"
        "FROM entries WHERE rowid = ?1");
    Result<SQLiteDatabase::Statement*> snippetStatement = database.prepare(
        "SELECT snippet(entries, 0, '', '', '…', 40) FROM entries WHERE entries MATCH ?1 AND rowid = ?2");
    if (!hitStatement || !snippetStatement) {
        return std::unexpected(!hitStatement ? hitStatement.error() : snippetStatement.error());
    }
    std::vector<MeetingHit> results;
    results.reserve(ranked.size());
    for (Ranked& place : ranked) {
        // Each Found has exactly one place in ranked, so its title and tags can be moved out
        // rather than copied.
        MeetingHit result{place.meeting->id,
                          std::move(place.meeting->title),
                          place.meeting->date,
                          place.score,
                          {},
                          std::move(place.meeting->tags),
                          place.meeting->folderID};
        for (const Scored& entry : place.shown) {
            // Stays empty when the row cannot be found, and the entry is then left out without an
            // error.
            std::optional<Hit> hit;
            Result<void> read = (*hitStatement)->forEachRow({entry.rowid}, [&](const Row& row) {
                hit = hitOf(row, entry.kind, entry.score);
            });
            if (!read) {
                return std::unexpected(read.error());
            }
            // A longer text's excerpt is cut short of the text.
            if (hit && hit->excerpt != hit->text) {
                std::optional<std::string> snippet;
                read =
                    (*snippetStatement)->forEachRow({std::string_view(expression), entry.rowid}, [&](const Row& row) {
                        if (const std::optional<std::string_view> text = row.text(0)) {
                            snippet = std::string(*text);
                        }
                    });
                if (!read) {
                    return std::unexpected(read.error());
                }
                hit->excerpt =
                    snippet ? std::move(*snippet) : std::string(Graphemes::prefix(hit->text, kExcerptLength));
            }
            if (hit) {
                result.hits.push_back(std::move(*hit));
            }
        }
        results.push_back(std::move(result));
    }
    return results;
}

// Lists meetings that pass the filters, newest first, for a query without words. There is nothing
// to rank, so the score is 0 and the hits are empty.
LibraryIndex::Result<std::vector<LibraryIndex::MeetingHit>> LibraryIndex::filterOnlyListing(
    SQLiteDatabase& database, const Filters& filters, const SearchOptions& options) {
    const std::string sql =
        "SELECT m.id, m.title, m.date, m.tags, m.folder_id FROM meetings m\n"
        "WHERE (? IS NULL OR m.date >= ?) AND (? IS NULL OR m.date < ?)" +
        filters.clause + "\nORDER BY m.date DESC";
    const std::size_t limit = static_cast<std::size_t>(std::max(1, options.limit));
    std::vector<MeetingHit> results;
    Result<void> read = database.forEachRow(sql, filters.boundAfter({}, options.from, options.to), [&](const Row& row) {
        const std::optional<std::string_view> idText = row.text(0);
        const std::optional<UUID> id = idText ? UUID::parse(*idText) : std::nullopt;
        // Returning true goes on to the next row. A skipped meeting does not use up the limit,
        // which is why the limit is counted here and not written into the SQL.
        if (!id || options.excludedMeetingIDs.contains(*id)) {
            return true;
        }
        const std::optional<std::string_view> folder = row.text(4);
        results.push_back(MeetingHit{*id,
                                     std::string(row.text(1).value_or("")),
                                     Timestamp(row.real(2).value_or(0)),
                                     0,
                                     {},
                                     decodeTags(row.text(3)),
                                     folder ? UUID::parse(*folder) : std::nullopt});
        // Returning false ends the walk: with a limit of 20 it stops right after the twentieth
        // meeting is added.
        return results.size() < limit;
    });
    if (!read) {
        return std::unexpected(read.error());
    }
    return results;
}

// Collects the meetings in which at least one word of the text occurs. Unlike a search with
// dropStopWords, it keeps the stop words, and it goes word by word so that each word's meetings
// can be reused by later calls.
LibraryIndex::Result<std::set<UUID>> LibraryIndex::candidateMeetingIDs(std::string_view text) {
    // The words of matchQuery's expression, each quoted as it quotes them: the meetings
    // matching any of them are the union of each one's meetings.
    const std::string lowered = CaseMapping::lowercased(text);
    std::vector<std::string_view> words;
    for (const std::string_view word : CharacterProperties::alphanumericRuns(lowered)) {
        words.push_back(word);
    }
    if (words.empty()) {
        return std::set<UUID>();
    }
    std::ranges::sort(words);
    words.erase(std::ranges::unique(words).begin(), words.end());
    return perform([&](SQLiteDatabase& database) -> Result<std::set<UUID>> {
        // One version is read for the whole call, so all the words are checked against the same
        // one.
        const Result<std::int64_t> version = dataVersion(database);
        if (!version) {
            return std::unexpected(version.error());
        }
        std::set<UUID> ids;
        for (const std::string_view word : words) {
            const Result<const std::set<UUID>*> found = wordCandidates(database, *version, word);
            if (!found) {
                return std::unexpected(found.error());
            }
            // The ids are copied at once because the pointer leads into the memo, which the next
            // wordCandidates call may replace.
            ids.insert((*found)->begin(), (*found)->end());
        }
        return ids;
    });
}

// Returns the meetings containing one word, from the memo when it has them. The pointer is good
// only until the next call. A failed read returns before anything is stored for the word, so a
// later call tries again.
LibraryIndex::Result<const std::set<UUID>*> LibraryIndex::wordCandidates(SQLiteDatabase& database, std::int64_t version,
                                                                         std::string_view word) {
    // A changed data version makes the kept answers stale, so the whole memo goes, including its
    // list of meetings. The size is tested before the lookup: with 256 words kept, the next call
    // starts afresh even for a word that is among them.
    if (!candidateCopy_ || candidateCopy_->version != version || candidateCopy_->words.size() >= kKeptWords) {
        candidateCopy_ = CandidateCopy{version, {}};
    }
    std::string quoted = "\"";
    quoted.append(word).append("\"");
    // The memo is keyed by the quoted word, the same string that is passed on as the match
    // expression.
    if (const auto kept = candidateCopy_->words.find(quoted); kept != candidateCopy_->words.end()) {
        return &kept->second;
    }
    // The meetings of the matching rows, then their ids: what "SELECT m.id FROM meetings m
    // WHERE m.mkey IN (SELECT DISTINCT rowid / 1000000 FROM entries WHERE entries MATCH ?)"
    // gives.
    Result<std::vector<std::int64_t>> keys = BestEntries::meetingKeys(database, quoted);
    if (!keys) {
        return std::unexpected(keys.error());
    }
    std::set<UUID> ids;
    const auto take = [&](std::optional<std::string_view> id) {
        if (const std::optional<UUID> parsed = id ? UUID::parse(*id) : std::nullopt) {
            ids.insert(*parsed);
        }
    };
    // A few meetings are looked up one by one, many in one walk of the table.
    if (keys->size() <= kKeyLookups) {
        for (const std::int64_t key : *keys) {
            Result<void> read = database.forEachRow("SELECT id FROM meetings WHERE mkey = ?", {key},
                                                    [&](const Row& row) { take(row.text(0)); });
            if (!read) {
                return std::unexpected(read.error());
            }
        }
    } else {
        // The walk is kept in the memo, so further common words under the same version reuse it.
        // It is stored only after the read has succeeded, so a failure cannot leave half a list
        // behind.
        if (!candidateCopy_->meetings) {
            std::vector<std::pair<std::int64_t, UUID>> meetings;
            Result<void> read = database.forEachRow("SELECT mkey, id FROM meetings", {}, [&](const Row& row) {
                const std::optional<std::int64_t> key = row.int64(0);
                const std::optional<std::string_view> id = row.text(1);
                if (const std::optional<UUID> parsed = key && id ? UUID::parse(*id) : std::nullopt) {
                    meetings.emplace_back(*key, *parsed);
                }
            });
            if (!read) {
                return std::unexpected(read.error());
            }
            candidateCopy_->meetings = std::move(meetings);
        }
        for (const auto& [key, id] : *candidateCopy_->meetings) {
            // The binary search needs the keys in ascending order, so this branch depends on
            // meetingKeys returning them sorted.
            if (std::ranges::binary_search(*keys, key)) {
                ids.insert(id);
            }
        }
    }
    return &candidateCopy_->words.insert_or_assign(std::move(quoted), std::move(ids)).first->second;
}

}  // namespace nolt
