/*
 * Answers questions about the full-text index's rows, such as token counts, entry kinds,
 * statements and meeting rows, from memory, and reads SQLite when the answer is not held yet. Use
 * starts with current(), which compares the file's data version and drops what belongs to another
 * one; outside a read transaction it hands out an emptied scratch memory instead. Behind the
 * lookups lie two layers: facts of the present version, largely grouped by meeting block, and a
 * Kept store that refreshKept() carries across commits by following the change log. Pointers
 * handed out lead into the first layer and end with its next clear().
 */
#include "core/index/IndexMemory.h"

#include "core/index/BM25Function.h"
#include "core/index/FullTextWalk.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <limits>

namespace nolt {

namespace {

// Rows of phrases kept at most, and rows one phrase may have to be kept.
constexpr std::size_t kKeptRows = 2'000'000;
constexpr std::size_t kKeptPhraseRows = 1'000'000;
// Kinds, counts and passage answers kept before the memory starts afresh.
constexpr std::size_t kKeptKinds = 200'000;
constexpr std::size_t kKeptEntries = 50'000;

// Marks "no kind" in the byte-sized kind codes of both layers, so no entry kind may ever have the
// value 255.
constexpr std::uint8_t kNoKind = 0xFF;

// Rows of a block whose token counts are looked up one by one before the block is read whole.
constexpr std::size_t kLookupsPerBlock = 24;

// Kept facts: rows of a block past this offset are not kept, and more slots than this in all
// start the kept facts afresh.
constexpr std::int64_t kKeptOffsets = 1 << 16;
// Token counts and kinds are counted alike: a row with both kept takes two slots, and so do
// unfilled places before it.
constexpr std::size_t kKeptSlots = 4'000'000;
// Meeting rows kept at most.
constexpr std::size_t kKeptMeetings = 200'000;
// Changed meetings up to which their kept facts are dropped one by one after a commit.
constexpr std::int64_t kKeptChanges = 1024;
// The full-text table's structure record: every commit that changes the table rewrites it.
constexpr const char* kStructureSQL = "SELECT block FROM entries_data WHERE id = 10";

// Each number is a place in the array of prepared statements. A number has to stay with one SQL
// text, because statement() looks at the text just once, when that place is still empty. A new
// query goes before queryCount, which gives the array its size.
enum Query : int {
    blockLengths,
    rowLength,
    rowKinds,
    blockStatementLinks,
    blockStatements,
    kindStatements,
    meetingRow,
    logSince,
    logLast,
    structureRecord,
    queryCount,
};

// The first and last row id of a meeting block, the ids whose truncated quotient is `key`.
std::pair<std::int64_t, std::int64_t> rangeOf(std::int64_t key) {
    // The products are formed in 128 bits so that a key near the 64-bit limits cannot overflow
    // before it is clamped. Truncation makes block 0 span both signs: were a block 1000 ids, key 2
    // would cover 2000 to 2999, key -2 would cover -2999 to -2000, and key 0 would cover -999 to
    // 999.
    constexpr __int128 block = IndexMemory::kBlock;
    const __int128 low = key > 0 ? key * block : (key - 1) * block + 1;
    const __int128 high = key < 0 ? key * block : (key + 1) * block - 1;
    const auto clamp = [](__int128 value) {
        return static_cast<std::int64_t>(std::clamp<__int128>(value, std::numeric_limits<std::int64_t>::min(),
                                                              std::numeric_limits<std::int64_t>::max()));
    };
    return {clamp(low), clamp(high)};
}

// The sum of the variable-length integers of a size record: the row's tokens over all its
// columns, as the engine adds them up.
std::uint32_t tokenCount(const unsigned char* bytes, int size) {
    // Each integer is stored seven bits to a byte, highest first, with the top bit set while more
    // bytes follow. The bytes 0x81 0x05 0x03 hold 1 * 128 + 5 = 133 and then 3, which makes 136
    // tokens. Both loops check the size, so a record that breaks off is not read past its end.
    std::uint32_t total = 0;
    for (int at = 0; at < size;) {
        std::uint32_t value = 0;
        for (int i = 0; at < size && i < 5; ++i) {
            const unsigned char byte = bytes[at++];
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0) {
                break;
            }
        }
        total += value;
    }
    return total;
}

std::uint8_t kindCode(const unsigned char* text, int size) {
    if (text == nullptr) {
        return kNoKind;
    }
    const std::optional<LibraryIndex::EntryKind> kind = LibraryIndex::entryKindFromText(
        std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)));
    // Text that names no known kind gets the same code as a missing one, so callers cannot tell
    // the two apart.
    return kind ? static_cast<std::uint8_t>(*kind) : kNoKind;
}

