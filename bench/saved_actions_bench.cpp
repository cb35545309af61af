// The saved actions store with a file near its 256,000-byte limit (30 actions whose texts are
// long clusters of combining marks): one load of the file and one save of a changed action,
// against the floor of the same work, the file read and parsed by simdjson and its bytes
// replaced atomically. Each iteration is timed; the p50 and p95 of both are reported with the
// ratio of the p95s (the target: at most 2).
//
// The library is made in a fresh temporary folder for each run.

#include "app/ask/SavedActionsStore.h"
#include "core/files/PosixFileSystem.h"
#include "support/Summary.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <simdjson.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace nolt;
using bench::milliseconds;
using bench::percentile;
using bench::SteadyClock;

// `graphemes` clusters of a letter and `marks` combining acute accents each.
std::string clusters(std::size_t graphemes, std::size_t marks) {
    std::string cluster = "e";
    for (std::size_t m = 0; m < marks; ++m) cluster += "\xCC\x81";
    std::string text;
    for (std::size_t g = 0; g < graphemes; ++g) text += cluster;
    return text;
}

std::vector<SavedAction> actionsWith(std::size_t marks) {
    std::vector<SavedAction> list;
    for (std::size_t index = 0; index < SavedActionsStore::mostActions; ++index) {
        SavedAction action;
        action.id = UUID::random();
        action.name = fmt::format("Action {:02}", index);
        action.instructions = clusters(SavedAction::mostInstructionCharacters, marks);
        action.context = SavedAction::Context::search;
        action.searchText = clusters(SavedAction::mostSearchCharacters, marks);
        list.push_back(std::move(action));
    }
    return list;
}

// The largest list under the limit: as many marks per cluster as still fit, one more on as many
// actions as then still fit, and the last name made longer with what is left.
std::vector<SavedAction> nearLimit() {
    const auto fits = [](const std::vector<SavedAction>& list) {
        return SavedActionsStore::encoded(list).size() <= SavedActionsStore::mostFileBytes;
    };
    std::size_t marks = 1;
    while (fits(actionsWith(marks + 1))) ++marks;
    std::vector<SavedAction> list = actionsWith(marks);
    for (SavedAction& action : list) {
        SavedAction before = action;
        action.instructions = clusters(SavedAction::mostInstructionCharacters, marks + 1);
        action.searchText = clusters(SavedAction::mostSearchCharacters, marks + 1);
        if (!fits(list)) {
            action = std::move(before);
            break;
        }
    }
    for (int extra = 0; extra < 60; ++extra) {
        list.back().name += 'x';
        if (!fits(list)) {
            list.back().name.pop_back();
            break;
        }
    }
    return list;
}

void BM_SavedActionsLoadAndSave(benchmark::State& state) {
    PosixFileSystem files;
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / fmt::format("nolt-bench-saved-actions-{}", ::getpid());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "local");
    const std::vector<SavedAction> list = nearLimit();
    const std::string bytes = SavedActionsStore::encoded(list);
    if (!files.replaceAtomically(root / "local" / "saved-actions.json", bytes)) {
        state.SkipWithError("cannot write the actions file");
        return;
    }
    const std::filesystem::path floorFile = root / "floor.json";
    simdjson::dom::parser parser;
    std::vector<double> store;
    std::vector<double> floor;
    bool flip = false;
    for (auto _ : state) {
        // The store: its load, then one changed action saved (same length, so the size holds).
        SteadyClock::time_point start = SteadyClock::now();
        SavedActionsStore loaded(files, root);
        SavedAction changed = loaded.actions.get().back();
        changed.name.back() = (flip = !flip) ? 'y' : 'x';
        const bool saved = loaded.save(changed);
        store.push_back(milliseconds(start));
        if (!saved || loaded.actions.get().size() != list.size()) {
            state.SkipWithError(loaded.error.get().value_or("the store refused the save").c_str());
            break;
        }

        // The floor: the same bytes read, parsed and replaced atomically.
        start = SteadyClock::now();
        auto read = files.readFile(root / "local" / "saved-actions.json", SavedActionsStore::mostFileBytes);
        simdjson::dom::element parsed;
        const bool ok = read && parser.parse(*read).get(parsed) == simdjson::SUCCESS &&
                        files.replaceAtomically(floorFile, *read).has_value();
        floor.push_back(milliseconds(start));
        benchmark::DoNotOptimize(parsed);
        if (!ok) {
            state.SkipWithError("the floor's read, parse or write failed");
            break;
        }
    }
    std::filesystem::remove_all(root);
    const char* measure = "Saved actions near the size limit, load + save vs simdjson parse + atomic replace, p95";
    if (store.empty() || floor.size() != store.size() || state.error_occurred()) {
        bench::summaryRow(measure, "failed", "", "", "", false);
        return;
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.counters["store_p50_ms"] = percentile(store, 0.50);
    state.counters["store_p95_ms"] = percentile(store, 0.95);
    state.counters["floor_p50_ms"] = percentile(floor, 0.50);
    state.counters["floor_p95_ms"] = percentile(floor, 0.95);
    state.counters["p95_ratio"] = percentile(store, 0.95) / percentile(floor, 0.95);
    bench::reportPair(state, measure, bench::PairRuns{.nolt = {store}, .reference = {floor}}, 2,
                      bench::PairRatio::p95s);
}

}  // namespace

BENCHMARK(BM_SavedActionsLoadAndSave)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();
