#include "core/index/BestEntries.h"

#include "core/index/BM25Function.h"

#include <sqlite3.h>

#include <algorithm>
#include <queue>
#include <tuple>
#include <utility>

namespace nolt::BestEntries {

namespace {

constexpr const char* kFunction = "nolt_best_entries";
constexpr const char* kRequestType = "nolt_best_entries_request";
constexpr std::int64_t kBlock = 1'000'000;

// The token count of every row, by ascending row id, as the engine stores it: the first
// varint of the row's size record is the text column's count, the only column indexed.
struct Lengths {
    std::vector<std::int64_t> rowids;
    std::vector<int> tokens;
};

// One connection's copy of the row lengths and the data version it belongs to.
struct Connection {
    sqlite3* handle = nullptr;
    bool loaded = false;
    unsigned int version = 0;
    Lengths lengths;
};

struct Request {
    std::span<const std::int64_t> meetingKeys;
    std::size_t limit = 0;
    // Only the keys of the meetings with a matching row are wanted, in `keys`.
    bool keysOnly = false;
    bool done = false;
    std::vector<Entry> entries;
    std::vector<std::int64_t> keys;
};

// SQLite's variable-length integer, as the engine writes sizes.
std::uint32_t firstVarint(const unsigned char* bytes, int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size && i < 5; ++i) {
        value = (value << 7) | (bytes[i] & 0x7F);
        if ((bytes[i] & 0x80) == 0) {
            break;
        }
    }
    return value;
}

int loadLengths(sqlite3* handle, Lengths& lengths) {
    lengths = {};
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(handle, "SELECT id, sz FROM entries_docsize ORDER BY id", -1, &statement, nullptr);
    while (rc == SQLITE_OK) {
        const int step = sqlite3_step(statement);
        if (step == SQLITE_DONE) {
            break;
        }
        if (step != SQLITE_ROW) {
            rc = step;
            break;
        }
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, 1));
        const int size = sqlite3_column_bytes(statement, 1);
        lengths.rowids.push_back(sqlite3_column_int64(statement, 0));
        lengths.tokens.push_back(bytes != nullptr ? static_cast<int>(firstVarint(bytes, size)) : 0);
    }
    sqlite3_finalize(statement);
    return rc;
}

// The lengths for the statement being run: the connection's copy when it is of the current
// data version, read afresh (and kept) when not; inside a write transaction read afresh into
// `scratch` and not kept.
int lengthsNow(Connection& connection, Lengths& scratch, const Lengths*& lengths) {
    if (sqlite3_txn_state(connection.handle, "main") == SQLITE_TXN_WRITE) {
        lengths = &scratch;
        return loadLengths(connection.handle, scratch);
    }
    unsigned int version = 0;
    int rc = sqlite3_file_control(connection.handle, "main", SQLITE_FCNTL_DATA_VERSION, &version);
    if (rc != SQLITE_OK) {
        return rc;
    }
    if (!connection.loaded || connection.version != version) {
        connection.loaded = false;
        if (rc = loadLengths(connection.handle, connection.lengths); rc != SQLITE_OK) {
            return rc;
        }
        connection.loaded = true;
        connection.version = version;
    }
    lengths = &connection.lengths;
    return SQLITE_OK;
}

// One phrase's rows in the order the engine walks them, with how often the phrase is in each.
struct PhraseRows {
    std::vector<std::pair<std::int64_t, int>> rows;
    int rc = SQLITE_OK;
};

int phraseRow(const Fts5ExtensionApi* api, Fts5Context* context, void* walk) {
    auto* phrase = static_cast<PhraseRows*>(walk);
    int instances = 0;
    const int rc = api->xInstCount(context, &instances);
    if (rc == SQLITE_OK) {
        phrase->rows.emplace_back(api->xRowid(context), instances);
    }
    return rc;
}

int phraseMeeting(const Fts5ExtensionApi* api, Fts5Context* context, void* keys) {
    auto& found = *static_cast<std::vector<std::int64_t>*>(keys);
    const std::int64_t key = api->xRowid(context) / kBlock;
    if (found.empty() || found.back() != key) {
        found.push_back(key);
    }
    return SQLITE_OK;
}