// Steps a reset, bound statement to its end, handing each row to `row`; the statement is reset
// on the way out so that it holds no snapshot.
template <class Row>
int eachRow(sqlite3_stmt* statement, Row&& row) {
    int rc = SQLITE_OK;
    for (;;) {
        const int step = sqlite3_step(statement);
        if (step == SQLITE_DONE) {
            break;
        }
        if (step != SQLITE_ROW) {
            // The rows before the failure have already been handed over, so a caller that gathers
            // a complete set has to look at the result before storing it.
            rc = step;
            break;
        }
        row(statement);
    }
    sqlite3_reset(statement);
    return rc;
}

}  // namespace

// One meeting block's facts, each read the first time it is needed.
struct IndexMemory::Block {
    // Empty until the whole block has been read; from then on a row not found in it is known to
    // have no record, and no further query is needed.
    std::optional<BlockLengths> lengths;
    // Counts looked up one by one while the block is not read whole.
    std::unordered_map<std::int64_t, std::optional<std::uint32_t>> rowLengths;
    // Tells that kinds_ holds what the table has for this block, so a row absent from the map has
    // no kind. The flag and the map have to be reset together.
    bool kindsRead = false;
    // An empty list is an answer too, namely that the block has no joined statements; only a
    // missing value leads to a read.
    std::optional<std::vector<StatementEntry>> statements;
};

// Facts of single entries kept across commits, by meeting block, and where in the change log
// they were last brought up to date.
struct IndexMemory::Kept {
    struct Facts {
        // By the row's offset in its block: kUnknownTokens and kNoKind where nothing is kept.
        std::vector<std::uint32_t> tokens;
        std::vector<std::uint8_t> kinds;
    };
    std::unordered_map<std::int64_t, Facts> blocks;
    // The summed sizes of the two vectors over the blocks. Whatever grows a vector or erases a
    // block has to adjust it, or the limit in place() loses its meaning.
    std::size_t slots = 0;
    // A key stored without a row means the table was asked and has no such meeting, which saves
    // asking again.
    std::unordered_map<std::int64_t, std::optional<MeetingRow>> meetings;
    // The last log row read (its sequence number and stamp), when there was one.
    bool positioned = false;
    std::int64_t seq = 0;
    std::int64_t stamp = 0;
    // The structure record as of the last refresh. It reveals a change of the full-text table that
    // the change log does not mention.
    std::optional<std::string> structure;
    // The block last looked up, for runs of rows of one meeting.
    mutable std::int64_t lastKey = 0;
    // Points into the map. An unordered_map keeps its elements in place when it grows, so
    // inserting blocks does no harm, but erasing does, and both forget() forms therefore clear the
    // pointer.
    mutable Facts* last = nullptr;

    // Drops the facts but leaves the place in the log and the structure record, which
    // refreshKept() manages itself.
    void forget() {
        blocks.clear();
        slots = 0;
        meetings.clear();
        last = nullptr;
    }
    void forget(std::int64_t key) {
        meetings.erase(key);
        if (const auto found = blocks.find(key); found != blocks.end()) {
            // The sizes are taken off before the erase, while the vectors still exist.
            slots -= found->second.tokens.size() + found->second.kinds.size();
            blocks.erase(found);
        }
        last = nullptr;
    }
    // The facts of the row's block and the row's offset in it; none for a row not kept.
    Facts* find(std::int64_t rowid, std::int64_t& offset) const {
        // Block 0 also covers negative ids, whose offsets would be negative and cannot index a
        // vector.
        if (rowid < 0) {
            return nullptr;
        }
        const std::int64_t key = IndexMemory::blockOf(rowid);
        offset = rowid - key * IndexMemory::kBlock;
        if (last == nullptr || lastKey != key) {
            const auto found = blocks.find(key);
            if (found == blocks.end()) {
                return nullptr;
            }
            last = const_cast<Facts*>(&found->second);
            lastKey = key;
        }
        return last;
    }
    // The kept value of a row in one of the facts' columns, `none` when none is kept.
    template <class Value>
    Value value(std::vector<Value> Facts::*column, std::int64_t rowid, Value none) const {
        std::int64_t offset = 0;
        const Facts* facts = find(rowid, offset);
        // The vector reaches only as far as the highest offset kept so far, so a later row counts
        // as not kept. The two columns may differ in length.
        return facts != nullptr && offset < static_cast<std::int64_t>((facts->*column).size())
                   ? (facts->*column)[static_cast<std::size_t>(offset)]
                   : none;
    }
    // Keeps a row's value in one of the facts' columns, the rows before it `none` until read.
    template <class Value>
    void keep(std::vector<Value> Facts::*column, std::int64_t rowid, Value value, Value none) {
        std::int64_t offset = 0;
        Facts* facts = place(rowid, offset);
        if (facts == nullptr) {
            return;
        }
        std::vector<Value>& values = facts->*column;
        const auto at = static_cast<std::size_t>(offset);
        if (at >= values.size()) {
            // Only the growth is counted. If the vector has 3 values and offset 7 is kept, 5 slots
            // are added: offsets 3 to 6 are filled with the unknown mark and 7 takes the value.
            slots += at + 1 - values.size();
            values.resize(at + 1, none);
        }
        values[at] = value;
    }
    // The block's facts for a row to keep, made when missing; none for a row not kept.
    Facts* place(std::int64_t rowid, std::int64_t& offset) {
        // The vectors are dense, so one far offset would allocate a place for each row before it.
        // Offset 65535 is the last one accepted.
        if (rowid < 0 || rowid - IndexMemory::blockOf(rowid) * IndexMemory::kBlock >= kKeptOffsets) {
            return nullptr;
        }
        // The limit is checked before the row is placed, so the total can pass it by one vector's
        // growth, at most 65536 slots. This has to come before the lookup below, because
        // forgetting clears the last-used pointer.
        if (slots >= kKeptSlots) {
            forget();
        }
        const std::int64_t key = IndexMemory::blockOf(rowid);
        offset = rowid - key * IndexMemory::kBlock;
        if (last == nullptr || lastKey != key) {
            last = &blocks[key];
            lastKey = key;
        }
        return last;
    }
};

