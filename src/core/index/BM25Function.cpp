#include "core/index/BM25Function.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nolt::BM25Function {

namespace {

// Counts kept per data version before the oldest words are forgotten all at once.
constexpr std::size_t kMaximumCounts = 20'000;

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// One connection's remembered phrase counts and the data version they belong to.
struct PhraseCounts {
    sqlite3* connection = nullptr;
    unsigned int version = 0;
    std::unordered_map<std::string, sqlite3_int64, TextHash, std::equal_to<>> counts;

    // Whether counts may be read and kept now; drops them when the file changed.
    bool usable() {
        if (sqlite3_txn_state(connection, "main") == SQLITE_TXN_WRITE) {
            return false;
        }
        unsigned int current = 0;
        if (sqlite3_file_control(connection, "main", SQLITE_FCNTL_DATA_VERSION, &current) != SQLITE_OK) {
            return false;
        }
        if (current != version || counts.size() > kMaximumCounts) {
            counts.clear();
            version = current;
        }
        return true;
    }
};

// What one statement execution computes once: the IDF of each phrase and the average length.
struct QueryData {
    double averageLength = 0;
    std::vector<double> idf;
    std::vector<double> frequencies;
};

// The phrases of a match expression made of quoted words: the text between each pair of
// quotation marks, in order.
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

int countRow(const Fts5ExtensionApi*, Fts5Context*, void* count) {
    ++*static_cast<sqlite3_int64*>(count);
    return SQLITE_OK;
}

int documentCount(const Fts5ExtensionApi* api, Fts5Context* context, int phrase, sqlite3_int64& count) {
    count = 0;
    return api->xQueryPhrase(context, phrase, &count, countRow);
}

int queryData(const Fts5ExtensionApi* api, Fts5Context* context, sqlite3_value* expression, QueryData*& data) {
    data = static_cast<QueryData*>(api->xGetAuxdata(context, 0));
    if (data != nullptr) {
        return SQLITE_OK;
    }
    auto made = std::make_unique<QueryData>();
    const int phraseCount = api->xPhraseCount(context);
    long long rows = 0;
    int rc = tableFigures(api, context, rows, made->averageLength);
    if (rc != SQLITE_OK) {
        return rc;
    }

    auto* counts = static_cast<PhraseCounts*>(api->xUserData(context));
    const char* text = expression != nullptr ? reinterpret_cast<const char*>(sqlite3_value_text(expression)) : nullptr;
    std::vector<std::string_view> phrases = text != nullptr ? phrasesOf(text) : std::vector<std::string_view>();
    const bool remember = phrases.size() == static_cast<std::size_t>(phraseCount) && counts->usable();
    for (int i = 0; i < phraseCount; ++i) {
        sqlite3_int64 hits = 0;
        const auto known = remember ? counts->counts.find(phrases[static_cast<std::size_t>(i)]) : counts->counts.end();
        if (remember && known != counts->counts.end()) {
            hits = known->second;
        } else {
            if (rc = documentCount(api, context, i, hits); rc != SQLITE_OK) {
                return rc;
            }
            if (remember) {
                counts->counts.emplace(phrases[static_cast<std::size_t>(i)], hits);
            }
        }
        made->idf.push_back(idf(rows, hits));
    }
    made->frequencies.resize(made->idf.size());
    data = made.get();
    rc = api->xSetAuxdata(context, made.release(), [](void* owned) { delete static_cast<QueryData*>(owned); });
    return rc;
}

void rankRow(const Fts5ExtensionApi* api, Fts5Context* context, sqlite3_context* result, int argumentCount,
          sqlite3_value** arguments) {
    QueryData* data = nullptr;
    int rc = queryData(api, context, argumentCount > 0 ? arguments[0] : nullptr, data);
    int instances = 0;
    if (rc == SQLITE_OK) {
        std::fill(data->frequencies.begin(), data->frequencies.end(), 0.0);
        rc = api->xInstCount(context, &instances);
    }
    for (int i = 0; rc == SQLITE_OK && i < instances; ++i) {
        int phrase = 0;
        int column = 0;
        int offset = 0;
        rc = api->xInst(context, i, &phrase, &column, &offset);
        if (rc == SQLITE_OK) {
            data->frequencies[static_cast<std::size_t>(phrase)] += 1.0;
        }
    }
    double length = 0.0;
    if (rc == SQLITE_OK) {
        int tokens = 0;
        rc = api->xColumnSize(context, -1, &tokens);
        length = static_cast<double>(tokens);
    }
    if (rc != SQLITE_OK) {
        sqlite3_result_error_code(result, rc);
        return;
    }
    sqlite3_result_double(result, BM25Function::rank(data->idf, data->frequencies, length, data->averageLength));
}

}  // namespace

std::expected<fts5_api*, SQLiteDatabase::Failure> fullTextEngine(SQLiteDatabase& database) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(database.handle(), "SELECT fts5(?1)", -1, &statement, nullptr);
    fts5_api* api = nullptr;
    if (rc == SQLITE_OK) {
        sqlite3_bind_pointer(statement, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
        rc = sqlite3_step(statement);
        rc = rc == SQLITE_ROW ? SQLITE_OK : rc;
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_OK || api == nullptr || api->iVersion < 2) {
        return std::unexpected(SQLiteDatabase::Failure{rc == SQLITE_OK ? SQLITE_ERROR : rc, "full-text engine missing"});
    }
    return api;
}

int tableFigures(const Fts5ExtensionApi* api, Fts5Context* context, long long& rows, double& averageLength) {
    sqlite3_int64 count = 0;
    sqlite3_int64 tokens = 0;
    int rc = api->xRowCount(context, &count);
    if (rc == SQLITE_OK) {
        rc = api->xColumnTotalSize(context, -1, &tokens);
    }
    rows = count;
    averageLength = static_cast<double>(tokens) / static_cast<double>(count);
    return rc;
}

std::expected<void, SQLiteDatabase::Failure> install(SQLiteDatabase& database) {
    std::expected<fts5_api*, SQLiteDatabase::Failure> api = fullTextEngine(database);
    if (!api) {
        return std::unexpected(api.error());
    }
    auto* counts = new PhraseCounts{database.handle(), 0, {}};
    // The engine owns the counts once the function is registered, and frees them with the
    // connection.
    const int rc = (*api)->xCreateFunction(*api, name, counts, rankRow,
                                           [](void* owned) { delete static_cast<PhraseCounts*>(owned); });
    if (rc != SQLITE_OK) {
        delete counts;
        return std::unexpected(SQLiteDatabase::Failure{rc, "cannot register the rank function"});
    }
    return {};
}

}  // namespace nolt::BM25Function
