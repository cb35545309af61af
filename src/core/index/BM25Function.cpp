#include "core/index/BM25Function.h"

#include "core/index/FullTextWalk.h"
#include "core/index/IndexMemory.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

namespace nolt::BM25Function {

namespace {

// What one statement execution computes once: the IDF of each phrase and the average length.
struct QueryData {
    IndexMemory* memory = nullptr;  // the memory as of the statement's start
    double averageLength = 0;
    std::vector<double> idf;
    std::vector<double> frequencies;
};

int queryData(const Fts5ExtensionApi* api, Fts5Context* context, sqlite3_value* expression, QueryData*& data) {
    data = static_cast<QueryData*>(api->xGetAuxdata(context, 0));
    if (data != nullptr) {
        return SQLITE_OK;
    }
    auto made = std::make_unique<QueryData>();
    IndexMemory::TableFigures figures;
    int rc = FullTextWalk::tableFigures(api, context, figures);
    if (rc != SQLITE_OK) {
        return rc;
    }
    made->averageLength = figures.averageLength;
    IndexMemory::Result<IndexMemory*> memory = static_cast<IndexMemory*>(api->xUserData(context))->current();
    if (!memory) {
        return memory.error().primaryCode();
    }
    made->memory = *memory;

    const int phraseCount = FullTextWalk::phraseCount(api, context);
    const char* text = expression != nullptr ? reinterpret_cast<const char*>(sqlite3_value_text(expression)) : nullptr;
    const std::vector<std::string_view> phrases =
        text != nullptr ? FullTextWalk::phrasesOf(text) : std::vector<std::string_view>();
    const bool remember = phrases.size() == static_cast<std::size_t>(phraseCount);
    for (int i = 0; i < phraseCount; ++i) {
        const std::optional<std::int64_t> known =
            remember ? (*memory)->documents(phrases[static_cast<std::size_t>(i)]) : std::nullopt;
        std::int64_t hits = known.value_or(0);
        if (!known) {
            if (rc = FullTextWalk::phraseDocuments(api, context, i, hits); rc != SQLITE_OK) {
                return rc;
            }
            if (remember) {
                (*memory)->keepDocuments(phrases[static_cast<std::size_t>(i)], hits);
            }
        }
        made->idf.push_back(idf(figures.rows, hits));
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
        // The row's size record, as the engine's own column size gives it; a row without one is
        // what the engine reports as damage.
        IndexMemory::Result<std::optional<std::uint32_t>> tokens = data->memory->length(api->xRowid(context));
        if (!tokens) {
            rc = tokens.error().primaryCode();
        } else if (!*tokens) {
            rc = SQLITE_CORRUPT_VTAB;
        } else {
            length = static_cast<double>(**tokens);
        }
    }
    if (rc != SQLITE_OK) {
        sqlite3_result_error_code(result, rc);
        return;
    }
    sqlite3_result_double(result, BM25Function::rank(data->idf, data->frequencies, length, data->averageLength));
}

}  // namespace

[[nodiscard]] std::expected<void, SQLiteDatabase::Failure> install(SQLiteDatabase& database, IndexMemory& memory) {
    std::expected<fts5_api*, SQLiteDatabase::Failure> engine = FullTextWalk::engine(database);
    if (!engine) {
        return std::unexpected(engine.error());
    }
    // Not owned: the memory's owner destroys it once the connection runs no more statements.
    const int rc = (*engine)->xCreateFunction(*engine, name, &memory, rankRow, nullptr);
    if (rc != SQLITE_OK) {
        return std::unexpected(SQLiteDatabase::Failure{rc, "cannot register the rank function"});
    }
    return {};
}

}  // namespace nolt::BM25Function
