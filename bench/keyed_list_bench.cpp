// A list view's rows replaced by a new list (KeyedList::assign: the diff and its steps) at the
// size of a large library, for the edits a library sees: nothing, one row's contents, one row
// moving to the top (a meeting just edited, sorted by date) or to the bottom, a handful of rows
// in and out, the worst case of moves, a reversed list, and a search's next answer: the rows in
// a new order, every other one with a new excerpt.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "app/base/KeyedList.h"
#include "core/base/UUID.h"

namespace nolt {
namespace {

struct Row {
    UUID id;
    std::string title;
    double date = 0;
    bool operator==(const Row&) const = default;
};

std::vector<Row> library(std::size_t count) {
    std::vector<Row> rows;
    for (std::size_t i = 0; i < count; ++i) {
        rows.push_back({UUID::derived(std::to_string(i)), "Weekly sync " + std::to_string(i), static_cast<double>(i)});
    }
    return rows;
}

enum Edit { none, contents, toTop, toBottom, inAndOut, reversed, reRanked };

std::vector<Row> edited(std::vector<Row> rows, Edit edit) {
    std::mt19937 random(7);
    switch (edit) {
        case none: break;
        case contents: rows[rows.size() / 2].title += " (edited)"; break;
        case toTop: std::rotate(rows.begin(), rows.end() - 1, rows.end()); break;
        case toBottom: std::rotate(rows.begin(), rows.begin() + 1, rows.end()); break;
        case inAndOut:
            for (int i = 0; i < 10; ++i) {
                rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(random() % rows.size()));
                rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(random() % rows.size()),
                            Row{UUID::derived("new " + std::to_string(i)), "Imported", 0});
            }
            break;
        case reversed: std::reverse(rows.begin(), rows.end()); break;
        case reRanked:
            std::shuffle(rows.begin(), rows.end(), random);
            for (std::size_t i = 0; i < rows.size(); i += 2) rows[i].title += " (matched again)";
            break;
    }
    return rows;
}

constexpr std::size_t kLibraryRows = 5000;

void BM_KeyedListAssign(benchmark::State& state, Edit edit) {
    std::vector<Row> before = library(kLibraryRows);
    std::vector<Row> after = edited(before, edit);
    for (auto _ : state) {
        state.PauseTiming();
        KeyedList<Row> list(before);
        std::vector<Row> next = after;
        state.ResumeTiming();
        list.assign(std::move(next));
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK_CAPTURE(BM_KeyedListAssign, nothing, none)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeyedListAssign, oneRowsContents, contents)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeyedListAssign, oneRowToTheTop, toTop)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeyedListAssign, oneRowToTheBottom, toBottom)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeyedListAssign, tenRowsInTenOut, inAndOut)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeyedListAssign, reversed, reversed)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeyedListAssign, reRanked, reRanked)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nolt
