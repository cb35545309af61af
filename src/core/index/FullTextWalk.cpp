/*
 * Runs a caller's work inside a full-text query, the place where FTS5 hands out its extension API
 * and context, and supplies the helpers such work calls. install has to register the SQL function
 * on a connection before run can prepare its statement there. run passes a Request by pointer
 * through the SQL, walkFunction calls the work through it, and the same Request reports whether
 * the work ran. The phrase helpers let xQueryPhrase visit one phrase's rows and collect them
 * through a row callback.
 */
#include "core/index/FullTextWalk.h"

#include <sqlite3.h>

#include <algorithm>

namespace nolt::FullTextWalk {

namespace {

constexpr const char* kFunction = "nolt_walk";
constexpr const char* kRequestType = "nolt_walk_request";

// Lives on run's stack for one statement and borrows the work. ran stays false when no row
// matches, because the engine then never calls the function.
struct Request {
    const Work* work = nullptr;
    bool ran = false;
};

void walkFunction(const Fts5ExtensionApi* api, Fts5Context* context, sqlite3_context* result, int argumentCount,
                  sqlite3_value** arguments) {
    auto* request =
        argumentCount > 0 ? static_cast<Request*>(sqlite3_value_pointer(arguments[0], kRequestType)) : nullptr;
    // sqlite3_value_pointer gives null unless the argument was bound as a pointer with the same
    // type text, so SQL passing an ordinary value ends here.
    if (request == nullptr) {
        sqlite3_result_error(result, "nolt_walk needs its request", -1);
        return;
    }
    // Set before the call, so the work runs at most once per request even if it fails.
    if (!request->ran) {
        request->ran = true;
        if (const int rc = (*request->work)(api, context); rc != SQLITE_OK) {
            sqlite3_result_error_code(result, rc);
            return;
        }
    }
    sqlite3_result_null(result);
}

int countRow(const Fts5ExtensionApi*, Fts5Context*, void* count) {
    ++*static_cast<std::int64_t*>(count);
    return SQLITE_OK;
}

// The context belongs to the phrase's own query, so xInstCount counts that phrase alone. Both
// vectors grow together or not at all, keeping them parallel.
int addRow(const Fts5ExtensionApi* api, Fts5Context* context, void* rows) {
    auto& phrase = *static_cast<IndexMemory::PhraseRows*>(rows);
    int instances = 0;
    const int rc = api->xInstCount(context, &instances);
    if (rc == SQLITE_OK) {
        phrase.rowids.push_back(api->xRowid(context));
        phrase.instances.push_back(static_cast<std::uint32_t>(instances));
    }
    return rc;
}

// Comparing with the last key is enough while rows arrive in order: keys 3, 3, 4 leave 3, 4.
int addKey(const Fts5ExtensionApi* api, Fts5Context* context, void* keys) {
    auto& found = *static_cast<std::vector<std::int64_t>*>(keys);
    const std::int64_t key = IndexMemory::blockOf(api->xRowid(context));
    if (found.empty() || found.back() != key) {
        found.push_back(key);
    }
    return SQLITE_OK;
}

}  // namespace

[[nodiscard]] std::expected<fts5_api*, Failure> engine(SQLiteDatabase& database) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(database.handle(), "SELECT fts5(?1)", -1, &statement, nullptr);
    fts5_api* api = nullptr;
    if (rc == SQLITE_OK) {
        // fts5() writes the API pointer into this address during the step; no column is read.
        sqlite3_bind_pointer(statement, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
        rc = sqlite3_step(statement);
        rc = rc == SQLITE_ROW ? SQLITE_OK : rc;
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_OK || api == nullptr || api->iVersion < 2) {
        return std::unexpected(Failure{rc == SQLITE_OK ? SQLITE_ERROR : rc, "full-text engine missing"});
    }
    return api;
}

// Functions belong to one connection, so each connection that calls run needs this first.
[[nodiscard]] std::expected<void, Failure> install(SQLiteDatabase& database) {
    std::expected<fts5_api*, Failure> found = engine(database);
    if (!found) {
        return std::unexpected(found.error());
    }
    if (const int rc = (*found)->xCreateFunction(*found, kFunction, nullptr, walkFunction, nullptr); rc != SQLITE_OK) {
        return std::unexpected(Failure{rc, "cannot register the full-text walk"});
    }
    return {};
}

[[nodiscard]] std::expected<bool, Failure> run(SQLiteDatabase& database, std::string_view expression,
                                               const Work& work) {
    sqlite3* handle = database.handle();
    if (handle == nullptr) {
        return std::unexpected(Failure{SQLITE_MISUSE, "closed"});
    }
    Request request{&work, false};
    sqlite3_stmt* statement = nullptr;
    // One matching row is enough to obtain a context, since the work walks the phrases itself.
    int rc = sqlite3_prepare_v2(handle, "SELECT nolt_walk(entries, ?2) FROM entries WHERE entries MATCH ?1 LIMIT 1", -1,
                                &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_bind_text(statement, 1, expression.data(), static_cast<int>(expression.size()), SQLITE_TRANSIENT);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_bind_pointer(statement, 2, &request, kRequestType, nullptr);
    }
    if (rc == SQLITE_OK) {
        const int step = sqlite3_step(statement);
        // SQLITE_DONE means nothing matched: no failure, and the outcome is false.
        rc = step == SQLITE_ROW || step == SQLITE_DONE ? SQLITE_OK : step;
    }
    std::expected<bool, Failure> outcome = request.ran;
    if (rc != SQLITE_OK) {
        // Taken before finalizing, as later calls on the handle may replace the code and message.
        const int extended = sqlite3_extended_errcode(handle);
        outcome = std::unexpected(Failure{extended != 0 ? extended : rc, sqlite3_errmsg(handle)});
    }
    sqlite3_finalize(statement);
    return outcome;
}

// For "red car" OR "bus" the result is red car and bus, as views into the expression, which must
// outlive them. An unclosed quote gives an empty list.
std::vector<std::string_view> phrasesOf(std::string_view expression) {
    std::vector<std::string_view> phrases;
    for (std::size_t open = expression.find('"'); open != std::string_view::npos;) {
        const std::size_t close = expression.find('"', open + 1);
        if (close == std::string_view::npos) {
            return {};
        }
        phrases.push_back(expression.substr(open + 1, close - open - 1));
        open = expression.find('"', close + 1);
    }
    return phrases;
}

int phraseCount(const Fts5ExtensionApi* api, Fts5Context* context) { return api->xPhraseCount(context); }

int phraseRows(const Fts5ExtensionApi* api, Fts5Context* context, int phrase, IndexMemory::PhraseRows& rows) {
    rows = {};
    const int rc = api->xQueryPhrase(context, phrase, &rows, addRow);
    // The engine walks in row order; sorted only should it ever not.
    if (rc == SQLITE_OK && !std::ranges::is_sorted(rows.rowids)) {
        std::vector<std::size_t> order(rows.rowids.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        // Sorts positions, not rows, so both vectors are reordered alike: rows 7, 3 with instances
        // 2, 5 become 3, 7 with 5, 2.
        std::ranges::stable_sort(order, {}, [&](std::size_t i) { return rows.rowids[i]; });
        IndexMemory::PhraseRows sorted;
        for (const std::size_t i : order) {
            sorted.rowids.push_back(rows.rowids[i]);
            sorted.instances.push_back(rows.instances[i]);
        }
        rows = std::move(sorted);
    }
    return rc;
}

int phraseDocuments(const Fts5ExtensionApi* api, Fts5Context* context, int phrase, std::int64_t& count) {
    count = 0;
    return api->xQueryPhrase(context, phrase, &count, countRow);
}

// Appends without clearing, so keys gathered from several phrases into one vector may repeat or be
// out of order.
int phraseKeys(const Fts5ExtensionApi* api, Fts5Context* context, int phrase, std::vector<std::int64_t>& keys) {
    return api->xQueryPhrase(context, phrase, &keys, addKey);
}

// Column -1 asks for the tokens of all columns together: 1200 tokens in 300 rows average 4.0. Use
// the figures only when the result is SQLITE_OK.
int tableFigures(const Fts5ExtensionApi* api, Fts5Context* context, IndexMemory::TableFigures& figures) {
    sqlite3_int64 count = 0;
    sqlite3_int64 tokens = 0;
    int rc = api->xRowCount(context, &count);
    if (rc == SQLITE_OK) {
        rc = api->xColumnTotalSize(context, -1, &tokens);
    }
    figures.rows = count;
    figures.averageLength = static_cast<double>(tokens) / static_cast<double>(count);
    return rc;
}

}  // namespace nolt::FullTextWalk