struct IndexMemory::Statements {
    std::array<sqlite3_stmt*, queryCount> prepared{};
    // Places never prepared are still null, which sqlite3_finalize ignores. The connection has to
    // be open until this has run: a plain sqlite3_close refuses while prepared statements remain.
    ~Statements() {
        for (sqlite3_stmt* statement : prepared) {
            sqlite3_finalize(statement);
        }
    }
};

// Leaves the memory without a Kept store. install() adds one to the memory it returns, while the
// scratch memory stays without, which is why the lookups test for it.
IndexMemory::IndexMemory(sqlite3* handle) : handle_(handle), statements_(std::make_unique<Statements>()) {}

// Defined here because destroying the owned Block, Kept and Statements objects needs their full
// definitions, which this source file holds.
IndexMemory::~IndexMemory() = default;

IndexMemory::Result<std::unique_ptr<IndexMemory>> IndexMemory::install(SQLiteDatabase& database) {
    if (database.handle() == nullptr) {
        return std::unexpected(Failure{SQLITE_MISUSE, "closed"});
    }
    std::unique_ptr<IndexMemory> memory(new IndexMemory(database.handle()));
    memory->kept_ = std::make_unique<Kept>();
    // The rank function is given the object on the heap, whose address stays the same when the
    // owning pointer is returned and moved.
    if (Result<void> rank = BM25Function::install(database, *memory); !rank) {
        return std::unexpected(rank.error());
    }
    if (Result<void> walk = FullTextWalk::install(database); !walk) {
        return std::unexpected(walk.error());
    }
    return memory;
}

IndexMemory::Failure IndexMemory::failure(int code) const {
    // Prefers the connection's extended code, which says more than the plain one: a busy snapshot
    // is 517 where the plain code is 5. Both code and message describe the connection's latest
    // call, so this has to run before another SQLite call replaces them.
    const int extended = sqlite3_extended_errcode(handle_);
    return Failure{extended != 0 ? extended : code, sqlite3_errmsg(handle_)};
}

// Gives the memory that is valid for the connection's present state. Call it anew for each read
// transaction, since a new version empties the memory and ends the pointers handed out before.
IndexMemory::Result<IndexMemory*> IndexMemory::current() {
    // Outside a read the data version is the last read's, not the file's; inside a write it
    // does not cover what the connection has written so far.
    if (sqlite3_txn_state(handle_, "main") != SQLITE_TXN_READ) {
        if (!scratch_) {
            scratch_.reset(new IndexMemory(handle_));
        }
        // Emptied on every call, so nothing learnt inside a write or outside a transaction reaches
        // a later call.
        scratch_->clear();
        return scratch_.get();
    }
    unsigned int version = 0;
    if (const int rc = sqlite3_file_control(handle_, "main", SQLITE_FCNTL_DATA_VERSION, &version); rc != SQLITE_OK) {
        return std::unexpected(failure(rc));
    }
    // The flag covers the first use, when version_ does not yet stem from a read and might equal
    // the file's number by chance.
    if (!filled_ || version != version_) {
        clear();
        refreshKept();
        version_ = version;
        filled_ = true;
    }
    return this;
}

