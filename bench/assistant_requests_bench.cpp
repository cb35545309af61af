// A change asked by an assistant, from its request file published in the library's
// "local/requests" (as nolt-mcp publishes it) to its result file on disk, through the app's
// request service with its real folder watch, its worker hops and the store's checked write,
// with its p50 and p95 in milliseconds; alternating with it, the applier's own work on the same
// meeting (the change worked out and the meeting committed through the store), its p95 beside.
// The target: a p95 within the applier's plus 20 ms.
//
// The library (one meeting) lives in a temporary folder removed at exit.

#include "support/MeetingFileWriter.h"
#include "support/app/StoreServices.h"
#include "app/assistant/AssistantRequestService.h"
#include "core/assistant/AssistantAccess.h"
#include "core/assistant/AssistantRequestApplier.h"
#include "core/assistant/AssistantRequestQueue.h"
#include "support/Summary.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace nolt;
using SteadyClock = std::chrono::steady_clock;

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

double millisecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

void BM_RequestFileToResult(benchmark::State& state) {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / fmt::format("nolt-bench-requests-{}", ::getpid());
    const std::filesystem::path root = scratch / "library";
    {
        test::StoreServices services(scratch / "Trash", test::StoreServices::Files::plain);
        Meeting planning{services.loop.clock().now()};
        planning.title = "Planning";
        test::MeetingFileWriter(root).write(planning);
        std::unique_ptr<MeetingStore> store = services.open(root);
        if (!store || !AssistantAccess::setAllowsChanges(true, root, services.loop.clock().now(), services.files)) {
            state.SkipWithError("the library did not open");
            return;
        }
        AssistantRequestService requests(AssistantRequestService::Services{.loop = services.loop,
                                                                           .workers = services.workers,
                                                                           .store = *store,
                                                                           .files = services.files,
                                                                           .log = services.log});
        requests.start();
        services.loop.runUntil([&] { return !requests.busy(); }, 10);
        const AssistantRequestQueue queue(root, services.files);
        std::vector<double> answered;
        std::vector<double> applier;
        int n = 0;
        for (auto _ : state) {
            const Timestamp now = services.loop.clock().now();
            const AssistantRequest request =
                AssistantRequest::setTitle(fmt::format("Planning {}", ++n), planning.id, "Claude", UUID::random(), now);
            SteadyClock::time_point start = SteadyClock::now();
            if (!queue.enqueue(request)) {
                state.SkipWithError("the request could not be filed");
                break;
            }
            const bool done = services.loop.runUntil([&] { return queue.result(request.id).has_value(); }, 10);
            answered.push_back(millisecondsSince(start));
            if (!done) {
                state.SkipWithError("no result was written");
                break;
            }
            services.loop.runUntil([&] { return !requests.busy(); }, 10);

            // The applier's own work on the same meeting, once more under another title.
            const AssistantRequest direct =
                AssistantRequest::setTitle(fmt::format("Direct {}", n), planning.id, "Claude", UUID::random(), now);
            start = SteadyClock::now();
            Meeting meeting = *store->meeting(planning.id);
            const bool applied = AssistantRequestApplier::apply(direct, meeting, now, true).has_value() &&
                                 store->commit(std::move(meeting)).has_value();
            applier.push_back(millisecondsSince(start));
            if (!applied) {
                state.SkipWithError("the applier did not apply");
                break;
            }
        }
        const std::string measure = "Assistant change: request file to result p95 vs the applier's own";
        const std::string target = "at most the applier's + 20 ms";
        if (!answered.empty() && answered.size() == applier.size()) {
            state.counters["p50_ms"] = percentile(answered, 0.5);
            state.counters["p95_ms"] = percentile(answered, 0.95);
            state.counters["applier_p95_ms"] = percentile(applier, 0.95);
            const double over = percentile(answered, 0.95) - percentile(applier, 0.95);
            state.counters["p95_over_applier_ms"] = over;
            bench::summaryRow(measure, bench::figure(percentile(answered, 0.95), "ms"),
                              bench::figure(percentile(applier, 0.95), "ms"), "+" + bench::figure(over, "ms"), target,
                              over <= 20);
        } else {
            bench::summaryRow(measure, "failed", "", "", target, false);
        }
    }
    std::filesystem::remove_all(scratch);
}

}  // namespace

BENCHMARK(BM_RequestFileToResult)->Unit(benchmark::kMillisecond)->Iterations(200);

BENCHMARK_MAIN();
