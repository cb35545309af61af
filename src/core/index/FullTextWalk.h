// Work that needs the full-text engine's own view of a match expression: its phrases' rows with
// how often each phrase is in them, their counts, and the table's figures. run() evaluates the
// expression and hands the engine's context of its first matching row to the work, through the
// auxiliary function "nolt_walk" that install() registers; from there each phrase can be walked
// over the whole table, exactly as the engine's bm25 walks it to count a phrase's rows.
//
// Used by whoever holds the connection (the index's lock); the work runs on the caller's thread
// before run() returns.
#pragma once

#include "core/index/IndexMemory.h"
#include "core/index/SQLiteDatabase.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <string_view>
#include <vector>

struct fts5_api;
struct Fts5ExtensionApi;
struct Fts5Context;

namespace nolt::FullTextWalk {

using Failure = SQLiteDatabase::Failure;
// Gives the engine's result code.
using Work = std::function<int(const Fts5ExtensionApi* api, Fts5Context* context)>;

// The connection's full-text engine, through which auxiliary functions are registered.
[[nodiscard]] std::expected<fts5_api*, Failure> engine(SQLiteDatabase& database);
[[nodiscard]] std::expected<void, Failure> install(SQLiteDatabase& database);

// Runs `work` once with the context of the first row matching `expression`. False (and the work
// not run) when no row matches.
[[nodiscard]] std::expected<bool, Failure> run(SQLiteDatabase& database, std::string_view expression, const Work& work);

// The phrases of a match expression made of quoted words: the text between each pair of
// quotation marks, in order; empty when a quotation mark is unpaired.
std::vector<std::string_view> phrasesOf(std::string_view expression);

// In a work: the number of the expression's phrases, as the engine parsed it.
int phraseCount(const Fts5ExtensionApi* api, Fts5Context* context);
// In a work: every row holding phrase `phrase`, in row order, with the phrase's instances in each.
int phraseRows(const Fts5ExtensionApi* api, Fts5Context* context, int phrase, IndexMemory::PhraseRows& rows);
// In a work: the number of rows holding phrase `phrase`.
int phraseDocuments(const Fts5ExtensionApi* api, Fts5Context* context, int phrase, std::int64_t& count);
// In a work: the meeting keys of the rows holding phrase `phrase`, appended in row order, each
// once per run of rows of one meeting.
int phraseKeys(const Fts5ExtensionApi* api, Fts5Context* context, int phrase, std::vector<std::int64_t>& keys);
// In a work (or a rank function's call): the table's row count and average row length.
int tableFigures(const Fts5ExtensionApi* api, Fts5Context* context, IndexMemory::TableFigures& figures);

}  // namespace nolt::FullTextWalk