// Brings the kept facts up to the version now being read. It drops the facts of meetings logged
// since the last refresh, or everything when the log cannot vouch for the gap, and then notes the
// new place in the log. It needs the Kept store and an open read transaction, so that the
// structure record and the log come from one snapshot.
void IndexMemory::refreshKept() {
    Kept& kept = *kept_;
    // Whatever cannot be read leaves nothing to vouch for the kept facts.
    const auto distrust = [&] {
        kept.forget();
        kept.positioned = false;
        kept.structure.reset();
    };
    std::optional<std::string> structure;
    Result<sqlite3_stmt*> record = statement(structureRecord, kStructureSQL);
    if (!record) {
        distrust();
        return;
    }
    // A table without this record leaves the value unset, which differs from a record with no
    // bytes.
    if (eachRow(*record, [&](sqlite3_stmt* row) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, 0));
            structure =
                std::string(bytes != nullptr ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        }) != SQLITE_OK) {
        distrust();
        return;
    }

    struct Change {
        std::int64_t seq = 0;
        std::int64_t key = 0;
        std::int64_t stamp = 0;
    };
    const auto read = [&](sqlite3_stmt* query, std::vector<Change>& changes) {
        return eachRow(query, [&](sqlite3_stmt* row) {
            changes.push_back(
                Change{sqlite3_column_int64(row, 0), sqlite3_column_int64(row, 1), sqlite3_column_int64(row, 2)});
        });
    };
    bool trusted = false;
    std::vector<Change> changes;
    // Not yet positioned on the first refresh, after an unreadable one, or after one that found
    // the log empty; the kept facts are then dropped below.
    if (kept.positioned) {
        // The last row read, then every later one: the commits since, if it is still there.
        Result<sqlite3_stmt*> since =
            statement(logSince, "SELECT seq, mkey, stamp FROM entries_changes WHERE seq >= ?1 ORDER BY seq LIMIT ?2");
        if (!since) {
            distrust();
            return;
        }
        // The row already applied is asked for again, as proof that the log still continues from
        // it.
        sqlite3_bind_int64(*since, 1, kept.seq);
        // Room for the known row, 1024 later ones and one more. If all 1026 come back, there are
        // too many changes to apply singly, and the size test below fails.
        sqlite3_bind_int64(*since, 2, kKeptChanges + 2);
        if (read(*since, changes) != SQLITE_OK) {
            distrust();
            return;
        }
        // The first row has to match in number and stamp. A log that was emptied and refilled
        // could reach the same number again, but the stamp then tells the two rows apart.
        trusted = !changes.empty() && changes.front().seq == kept.seq && changes.front().stamp == kept.stamp &&
                  changes.size() <= static_cast<std::size_t>(kKeptChanges) + 1 &&
                  // The full-text table changed, yet no meeting did: nothing says which entries.
                  (changes.size() > 1 || structure == kept.structure);
    }
    if (trusted) {
        // Starts at 1 because row 0 was applied last time. With the last seq at 40 and rows 40, 41
        // and 42 read, the meetings of 41 and 42 are dropped. A meeting named twice is no trouble,
        // as forgetting an absent key changes no counts.
        for (std::size_t i = 1; i < changes.size(); ++i) {
            kept.forget(changes[i].key);
        }
    } else {
        kept.forget();
        // The next query appends to this list, and rows left from the refused attempt would spoil
        // the new position.
        changes.clear();
        Result<sqlite3_stmt*> last =
            statement(logLast, "SELECT seq, mkey, stamp FROM entries_changes ORDER BY seq DESC LIMIT 1");
        if (!last || read(*last, changes) != SQLITE_OK) {
            distrust();
            return;
        }
    }
    kept.positioned = !changes.empty();
    if (kept.positioned) {
        // The last element is the newest row in both branches: the first query sorts upwards, and
        // the second yields a single row. With no new commits logged it is the old position again.
        kept.seq = changes.back().seq;
        kept.stamp = changes.back().stamp;
    }
    // Stored last, so the structure and the log position move on together; the early exits above
    // reset both.
    kept.structure = std::move(structure);
}

