// The assistant tools through the MCP server's line handling on a generated library of 1,000
// meetings (60 passages and 10 statements each, a vocabulary of common words and a long tail): the latency of a
// "tools/call" of search_meetings and of get_meeting (the meeting's Markdown with its transcript), each reported with
// its p50 and p95 in milliseconds. The index is opened and synchronised once before the measurement, as it is after
// nolt-mcp's first call.
//
// The library is generated once into the temporary folder and removed at exit.

#include "support/NoteLineVerifier.h"
#include "core/assistant/AssistantTools.h"
#include "core/assistant/MCPServer.h"
#include "core/files/PosixFileSystem.h"
#include "core/json/JSONWriter.h"
#include "core/model/Meeting.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace nolt;
using Clock = std::chrono::steady_clock;

constexpr int kMeetings = 1000;
constexpr int kPassages = 60;
constexpr int kStatements = 10;

// Twenty common words and a long tail of rarer ones, drawn with falling frequencies, so that a
// query matches some passages of many meetings, as in a real library.
const std::vector<std::string> kCommon{"project", "update", "budget",  "review", "launch",  "customer", "team",
                                       "design",  "plan",   "release", "hiring", "roadmap", "quarter",  "metrics",
                                       "pricing", "beta",   "support", "churn",  "partner", "contract"};
const std::vector<std::string>& words() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> all = kCommon;
        for (int i = 0; i < 2000; ++i) {
            all.push_back(fmt::format("w{}x", i));
        }
        return all;
    }();
    return list;
}

struct Library {
    std::filesystem::path root;
    std::vector<UUID> ids;

    Library() : root(std::filesystem::temp_directory_path() / fmt::format("nolt-assistant-bench-{}", getpid())) {
        std::mt19937_64 random(42);
        // Half of the words from the common twenty, the rest from the tail.
        const auto word = [&] {
            return random() % 2 == 0 ? kCommon[random() % kCommon.size()] : words()[random() % words().size()];
        };
        for (int m = 0; m < kMeetings; ++m) {
            Meeting meeting(Timestamp(700'000'000.0 + m * 86400.0));
            meeting.title = fmt::format("Meeting {} about {} and {}", m, word(), word());
            AudioArtifact recording;
            recording.relativePath = "audio/mic.m4a";
            meeting.audio.push_back(recording);
            for (int p = 0; p < kPassages; ++p) {
                TranscriptSegment segment;
                segment.audioArtifactID = recording.id;
                segment.startSeconds = p * 10.0;
                segment.endSeconds = p * 10.0 + 8;
                segment.text =
                    fmt::format("We talked about the {} {} with the {} and the {}.", word(), word(), word(), word());
                meeting.transcriptSegments.push_back(segment);
            }
            for (int s = 0; s < kStatements; ++s) {
                meeting.enhancedNotes += fmt::format("- {} the {} for the {}\n", word(), word(), word());
            }
            JSONWriter writer;
            meeting.toJSON(writer);
            const std::filesystem::path folder = root / "meetings" / meeting.id.text();
            std::filesystem::create_directories(folder);
            std::ofstream(folder / "meeting.json") << *std::move(writer).finish();
            ids.push_back(meeting.id);
        }
    }
    ~Library() { std::filesystem::remove_all(root); }
};

Library& library() {
    static Library shared;
    return shared;
}

void measure(benchmark::State& state, const std::function<std::string(std::size_t)>& line) {
    PosixFileSystem files;
    AssistantTools tools(LibraryReader(library().root, 3, 0.02, files), 1.0, TimeZone::utc(), nullptr,
                         std::make_shared<bench::NoteLineVerifier>());
    MCPServer server(tools, "1.1.0", [](std::string_view) {});
    // Opens and synchronises the index, as nolt-mcp's first call does.
    benchmark::DoNotOptimize(server.handle(std::string_view(line(0))));
    std::vector<double> milliseconds;
    std::size_t round = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::optional<std::string> answer = server.handle(std::string_view(line(++round)));
        milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!answer || answer->find("\"isError\":false") == std::string::npos) {
            state.SkipWithError("the tool call failed");
            break;
        }
        benchmark::DoNotOptimize(answer);
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    if (!milliseconds.empty()) {
        state.counters["p50_ms"] = milliseconds[milliseconds.size() / 2];
        state.counters["p95_ms"] = milliseconds[std::min(milliseconds.size() - 1, milliseconds.size() * 95 / 100)];
    }
}

void BM_SearchMeetings(benchmark::State& state) {
    measure(state, [](std::size_t round) {
        const std::string query = kCommon[round % kCommon.size()] + " " + words()[(round * 7 + 3) % words().size()];
        return fmt::format(R"({{"jsonrpc":"2.0","id":{},"method":"tools/call","params":{{"name":"search_meetings",)"
                           R"("arguments":{{"query":"{}","limit":10}}}}}})",
                           round, query);
    });
}

void BM_GetMeetingMarkdown(benchmark::State& state) {
    measure(state, [](std::size_t round) {
        return fmt::format(R"({{"jsonrpc":"2.0","id":{},"method":"tools/call","params":{{"name":"get_meeting",)"
                           R"("arguments":{{"id":"{}","include_transcript":true}}}}}})",
                           round, library().ids[(round * 37) % library().ids.size()].text());
    });
}

BENCHMARK(BM_SearchMeetings)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_GetMeetingMarkdown)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
