// The Settings window's draft over a real store on the plain file system. The target: a full
// draft's save (20 note templates at their length limits, 100 vocabulary terms) costs at most
// 1.2× the store's write of the same settings alone, median against median, the two timed as a
// pair in random interleaved order (BM_SettingsSaveFullDraftAgainstStoreWrite); showing the
// window (the draft's load) plus one copy-back of settings another screen saved stays under 1 ms
// at the 95th percentile (BM_SettingsLoadAndCopyBack's counter "p95_us").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/settings/SettingsDraft.h"
#include "app/store/MeetingStore.h"
#include "support/ScratchFolder.h"
#include "support/Summary.h"
#include "support/app/StoreServices.h"

namespace nolt {
namespace {

std::string repeated(std::size_t length, char letter) { return std::string(length, letter); }

// Settings at the limits the save checks.
AppSettings fullSettings() {
    AppSettings settings;
    for (std::size_t at = 0; at < NoteTemplate::maximumCount; ++at) {
        settings.synced.noteTemplates.push_back(NoteTemplate(
            UUID::random(), MeetingTemplate::general,
            repeated(NoteTemplate::maximumTitleLength - 3, 'T') + std::to_string(100 + at),
            repeated(NoteTemplate::maximumOutlineLength, 'o'), repeated(NoteTemplate::maximumGuidanceLength, 'g')));
    }
    for (int at = 0; at < 100; ++at) settings.synced.vocabulary.push_back("Term number " + std::to_string(at));
    return settings;
}

struct Library {
    bench::ScratchFolder trash{"nolt-settings-bench-trash"};
    bench::ScratchFolder root{"nolt-settings-bench"};
    test::StoreServices services{trash.path(), test::StoreServices::Files::plain};
    std::unique_ptr<MeetingStore> store;

    Library() {
        store = services.open(root.path());
        if (!store) std::abort();
        store->setSettings(fullSettings());
    }
};

// A change each round, so that every save has something to write.
void flip(AppSettings& settings) {
    settings.synced.includeMeetingMaterialsInAI = !settings.synced.includeMeetingMaterialsInAI;
}

// The full draft's save against the store's write alone, as a pair in random interleaved order.
// Each side has a store of its own, so that neither side's write reaches the other's draft.
void BM_SettingsSaveFullDraftAgainstStoreWrite(benchmark::State& state) {
    Library draftLibrary;
    SettingsDraft draft(*draftLibrary.store);
    Library storeLibrary;
    AppSettings settings = storeLibrary.store->settings().get();
    auto draftSaved = [&] {
        draft.edit(flip);
        draft.save();
        return draft.saved().get();
    };
    auto storeWritten = [&] {
        flip(settings);
        storeLibrary.store->setSettings(settings);
        return true;
    };
    for (auto _ : state) {
        bench::reportPair(state, "Settings window's full draft saved vs the store's write of it alone",
                          bench::timePair(100, draftSaved, storeWritten), 1.2);
    }
}

// Each round is timed alone; the counter "p95_us" is the 95th percentile of the rounds.
void BM_SettingsLoadAndCopyBack(benchmark::State& state) {
    Library library;
    SettingsDraft draft(*library.store);
    // Another screen's save publishes without this benchmark timing the disk.
    library.store->holdSaves();
    AppSettings published = library.store->settings().get();
    std::vector<double> rounds;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        draft.load();
        published.device.writing.model = published.device.writing.model == "a" ? "b" : "a";
        library.store->setSettings(published);
        benchmark::DoNotOptimize(draft.draft().get().device.writing.model);
        rounds.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count());
    }
    library.store->resumeSaves();
    bench::keep(state, "load and copy-back", rounds);
    bench::keptBound("Settings window shown plus a copy-back of another screen's save, p95", "load and copy-back", 0.95,
                     1000, "µs");
    std::ranges::sort(rounds);
    state.counters["p95_us"] = rounds[std::min(rounds.size() - 1, rounds.size() * 95 / 100)];
}

BENCHMARK(BM_SettingsSaveFullDraftAgainstStoreWrite)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SettingsLoadAndCopyBack)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace nolt