// Gives the meeting's row, or an empty value when the table has none; an error means the read
// failed. Answers outlive commits until the change log names the key, so whatever alters a
// meeting's row has to log its key, or the old row would still be served.
IndexMemory::Result<std::optional<IndexMemory::MeetingRow>> IndexMemory::meeting(std::int64_t key) {
    if (kept_) {
        if (const auto known = kept_->meetings.find(key); known != kept_->meetings.end()) {
            return known->second;
        }
    }
    Result<sqlite3_stmt*> query =
        statement(meetingRow, "SELECT id, title, date, tags, folder_id FROM meetings WHERE mkey = ?1");
    if (!query) {
        return std::unexpected(query.error());
    }
    sqlite3_bind_int64(*query, 1, key);
    const auto text = [](sqlite3_stmt* row, int column) -> std::optional<std::string> {
        // The type is asked before the text, keeping NULL apart from an empty string, and the byte
        // count is taken after the text call, when it refers to the UTF-8 form.
        const unsigned char* value =
            sqlite3_column_type(row, column) == SQLITE_NULL ? nullptr : sqlite3_column_text(row, column);
        if (value == nullptr) {
            return std::nullopt;
        }
        return std::string(reinterpret_cast<const char*>(value),
                           static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
    };
    std::optional<MeetingRow> found;
    const int rc = eachRow(*query, [&](sqlite3_stmt* row) {
        found = MeetingRow{
            text(row, 0), text(row, 1),
            sqlite3_column_type(row, 2) == SQLITE_NULL ? std::nullopt : std::optional(sqlite3_column_double(row, 2)),
            text(row, 3), text(row, 4)};
    });
    if (rc != SQLITE_OK) {
        return std::unexpected(failure(rc));
    }
    if (kept_) {
        if (kept_->meetings.size() >= kKeptMeetings) {
            kept_->meetings.clear();
        }
        // An absent meeting is stored as well, so repeated questions about it do not reach the
        // table.
        kept_->meetings.insert_or_assign(key, found);
    }
    return found;
}

std::uint32_t IndexMemory::keptTokens(std::int64_t rowid) const {
    return kept_ ? kept_->value(&Kept::Facts::tokens, rowid, kUnknownTokens) : kUnknownTokens;
}

void IndexMemory::keepTokens(std::int64_t rowid, std::uint32_t count) {
    // A count equal to the unknown mark is not stored, since it would read back as nothing kept.
    if (kept_ && count != kUnknownTokens) kept_->keep(&Kept::Facts::tokens, rowid, count, kUnknownTokens);
}

std::uint8_t IndexMemory::keptKind(std::int64_t rowid) const {
    return kept_ ? kept_->value(&Kept::Facts::kinds, rowid, kNoKind) : kNoKind;
}

void IndexMemory::keepKind(std::int64_t rowid, std::uint8_t code) {
    // Only a row's stored kind is kept; that a row has none is true of this version alone.
    if (kept_ && code != kNoKind) kept_->keep(&Kept::Facts::kinds, rowid, code, kNoKind);
}

// Empties the facts of one version; the Kept store and the prepared statements stay. Pointers into
// blocks, passages and statement lists end here, while phrase rows live on with whoever still
// shares them.
void IndexMemory::clear() {
    figures.reset();
    phraseRows_.clear();
    keptRows_ = 0;
    documents_.clear();
    blocks_.clear();
    kinds_.clear();
    passages_.clear();
    statementsOfKind_.clear();
}

std::shared_ptr<const IndexMemory::PhraseRows> IndexMemory::phraseRows(std::string_view phrase) const {
    const auto found = phraseRows_.find(phrase);
    // Null means the rows are not held. A phrase found to have no rows gives a list that is
    // present but empty.
    return found == phraseRows_.end() ? nullptr : found->second;
}

std::shared_ptr<const IndexMemory::PhraseRows> IndexMemory::keepPhraseRows(std::string_view phrase, PhraseRows rows) {
    const std::size_t size = rows.rowids.size();
    // The count is kept before the size limits apply, so documents() can answer even for a phrase
    // whose rows are too many to hold.
    keepDocuments(phrase, static_cast<std::int64_t>(size));
    auto shared = std::make_shared<const PhraseRows>(std::move(rows));
    // Such a list still serves the caller, who then owns it alone; keeping it would push out the
    // smaller ones.
    if (size > kKeptPhraseRows) {
        return shared;
    }
    // Having 1,500,000 rows held and 600,000 coming would exceed the 2,000,000 allowed, so the
    // held lists go first. One list has at most half the limit and fits afterwards.
    if (keptRows_ + size > kKeptRows) {
        phraseRows_.clear();
        keptRows_ = 0;
    }
    keptRows_ += size;
    phraseRows_.insert_or_assign(std::string(phrase), shared);
    return shared;
}

std::optional<std::int64_t> IndexMemory::documents(std::string_view phrase) const {
    const auto found = documents_.find(phrase);
    return found == documents_.end() ? std::nullopt : std::optional(found->second);
}

void IndexMemory::keepDocuments(std::string_view phrase, std::int64_t count) {
    if (documents_.size() >= kKeptEntries) {
        documents_.clear();
    }
    documents_.insert_or_assign(std::string(phrase), count);
}

// Prepares the query on first use and afterwards returns the same statement, reset and without
// bindings. Asking for a number again while its rows are still being stepped would restart that
// walk, so a row callback must not lead back to its own query.
IndexMemory::Result<sqlite3_stmt*> IndexMemory::statement(int which, const char* sql) {
    sqlite3_stmt*& prepared = statements_->prepared[static_cast<std::size_t>(which)];
    if (prepared == nullptr) {
        if (const int rc = sqlite3_prepare_v3(handle_, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
            rc != SQLITE_OK) {
            prepared = nullptr;
            return std::unexpected(failure(rc));
        }
    }
    sqlite3_reset(prepared);
    // A reset keeps the old bindings, so without this a parameter left unbound would silently
    // reuse the previous call's value.
    sqlite3_clear_bindings(prepared);
    return prepared;
}

IndexMemory::Result<IndexMemory::Block*> IndexMemory::block(std::int64_t key) {
    std::unique_ptr<Block>& place = blocks_[key];
    if (!place) {
        place = std::make_unique<Block>();
    }
    return place.get();
}

// Has to be called with rising numbers, as the search in of() relies on sorted ones. While they
// run 0, 1, 2 without a gap, the position serves as the number and none are stored.
void IndexMemory::BlockLengths::add(std::int64_t number, std::uint32_t count) {
    if (gapless_ && number != static_cast<std::int64_t>(tokens_.size())) {
        gapless_ = false;
        // At the first gap the numbers implied so far are written out: after 0 and 1, adding 3
        // stores 0, 1 and then 3, in step with the counts.
        for (std::size_t i = 0; i < tokens_.size(); ++i) {
            numbers_.push_back(static_cast<std::int64_t>(i));
        }
    }
    if (!gapless_) {
        numbers_.push_back(number);
    }
    tokens_.push_back(count);
}

std::optional<std::uint32_t> IndexMemory::BlockLengths::of(std::int64_t rowid) const {
    const std::int64_t number = rowid - first_;
    if (gapless_) {
        // A negative number or one past the end belongs to a row without a size record, not to one
        // with zero tokens.
        return number >= 0 && static_cast<std::size_t>(number) < tokens_.size()
                   ? std::optional(tokens_[static_cast<std::size_t>(number)])
                   : std::nullopt;
    }
    const auto at = std::ranges::lower_bound(numbers_, number);
    return at != numbers_.end() && *at == number
               ? std::optional(tokens_[static_cast<std::size_t>(at - numbers_.begin())])
               : std::nullopt;
}

// Reads the token counts of a whole block once and answers from them afterwards. A failed read
// stores no block counts, so the next call tries again.
IndexMemory::Result<const IndexMemory::BlockLengths*> IndexMemory::lengths(std::int64_t key) {
    Result<Block*> found = block(key);
    if (!found) {
        return std::unexpected(found.error());
    }
    Block& block = **found;
    if (!block.lengths) {
        const auto [low, high] = rangeOf(key);
        Result<sqlite3_stmt*> query =
            statement(blockLengths, "SELECT id, sz FROM entries_docsize WHERE id >= ?1 AND id <= ?2 ORDER BY id");
        if (!query) {
            return std::unexpected(query.error());
        }
        sqlite3_bind_int64(*query, 1, low);
        sqlite3_bind_int64(*query, 2, high);
        BlockLengths counts;
        counts.first_ = low;
        const int rc = eachRow(*query, [&](sqlite3_stmt* row) {
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(row, 1));
            // SQLite returns a null pointer for an empty blob as well, so an empty size record
            // counts as 0 tokens.
            const std::uint32_t count = bytes != nullptr ? tokenCount(bytes, sqlite3_column_bytes(row, 1)) : 0;
            counts.add(sqlite3_column_int64(row, 0) - low, count);
            keepTokens(sqlite3_column_int64(row, 0), count);
        });
        if (rc != SQLITE_OK) {
            return std::unexpected(failure(rc));
        }
        block.lengths = std::move(counts);
        // The full list now answers for these rows, and length() no longer looks at the single
        // ones.
        block.rowLengths.clear();
    }
    return &*block.lengths;
}

// Reads one row's count straight from the table, leaving the result empty when there is no such
// row. That absence is not put in the Kept store, which has no mark for it.
IndexMemory::Result<std::optional<std::uint32_t>> IndexMemory::readLength(std::int64_t rowid) {
    Result<sqlite3_stmt*> query = statement(rowLength, "SELECT sz FROM entries_docsize WHERE id = ?1");
    if (!query) {
        return std::unexpected(query.error());
    }
    sqlite3_bind_int64(*query, 1, rowid);
    std::optional<std::uint32_t> count;
    const int rc = eachRow(*query, [&](sqlite3_stmt* row) {
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(row, 0));
        count = bytes != nullptr ? tokenCount(bytes, sqlite3_column_bytes(row, 0)) : 0;
    });
    if (rc != SQLITE_OK) {
        return std::unexpected(failure(rc));
    }
    if (count) {
        keepTokens(rowid, *count);
    }
    return count;
}

