// What one connection to the index file remembers of the file between its queries, for as long
// as the file is unchanged: each looked-up phrase's matching rows (with how often the phrase is
// in each, and the token counts of those a query read) or just their number, the table's row
// count and average row length, per meeting block (the row ids key × 1,000,000 ... key ×
// 1,000,000 + 999,999) the token count of each entry, its kind and the statement behind each
// statement entry, the statement entries of each statement kind, and the best passage found
// for a meeting and a match expression, each read the first time a query needs it.
// Everything else belongs to one data version of the file: a commit by any connection, this one
// included, empties it before its next use, and outside a read transaction (inside a write
// transaction of the connection, or before any read) a scratch memory is used and emptied at
// every use, since what it would learn may not be the file's. So a query answered from the
// memory gives what the same query on the file gives, bit for bit.
//
// Facts of single entries (an entry's token count and kind) and meetings' rows are kept across
// commits too: an entry changes only with its meeting's row, and the file's change log
// (IndexSchema) names the meetings whose rows each commit changed, so after a commit only their
// facts are dropped. When the log cannot vouch for the commits since the facts were read (no
// row yet, its last read row gone or replaced, too many changes, or a change of the full-text
// table with no logged change), every kept fact is dropped.
//
// install() registers the index's full-text functions on the connection (the rank function
// "nolt_bm25" and the walk "nolt_walk" of FullTextWalk) with the memory behind them. The memory
// must be destroyed before its connection is closed (it owns statements of the connection).
// Used only by whoever holds the connection (the index's lock).
#pragma once