// The meetings of the union of the phrases' rows, ascending.
int collectKeys(const Fts5ExtensionApi* api, Fts5Context* context, Request& request) {
    const int phraseCount = api->xPhraseCount(context);
    for (int i = 0; i < phraseCount; ++i) {
        if (const int rc = api->xQueryPhrase(context, i, &request.keys, phraseMeeting); rc != SQLITE_OK) {
            return rc;
        }
    }
    std::ranges::sort(request.keys);
    const auto [end, last] = std::ranges::unique(request.keys);
    request.keys.erase(end, last);
    return SQLITE_OK;
}

int collect(const Fts5ExtensionApi* api, Fts5Context* context, Request& request) {
    auto& connection = *static_cast<Connection*>(api->xUserData(context));
    const int phraseCount = api->xPhraseCount(context);
    long long rows = 0;
    double averageLength = 0;
    int rc = BM25Function::tableFigures(api, context, rows, averageLength);
    if (rc != SQLITE_OK) {
        return rc;
    }

    std::vector<PhraseRows> phrases(static_cast<std::size_t>(phraseCount));
    std::vector<double> idf;
    for (int i = 0; i < phraseCount; ++i) {
        PhraseRows& phrase = phrases[static_cast<std::size_t>(i)];
        if (rc = api->xQueryPhrase(context, i, &phrase, phraseRow); rc != SQLITE_OK) {
            return rc;
        }
        idf.push_back(BM25Function::idf(rows, static_cast<sqlite3_int64>(phrase.rows.size())));
        // The engine walks in row order; sorted only should it ever not.
        if (!std::ranges::is_sorted(phrase.rows)) {
            std::ranges::sort(phrase.rows);
        }
    }
    Lengths scratch;
    const Lengths* lengths = nullptr;
    if (rc = lengthsNow(connection, scratch, lengths); rc != SQLITE_OK) {
        return rc;
    }

    // The kept entries with the worst on top, ordered as the engine orders: by value, then row.
    const auto better = [](const Entry& a, const Entry& b) {
        return std::tie(a.rank, a.rowid) < std::tie(b.rank, b.rowid);
    };
    std::priority_queue<Entry, std::vector<Entry>, decltype(better)> kept(better);
    std::vector<std::size_t> next(phrases.size(), 0);
    std::vector<double> frequencies(phrases.size(), 0.0);
    std::size_t meeting = 0;
    std::size_t length = 0;
    for (;;) {
        // The next row of the union of the phrases' rows, and how often each phrase is in it.
        std::int64_t rowid = INT64_MAX;
        for (std::size_t i = 0; i < phrases.size(); ++i) {
            if (next[i] < phrases[i].rows.size()) {
                rowid = std::min(rowid, phrases[i].rows[next[i]].first);
            }
        }
        if (rowid == INT64_MAX) {
            break;
        }
        for (std::size_t i = 0; i < phrases.size(); ++i) {
            const bool here = next[i] < phrases[i].rows.size() && phrases[i].rows[next[i]].first == rowid;
            frequencies[i] = here ? static_cast<double>(phrases[i].rows[next[i]++].second) : 0.0;
        }
        const std::int64_t key = rowid / kBlock;
        while (meeting < request.meetingKeys.size() && request.meetingKeys[meeting] < key) {
            ++meeting;
        }
        if (meeting == request.meetingKeys.size() || request.meetingKeys[meeting] != key) {
            continue;
        }
        length = static_cast<std::size_t>(
            std::lower_bound(lengths->rowids.begin() + static_cast<std::ptrdiff_t>(length), lengths->rowids.end(), rowid) -
            lengths->rowids.begin());
        if (length == lengths->rowids.size() || lengths->rowids[length] != rowid) {
            // A matching row without a size record: the engine reports the table damaged.
            return SQLITE_CORRUPT_VTAB;
        }
        const Entry entry{rowid, BM25Function::rank(idf, frequencies, static_cast<double>(lengths->tokens[length]),
                                                    averageLength)};
        if (kept.size() < request.limit) {
            kept.push(entry);
        } else if (!kept.empty() && better(entry, kept.top())) {
            kept.pop();
            kept.push(entry);
        }
    }
    request.entries.resize(kept.size());
    for (std::size_t i = kept.size(); i > 0; --i) {
        request.entries[i - 1] = kept.top();
        kept.pop();
    }
    return SQLITE_OK;
}