// For a single row: it uses what is already known, but neither creates a block nor counts towards
// reading one whole, as length() does.
IndexMemory::Result<std::optional<std::uint32_t>> IndexMemory::lookUpLength(std::int64_t rowid) {
    if (const std::uint32_t kept = keptTokens(rowid); kept != kUnknownTokens) {
        return kept;
    }
    if (const auto found = blocks_.find(blockOf(rowid)); found != blocks_.end() && found->second->lengths) {
        return found->second->lengths->of(rowid);
    }
    return readLength(rowid);
}

// Suited to many rows of the same meeting. The first 24 not known otherwise are looked up singly,
// and the next different one makes lengths() read the whole block, which then answers for the
// others too.
IndexMemory::Result<std::optional<std::uint32_t>> IndexMemory::length(std::int64_t rowid) {
    if (const std::uint32_t kept = keptTokens(rowid); kept != kUnknownTokens) {
        return kept;
    }
    const std::int64_t key = blockOf(rowid);
    Result<Block*> found = block(key);
    if (!found) {
        return std::unexpected(found.error());
    }
    Block& block = **found;
    if (!block.lengths) {
        if (const auto known = block.rowLengths.find(rowid); known != block.rowLengths.end()) {
            return known->second;
        }
        if (block.rowLengths.size() < kLookupsPerBlock) {
            Result<std::optional<std::uint32_t>> count = readLength(rowid);
            if (count) {
                // A row without a record is remembered as well and takes one of the 24 places; a
                // failed lookup is not, so it can be repeated.
                block.rowLengths.emplace(rowid, *count);
            }
            return count;
        }
    }
    Result<const BlockLengths*> counts = lengths(key);
    if (!counts) {
        return std::unexpected(counts.error());
    }
    return (*counts)->of(rowid);
}

