// The index's own full-text rank function, "nolt_bm25(entries, expression)": the same value,
// bit for bit, as the engine's built-in bm25(entries) (k1 1.2, b 0.75, every column weighing 1,
// IDF log((N - n + 0.5) / (n + 0.5)), 1e-6 when not positive), but each phrase's document count
// n and each row's token count come from the connection's IndexMemory. The built-in function
// counts every phrase over the whole library at every statement execution, which is most of the
// cost of a lookup confined to one meeting's rows, and reads each row's size record on its own.
//
// `expression` must be the statement's own match expression as LibraryIndex::matchQuery makes
// it (quoted words joined by OR): its phrases key the remembered counts. One whose number of
// phrases differs from the engine's, or none, is counted afresh, as the built-in does.
//
// install() registers the function on one connection, with the memory behind it (IndexMemory
// installs it); used only by whoever holds that connection (the index's lock).
#pragma once

#include "core/index/SQLiteDatabase.h"

#include <cmath>
#include <expected>
#include <span>

namespace nolt {
class IndexMemory;
}

namespace nolt::BM25Function {

inline constexpr const char* name = "nolt_bm25";

// The engine's IDF of a phrase found in `hits` of `rows` rows, floored where it is in half of
// them or more.
inline double idf(long long rows, long long hits) {
    const double value = std::log((rows - hits + 0.5) / (hits + 0.5));
    return value <= 0.0 ? 1e-6 : value;
}

// The engine's bm25 value of a row of `length` tokens holding each phrase `frequencies[i]`
// times: term by term and in its order, so that the result is the same double.
inline double rank(std::span<const double> idf, std::span<const double> frequencies, double length,
                   double averageLength) {
    constexpr double k1 = 1.2;
    constexpr double b = 0.75;
    double score = 0.0;
    for (std::size_t i = 0; i < idf.size(); ++i) {
        score +=
            idf[i] * ((frequencies[i] * (k1 + 1.0)) / (frequencies[i] + k1 * (1 - b + b * length / averageLength)));
    }
    return -1.0 * score;
}

[[nodiscard]] std::expected<void, SQLiteDatabase::Failure> install(SQLiteDatabase& database, IndexMemory& memory);

}  // namespace nolt::BM25Function