void collectFunction(const Fts5ExtensionApi* api, Fts5Context* context, sqlite3_context* result, int argumentCount,
                     sqlite3_value** arguments) {
    auto* request = argumentCount > 0 ? static_cast<Request*>(sqlite3_value_pointer(arguments[0], kRequestType))
                                      : nullptr;
    if (request == nullptr) {
        sqlite3_result_error(result, "nolt_best_entries needs its request", -1);
        return;
    }
    if (request->done) {
        sqlite3_result_null(result);
        return;
    }
    request->done = true;
    const int rc = request->keysOnly ? collectKeys(api, context, *request) : collect(api, context, *request);
    if (rc != SQLITE_OK) {
        sqlite3_result_error_code(result, rc);
        return;
    }
    sqlite3_result_null(result);
}

SQLiteDatabase::Failure failureOf(sqlite3* handle, int rc) {
    return SQLiteDatabase::Failure{sqlite3_extended_errcode(handle) != 0 ? sqlite3_extended_errcode(handle) : rc,
                                   sqlite3_errmsg(handle)};
}

// Runs the walk of `request` over the rows matching `expression`.
std::expected<void, SQLiteDatabase::Failure> run(SQLiteDatabase& database, std::string_view expression,
                                                 Request& request) {
    sqlite3* handle = database.handle();
    if (handle == nullptr) {
        return std::unexpected(SQLiteDatabase::Failure{SQLITE_MISUSE, "closed"});
    }
    sqlite3_stmt* statement = nullptr;
    // The first matching row's call walks every phrase; one row is enough.
    int rc = sqlite3_prepare_v2(
        handle, "SELECT nolt_best_entries(entries, ?2) FROM entries WHERE entries MATCH ?1 LIMIT 1", -1, &statement,
        nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_bind_text(statement, 1, expression.data(), static_cast<int>(expression.size()), SQLITE_TRANSIENT);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_bind_pointer(statement, 2, &request, kRequestType, nullptr);
    }
    if (rc == SQLITE_OK) {
        const int step = sqlite3_step(statement);
        rc = step == SQLITE_ROW || step == SQLITE_DONE ? SQLITE_OK : step;
    }
    std::expected<void, SQLiteDatabase::Failure> outcome;
    if (rc != SQLITE_OK) {
        outcome = std::unexpected(failureOf(handle, rc));
    }
    sqlite3_finalize(statement);
    return outcome;
}

}  // namespace

std::expected<void, SQLiteDatabase::Failure> install(SQLiteDatabase& database) {
    std::expected<fts5_api*, SQLiteDatabase::Failure> api = BM25Function::fullTextEngine(database);
    if (!api) {
        return std::unexpected(api.error());
    }
    sqlite3* handle = database.handle();
    auto* connection = new Connection{handle, false, 0, {}};
    const int rc = (*api)->xCreateFunction(*api, kFunction, connection, collectFunction,
                              [](void* owned) { delete static_cast<Connection*>(owned); });
    if (rc != SQLITE_OK) {
        delete connection;
        return std::unexpected(SQLiteDatabase::Failure{rc, "cannot register the ranking function"});
    }
    return {};
}

std::expected<std::vector<Entry>, SQLiteDatabase::Failure> find(SQLiteDatabase& database, std::string_view expression,
                                                                std::span<const std::int64_t> meetingKeys,
                                                                std::size_t limit) {
    if (meetingKeys.empty() || limit == 0) {
        return std::vector<Entry>();
    }
    Request request{meetingKeys, limit, false, false, {}, {}};
    if (std::expected<void, SQLiteDatabase::Failure> done = run(database, expression, request); !done) {
        return std::unexpected(done.error());
    }
    return std::move(request.entries);
}

std::expected<std::vector<std::int64_t>, SQLiteDatabase::Failure> meetingKeys(SQLiteDatabase& database,
                                                                              std::string_view expression) {
    Request request{{}, 0, true, false, {}, {}};
    if (std::expected<void, SQLiteDatabase::Failure> done = run(database, expression, request); !done) {
        return std::unexpected(done.error());
    }
    return std::move(request.keys);
}

}  // namespace nolt::BestEntries