// Gives one result per row id, in the order asked, empty where the row has no known kind. With
// wholeBlock set, the first unknown row of a block loads the kinds of that whole block; otherwise
// rows are fetched one at a time.
IndexMemory::Result<std::vector<std::optional<LibraryIndex::EntryKind>>> IndexMemory::kinds(
    std::span<const std::int64_t> rowids, bool wholeBlock) {
    if (kinds_.size() > kKeptKinds) {
        kinds_.clear();
        for (auto& [key, block] : blocks_) {
            // If the flag stayed set after the map was emptied, the block would not be read again
            // and its rows would be reported as having no kind.
            block->kindsRead = false;
        }
    }
    std::vector<std::optional<LibraryIndex::EntryKind>> found;
    found.reserve(rowids.size());
    for (const std::int64_t rowid : rowids) {
        if (const std::uint8_t kept = keptKind(rowid); kept != kNoKind) {
            found.push_back(static_cast<LibraryIndex::EntryKind>(kept));
            continue;
        }
        auto known = kinds_.find(rowid);
        if (known == kinds_.end()) {
            const std::int64_t key = blockOf(rowid);
            Result<Block*> place = block(key);
            if (!place) {
                return std::unexpected(place.error());
            }
            if (!(*place)->kindsRead) {
                // A single-row read uses the same query with both ends equal. It leaves kindsRead
                // false, since it says nothing about the block's other rows.
                const auto [low, high] = wholeBlock ? rangeOf(key) : std::pair(rowid, rowid);
                Result<sqlite3_stmt*> query =
                    statement(rowKinds, "SELECT entry, kind FROM entry_kinds WHERE entry >= ?1 AND entry <= ?2");
                if (!query) {
                    return std::unexpected(query.error());
                }
                sqlite3_bind_int64(*query, 1, low);
                sqlite3_bind_int64(*query, 2, high);
                const int rc = eachRow(*query, [&](sqlite3_stmt* row) {
                    const std::uint8_t code = kindCode(sqlite3_column_text(row, 1), sqlite3_column_bytes(row, 1));
                    kinds_.insert_or_assign(sqlite3_column_int64(row, 0), code);
                    keepKind(sqlite3_column_int64(row, 0), code);
                });
                if (rc != SQLITE_OK) {
                    return std::unexpected(failure(rc));
                }
                (*place)->kindsRead = wholeBlock;
            }
            // A row the table does not hold has no kind.
            known = kinds_.try_emplace(rowid, kNoKind).first;
        }
        found.push_back(known->second == kNoKind ? std::nullopt
                                                 : std::optional(static_cast<LibraryIndex::EntryKind>(known->second)));
    }
    return found;
}