#include "core/index/LibraryIndex.h"
#include "core/index/SQLiteDatabase.h"

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace nolt {

class IndexMemory {
public:
    using Failure = SQLiteDatabase::Failure;
    template <class T>
    using Result = std::expected<T, Failure>;

    // Entries of one meeting occupy the row ids key × kBlock ... key × kBlock + kBlock − 1, so an
    // entry's meeting key is its row id divided by kBlock (truncated, as SQL divides).
    static constexpr std::int64_t kBlock = 1'000'000;
    static std::int64_t blockOf(std::int64_t rowid) { return rowid / kBlock; }

    // One phrase's matching rows in ascending row order, with the phrase's instances in each.
    struct PhraseRows {
        std::vector<std::int64_t> rowids;
        std::vector<std::uint32_t> instances;
        // Each row's token count once a query has looked it up (kUnknownTokens before, or empty
        // while none is known), kept with the rows by whoever holds the index's lock.
        mutable std::vector<std::uint32_t> tokens;
    };
    static constexpr std::uint32_t kUnknownTokens = UINT32_MAX;

    // The table's row count and average row length in tokens, as the engine's bm25 takes them.
    struct TableFigures {
        long long rows = 0;
        double averageLength = 0;
    };

    // A statement entry: its row id, the statement's position in its meeting's notes and the
    // statement's kind as the statements table stores it.
    struct StatementEntry {
        std::int64_t rowid = 0;
        std::int64_t order = 0;
        std::string kind;
    };

    [[nodiscard]] static Result<std::unique_ptr<IndexMemory>> install(SQLiteDatabase& database);
    ~IndexMemory();
    IndexMemory(const IndexMemory&) = delete;
    IndexMemory& operator=(const IndexMemory&) = delete;

    // The kept token count of a row, kUnknownTokens when none is kept.
    std::uint32_t keptTokens(std::int64_t rowid) const;

    // The memory to read the file with now: inside a read transaction this one (emptied first
    // when the file changed since it was filled), otherwise (no transaction yet, or a write
    // transaction) the scratch memory, emptied. Everything read with it must be read on the
    // transaction it was taken in.
    [[nodiscard]] Result<IndexMemory*> current();

    // --- Phrases ----------------------------------------------------------------------------

    // The remembered rows of a phrase (the text between the quotation marks of a match
    // expression's phrase), if any. Shared, so that rows in use outlive their forgetting.
    std::shared_ptr<const PhraseRows> phraseRows(std::string_view phrase) const;
    // Keeps a phrase's rows unless they would take too much memory, and gives them either way.
    std::shared_ptr<const PhraseRows> keepPhraseRows(std::string_view phrase, PhraseRows rows);
    // The remembered number of rows holding a phrase, from its rows or a count alone.
    std::optional<std::int64_t> documents(std::string_view phrase) const;
    void keepDocuments(std::string_view phrase, std::int64_t count);

    std::optional<TableFigures> figures;

    // --- Meeting blocks -------------------------------------------------------------------

    // The token counts of one meeting block's rows, as their size records hold them.
    class BlockLengths {
    public:
        // The count of the block's row `rowid`, none when it has no size record.
        std::optional<std::uint32_t> of(std::int64_t rowid) const;

    private:
        friend class IndexMemory;
        std::int64_t first_ = 0;  // the block's first row id
        // `tokens[i]` belongs to the row first + i while the rows come numbered without gaps
        // from the first (every block the index writes), else to the row first + numbers[i].
        std::vector<std::uint32_t> tokens_;
        bool gapless_ = true;
        std::vector<std::int64_t> numbers_;
        void add(std::int64_t number, std::uint32_t count);
    };
    // The block's counts, read the first time; valid until the memory is emptied.
    [[nodiscard]] Result<const BlockLengths*> lengths(std::int64_t key);
    // The token count of one row, none when it has no size record: looked up alone while few of
    // its block's rows were, else from the block read whole.
    [[nodiscard]] Result<std::optional<std::uint32_t>> length(std::int64_t rowid);
    // The same, from the block when it is read, else looked up alone and not kept.
    [[nodiscard]] Result<std::optional<std::uint32_t>> lookUpLength(std::int64_t rowid);
    // The kind of each row as its stored kind text names it, none for a row without one or with
    // another text, in the order given; reads what is not remembered yet. With `wholeBlock` the
    // rows' blocks are read whole (one query each), else each row alone.
    [[nodiscard]] Result<std::vector<std::optional<LibraryIndex::EntryKind>>> kinds(
        std::span<const std::int64_t> rowids, bool wholeBlock);
    // The statement entries of a meeting block, by ascending row id, each with its statement's
    // order and kind; reads the block the first time.
    [[nodiscard]] Result<const std::vector<StatementEntry>*> statementEntries(std::int64_t key);
    // The statement entries of the whole library whose statement has the stored kind `kind`, by
    // ascending row id, each with its statement's order (its kind left empty); read the first
    // time.
    [[nodiscard]] Result<const std::vector<StatementEntry>*> statementEntriesOfKind(std::string_view kind);

    // --- Meetings --------------------------------------------------------------------------

    // The columns of a meeting's row that a search shows, as stored.
    struct MeetingRow {
        std::optional<std::string> id;
        std::optional<std::string> title;
        std::optional<double> date;
        std::optional<std::string> tags;
        std::optional<std::string> folder;
        bool operator==(const MeetingRow&) const = default;
    };
    // The row of the meeting with key `key`, none when there is none. Kept across commits until
    // the change log names the meeting (the index's writer logs every change of the table's rows).
    [[nodiscard]] Result<std::optional<MeetingRow>> meeting(std::int64_t key);

    // --- Looked-up passages -----------------------------------------------------------------

    // The best passage of a meeting for a match expression, as a row id and its bm25 value.
    struct Passage {
        std::int64_t rowid = 0;
        double rank = 0;
    };
    // The remembered answer for the meeting's id and the expression: absent when not
    // remembered, an empty optional when the meeting has no matching passage.
    const std::optional<Passage>* passage(std::string_view meetingID, std::string_view expression) const;
    void keepPassage(std::string_view meetingID, std::string_view expression, std::optional<Passage> found);

private:
    struct Block;
    struct Statements;
    struct Kept;

    explicit IndexMemory(sqlite3* handle);
    void clear();
    // After a commit: drops the kept facts of the meetings the change log names, or all of them
    // when it cannot tell.
    void refreshKept();
    void keepTokens(std::int64_t rowid, std::uint32_t count);
    void keepKind(std::int64_t rowid, std::uint8_t code);
    std::uint8_t keptKind(std::int64_t rowid) const;
    [[nodiscard]] Result<Block*> block(std::int64_t key);
    [[nodiscard]] Result<std::optional<std::uint32_t>> readLength(std::int64_t rowid);
    // The cached statement of `sql`, prepared on first use.
    [[nodiscard]] Result<sqlite3_stmt*> statement(int which, const char* sql);
    Failure failure(int code) const;

    sqlite3* handle_;
    unsigned int version_ = 0;
    bool filled_ = false;
    std::unique_ptr<IndexMemory> scratch_;
    std::unique_ptr<Statements> statements_;
    // Facts kept across commits; the scratch memory has none.
    std::unique_ptr<Kept> kept_;

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };
    template <class T>
    using ByText = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

    ByText<std::shared_ptr<const PhraseRows>> phraseRows_;
    std::size_t keptRows_ = 0;
    ByText<std::int64_t> documents_;
    std::unordered_map<std::int64_t, std::unique_ptr<Block>> blocks_;
    // A row's kind as the value of its EntryKind, or kNoKind.
    std::unordered_map<std::int64_t, std::uint8_t> kinds_;
    ByText<std::optional<Passage>> passages_;
    ByText<std::vector<StatementEntry>> statementsOfKind_;
};

}  // namespace nolt