// Lists a block's entries that belong to statements, in row order, each with its statement's kind.
// The links and the statements are read separately and joined in memory by their order number.
IndexMemory::Result<const std::vector<IndexMemory::StatementEntry>*> IndexMemory::statementEntries(std::int64_t key) {
    Result<Block*> found = block(key);
    if (!found) {
        return std::unexpected(found.error());
    }
    Block& block = **found;
    if (!block.statements) {
        const auto [low, high] = rangeOf(key);
        Result<sqlite3_stmt*> links =
            statement(blockStatementLinks,
                      "SELECT entry, ord FROM claim_entries WHERE entry >= ?1 AND entry <= ?2 ORDER BY entry");
        if (!links) {
            return std::unexpected(links.error());
        }
        sqlite3_bind_int64(*links, 1, low);
        sqlite3_bind_int64(*links, 2, high);
        std::vector<StatementEntry> entries;
        int rc = eachRow(*links, [&](sqlite3_stmt* row) {
            // An order stored as NULL joins no statement.
            if (sqlite3_column_type(row, 1) != SQLITE_NULL) {
                entries.push_back(StatementEntry{sqlite3_column_int64(row, 0), sqlite3_column_int64(row, 1), {}});
            }
        });
        if (rc != SQLITE_OK) {
            return std::unexpected(failure(rc));
        }
        std::unordered_map<std::int64_t, std::string> kinds;
        // Without links there is nothing to join, which spares the second query for a meeting
        // without statement entries.
        if (!entries.empty()) {
            Result<sqlite3_stmt*> statements =
                statement(blockStatements, "SELECT ord, kind FROM claims WHERE mkey = ?1");
            if (!statements) {
                return std::unexpected(statements.error());
            }
            sqlite3_bind_int64(*statements, 1, key);
            rc = eachRow(*statements, [&](sqlite3_stmt* row) {
                const unsigned char* kind = sqlite3_column_text(row, 1);
                // A statement without an order or a kind is passed over, and its links then find
                // no partner and are removed below.
                if (sqlite3_column_type(row, 0) != SQLITE_NULL && kind != nullptr) {
                    kinds.insert_or_assign(sqlite3_column_int64(row, 0),
                                           std::string(reinterpret_cast<const char*>(kind),
                                                       static_cast<std::size_t>(sqlite3_column_bytes(row, 1))));
                }
            });
            if (rc != SQLITE_OK) {
                return std::unexpected(failure(rc));
            }
        }
        // Entries whose statement is missing join nothing and are left out.
        std::erase_if(entries, [&](StatementEntry& entry) {
            const auto kind = kinds.find(entry.order);
            if (kind == kinds.end()) {
                return true;
            }
            entry.kind = kind->second;
            return false;
        });
        // Stored once both reads have succeeded, so an error in either leaves the block unread
        // rather than half joined.
        block.statements = std::move(entries);
    }
    return &*block.statements;
}

// Lists the entries of one statement kind across all meetings. The division in the query has to
// agree with the block size used by blockOf(); SQLite divides integers towards zero, as C++ does.
// The kind in each entry is left empty here, unlike in statementEntries().
IndexMemory::Result<const std::vector<IndexMemory::StatementEntry>*> IndexMemory::statementEntriesOfKind(
    std::string_view kind) {
    if (const auto known = statementsOfKind_.find(kind); known != statementsOfKind_.end()) {
        return &known->second;
    }
    // The same pairs as the blocks' links joined with their statements, block by block.
    Result<sqlite3_stmt*> query = statement(
        kindStatements,
        "SELECT l.entry, l.ord FROM claim_entries l JOIN claims c ON c.mkey = l.entry / 1000000 AND c.ord = l.ord "
        "WHERE c.kind = ?1 ORDER BY l.entry");
    if (!query) {
        return std::unexpected(query.error());
    }
    // The length is passed because a view need not end in a null byte, and SQLite is told to copy
    // the text, so the binding does not depend on the caller's storage.
    sqlite3_bind_text(*query, 1, kind.data(), static_cast<int>(kind.size()), SQLITE_TRANSIENT);
    std::vector<StatementEntry> entries;
    const int rc = eachRow(*query, [&](sqlite3_stmt* row) {
        entries.push_back(StatementEntry{sqlite3_column_int64(row, 0), sqlite3_column_int64(row, 1), {}});
    });
    if (rc != SQLITE_OK) {
        return std::unexpected(failure(rc));
    }
    return &statementsOfKind_.insert_or_assign(std::string(kind), std::move(entries)).first->second;
}

// A null pointer means the question has not been answered yet; a pointer to an empty value means
// it was answered and no passage was found. Keeping a further passage may empty the map and end
// the pointer.
const std::optional<IndexMemory::Passage>* IndexMemory::passage(std::string_view meetingID,
                                                                std::string_view expression) const {
    std::string key;
    // The line feed keeps the two parts apart: "ab" with "c" and "a" with "bc" would otherwise
    // give the same key. It relies on the id containing no line feed, and keepPassage() has to
    // build its key the same way.
    key.append(meetingID).append(1, '\n').append(expression);
    const auto found = passages_.find(key);
    return found == passages_.end() ? nullptr : &found->second;
}

void IndexMemory::keepPassage(std::string_view meetingID, std::string_view expression, std::optional<Passage> found) {
    // At 50,000 answers the map is emptied rather than trimmed; the lost ones are simply worked
    // out again when next asked for.
    if (passages_.size() >= kKeptEntries) {
        passages_.clear();
    }
    std::string key;
    key.append(meetingID).append(1, '\n').append(expression);
    passages_.insert_or_assign(std::move(key), found);
}

}  // namespace nolt
