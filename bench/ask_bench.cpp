// The library ask engine on a generated library of 1,000 meetings (40 passages and 12
// statements each): the instant answer and the source gathering of a written answer, for a
// two-word and a five-word question, with their p50 and p95, both repeated on an unchanged file
// and each time right after another connection changed one meeting. Every query first brings
// the index in step with the meeting files, as the ask window's searches do. The index work of
// an instant answer (two statement lists of 400, 80 passage lookups and the mention search)
// runs side by side with the defining SQL on the same file. The ask window's model publishes
// an instant answer from the last keystroke (its typing delay passed on virtual time) alongside
// the engine's own instant answer, both after the same invalidation, in random interleaved
// order; the target is the published answer's median within 1.15 times the engine's. The
// library index's synchronisation with nothing to do is measured on its own (no target).
//
// The library is generated into /tmp/nolt-bench-ask (NOLT_ASK_BENCH_DIR overrides it) and kept
// there with its index for the next run; a folder made by another version of the generator is
// made again.

#include "support/LiteralIndexQueries.h"
#include "support/Summary.h"
#include "support/Timing.h"
#include "support/app/FakeAnswerPlayback.h"
#include "support/app/StoreServices.h"
#include "app/ask/LibraryAskModel.h"
#include "core/ask/AskQuery.h"
#include "core/ask/LibraryAsk.h"
#include "core/ask/StatementVerifier.h"
#include "core/files/PosixFileSystem.h"
#include "core/json/JSONWriter.h"
#include "core/storage/StorageDefaults.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

using namespace nolt;
using bench::SteadyClock;

constexpr int kMeetings = 1000;
constexpr int kPassages = 40;
constexpr int kStatementsPerSection = 4;

const std::vector<std::string_view> kWords{
    "pricing", "launch", "budget",  "timeline", "hiring",  "customer", "design",  "roadmap", "release",  "metrics",
    "quarter", "review", "partner", "contract", "support", "feedback", "mobile",  "backend", "security", "travel",
    "office",  "vendor", "trial",   "churn",    "revenue", "forecast", "onboard", "survey",  "legal",    "invoice"};

class Sequence {
public:
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }
    std::string sentence(int words) {
        std::string text;
        for (int index = 0; index < words; ++index) {
            if (index > 0) {
                text += ' ';
            }
            text += kWords[below(kWords.size())];
        }
        text += '.';
        return text;
    }

private:
    std::mt19937_64 engine_{0x5DEECE66DULL};
};

void text(JSONWriter& writer, std::string_view key, std::string_view value) {
    writer.key(key);
    writer.string(value);
}

std::string meetingDocument(Sequence& random, int index) {
    const std::string recording = UUID::random().text();
    std::string notes = "## Decisions\n";
    for (int s = 0; s < kStatementsPerSection; ++s) {
        notes += fmt::format("- {}\n", random.sentence(8));
    }
    notes += "\n## Action items\n";
    for (int s = 0; s < kStatementsPerSection; ++s) {
        notes += fmt::format("- {}\n", random.sentence(8));
    }
    notes += "\n## Notes\n";
    for (int s = 0; s < kStatementsPerSection; ++s) {
        notes += fmt::format("- {}\n", random.sentence(10));
    }
    JSONWriter writer;
    writer.beginObject();
    text(writer, "id", UUID::random().text());
    text(writer, "title", fmt::format("Meeting {}", index));
    writer.key("createdAt");
    writer.number(780'000'000.0 + index * 3600.0);
    text(writer, "template", index % 3 == 0 ? "projectSync" : "general");
    text(writer, "enhancedNotes", notes);
    text(writer, "roughNotes", random.sentence(20));
    writer.key("transcriptSegments");
    writer.beginArray();
    for (int p = 0; p < kPassages; ++p) {
        writer.beginObject();
        text(writer, "id", UUID::random().text());
        text(writer, "audioArtifactID", recording);
        text(writer, "source", "microphone");
        writer.key("startSeconds");
        writer.number(p * 10.0);
        writer.key("endSeconds");
        writer.number(p * 10.0 + 9);
        text(writer, "text", random.sentence(25));
        writer.endObject();
    }
    writer.endArray();
    writer.key("audio");
    writer.beginArray();
    writer.beginObject();
    text(writer, "id", recording);
    text(writer, "relativePath", "audio/microphone-001.m4a");
    writer.endObject();
    writer.endArray();
    writer.endObject();
    return std::move(writer).finish().value_or("{}");
}

// Names the generator's output: a kept library of another version is made again.
constexpr const char* kFixtureVersion = "ask-bench-1";

std::filesystem::path libraryFolder() {
    const char* configured = std::getenv("NOLT_ASK_BENCH_DIR");
    return configured != nullptr ? std::filesystem::path(configured) : std::filesystem::path("/tmp/nolt-bench-ask");
}

struct Library {
    // What the readers read through; before the engine, which holds them.
    PosixFileSystem files;
    std::filesystem::path root = libraryFolder();
    std::shared_ptr<LibraryAsk> engine;

    Library() {
        const std::filesystem::path stamp = root / "fixture-version";
        std::string version;
        std::ifstream(stamp) >> version;
        if (version != kFixtureVersion) {
            std::filesystem::remove_all(root);
            Sequence random;
            for (int index = 0; index < kMeetings; ++index) {
                const std::string document = meetingDocument(random, index);
                const std::string id = document.substr(7, 36);
                std::filesystem::create_directories(root / "meetings" / id);
                std::ofstream(root / "meetings" / id / "meeting.json") << document;
            }
            std::ofstream(stamp) << kFixtureVersion;
        }
        auto handle = std::make_shared<LibraryIndexHandle>(LibraryReader(root, 3, 0.02, files), 1.0, nullptr,
                                                           std::make_shared<StatementVerifier>());
        engine = std::make_shared<LibraryAsk>(LibraryReader(root, StorageDefaults::LibraryReader::retries,
                                                            StorageDefaults::LibraryReader::retryDelay, files),
                                              std::move(handle));
        // The first query opens the index and fills it when it is new; it is not measured.
        (void)engine->instant("pricing", {}, LibraryAsk::InstantLimits());
    }
};

Library& library() {
    static Library shared;
    return shared;
}

const char* question(std::int64_t words) {
    return words == 2 ? "pricing launch" : "what did we decide about pricing launch budget hiring timeline";
}

void percentiles(benchmark::State& state, const std::vector<double>& milliseconds) {
    state.counters["p50_ms"] = bench::percentile(milliseconds, 0.50);
    state.counters["p95_ms"] = bench::percentile(milliseconds, 0.95);
}

// Another program's index on the same file. Before each run that measures the first query after
// a library change, it rewrites one meeting (its file touched), so that the engine's index finds
// its page cache and everything it remembered of the file out of date; the engine's own
// synchronisation then finds nothing left to write.
class Peer {
public:
    Peer() {
        auto opened = LibraryIndex::open(LibraryReader(library().root, 0, 0, library().files), std::nullopt, false,
                                         std::make_shared<StatementVerifier>());
        if (!opened) std::abort();
        index_ = std::move(*opened);
        for (const auto& item : std::filesystem::directory_iterator(library().root / "meetings")) {
            file_ = item.path() / "meeting.json";
            break;
        }
    }
    bool change() {
        const std::filesystem::file_time_type now = std::filesystem::file_time_type::clock::now();
        std::filesystem::last_write_time(file_, now + std::chrono::seconds(++round_));
        const auto report = index_->sync();
        return report && report->updated == 1;
    }

private:
    std::unique_ptr<LibraryIndex> index_;
    std::filesystem::path file_;
    int round_ = 0;
};

// Runs `query` once per iteration (after a peer's change when `afterWrite`), each time first
// invalidating the engine's index as the ask window does before it asks.
template <class Query>
void measure(benchmark::State& state, bool afterWrite, Query&& query) {
    LibraryAsk& engine = *library().engine;
    std::optional<Peer> peer;
    if (afterWrite) peer.emplace();
    if (!peer) {
        // Unmeasured: the first run after the fixture is opened reads the file from disk.
        engine.invalidate();
        benchmark::DoNotOptimize(query(engine));
    }
    std::vector<double> times;
    for (auto _ : state) {
        if (peer) {
            state.PauseTiming();
            if (!peer->change()) {
                state.SkipWithError("the peer could not change a meeting");
                return;
            }
            state.ResumeTiming();
        }
        const SteadyClock::time_point start = SteadyClock::now();
        engine.invalidate();
        benchmark::DoNotOptimize(query(engine));
        times.push_back(bench::milliseconds(start));
    }
    percentiles(state, times);
}

void BM_InstantAnswer(benchmark::State& state) {
    state.SetLabel(state.range(1) == 1 ? "after a write" : "");
    measure(state, state.range(1) == 1, [&](LibraryAsk& engine) {
        return engine.instant(question(state.range(0)), {}, LibraryAsk::InstantLimits());
    });
}

void BM_SourceGathering(benchmark::State& state) {
    state.SetLabel(state.range(1) == 1 ? "after a write" : "");
    measure(state, state.range(1) == 1, [&](LibraryAsk& engine) {
        return engine.sources(question(state.range(0)), {}, true, LibraryAsk::RetrievalLimits{10, 4});
    });
}

// The index calls an instant answer makes (two statement lists of 400, a passage lookup for 40
// statements of each, the mention search of 24 meetings with 8 hits), through the index or
// (literal) through the defining SQL on a connection of its own to the same file.
void BM_InstantIndexWork(benchmark::State& state) {
    library();
    const std::filesystem::path file = library().root / "local" / "index.sqlite";
    auto index = LibraryIndex::open(LibraryReader(library().root, 0, 0, library().files), file, false);
    auto database = SQLiteDatabase::open(file);
    if (!index || !database) {
        state.SkipWithError("cannot open the index");
        return;
    }
    const bool literalSQL = state.range(1) == 1;
    const std::string topic = AskQuery(question(state.range(0))).topic;
    measure(state, state.range(2) == 1, [&](LibraryAsk&) {
        for (const IndexedClaim::Kind kind : {IndexedClaim::Kind::decision, IndexedClaim::Kind::action}) {
            const LibraryIndex::ClaimOptions options{kind,
                                                     topic,
                                                     std::nullopt,
                                                     std::nullopt,
                                                     {IndexedClaim::State::confirmed, IndexedClaim::State::unverified},
                                                     {},
                                                     400};
            const std::vector<LibraryIndex::Claim> claims =
                literalSQL ? literal::claims(*database, options)
                           : (*index)->claims(options).value_or(std::vector<LibraryIndex::Claim>());
            for (std::size_t i = 0; i < std::min<std::size_t>(40, claims.size()); ++i) {
                if (literalSQL) {
                    benchmark::DoNotOptimize(literal::suggestedPassage(*database, claims[i].meetingID, claims[i].text));
                } else {
                    benchmark::DoNotOptimize((*index)->suggestedPassage(claims[i].meetingID, claims[i].text));
                }
            }
        }
        LibraryIndex::SearchOptions options;
        options.limit = 24;
        options.hitsPerMeeting = 8;
        options.includeAttachmentText = true;
        if (literalSQL) {
            benchmark::DoNotOptimize(literal::search(*database, topic, options));
        } else {
            benchmark::DoNotOptimize((*index)->search(topic, options));
        }
        return 0;
    });
    state.SetLabel(fmt::format("{}{}", literalSQL ? "literal" : "index", state.range(2) == 1 ? " after a write" : ""));
}

// The benchmark measures instant answers only: nothing is ever written.
struct NoWriter final : LibraryAnswerWriter {
    Task<std::expected<LibraryAskAnswer, std::string>> write(LibraryAskPrompt::Built, ModelChoice) override {
        co_return std::unexpected(std::string("No writer here."));
    }
};

// The last keystroke in the ask window to its published instant answer, the typing delay passed
// at once on virtual time, and, alternating with it, the engine's instant answer called
// directly; both bring the index in step first. The window's store is an empty library's: the
// model asks the shared engine over the generated one.
void BM_PublishedInstantAnswer(benchmark::State& state) {
    Library& shared = library();
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / fmt::format("nolt-bench-ask-store-{}", ::getpid());
    std::filesystem::create_directories(empty);
    {
        test::StoreServices services(empty / "Trash", test::StoreServices::Files::plain);
        std::unique_ptr<MeetingStore> store = services.open(empty / "library");
        if (!store) {
            state.SkipWithError("the window's store did not load");
            return;
        }
        Published<std::optional<PassageFocus>> focus;
        FakeAnswerPlayback audio;
        NoWriter writer;
        LibraryAskModel model(LibraryAskModel::Services{.loop = services.loop,
                                                        .workers = services.workers,
                                                        .store = *store,
                                                        .files = services.files,
                                                        .passageFocus = focus,
                                                        .writer = writer,
                                                        .audio = audio,
                                                        .engine = shared.engine});
        const std::string asked = question(state.range(0));
        bool spaced = false;
        auto publishedAnswer = [&] {
            // The same question each time, a trailing space on and off, so that every edit counts.
            model.editQuestion(asked + ((spaced = !spaced) ? " " : ""));
            services.loop.advance(LibraryAskModel::typingDelay);
            const bool done = services.loop.runUntil([&] { return !model.searching.get(); }, 30);
            return done && model.instant.get().has_value();
        };
        auto engineAnswer = [&] {
            shared.engine->invalidate();
            benchmark::DoNotOptimize(shared.engine->instant(asked, {}, LibraryAsk::InstantLimits()));
            return true;
        };
        for (auto _ : state) {
            bench::reportPair(
                state, fmt::format("Published instant answer, {}-word question, vs the engine's", state.range(0)),
                bench::timePair(40, publishedAnswer, engineAnswer), 1.15);
        }
    }
    std::filesystem::remove_all(empty);
}

// The library index brought in step when no meeting file changed since the last time, as each
// instant search does first.
void BM_SyncWithNothingToDo(benchmark::State& state) {
    Library& shared = library();
    auto index =
        LibraryIndex::open(LibraryReader(shared.root, 0, 0, shared.files), shared.root / "local" / "index.sqlite",
                           false, std::make_shared<StatementVerifier>());
    if (!index || !(*index)->sync()) {
        state.SkipWithError("cannot open the index");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const SteadyClock::time_point start = SteadyClock::now();
        const auto report = (*index)->sync();
        times.push_back(bench::milliseconds(start));
        if (!report || report->changed()) {
            state.SkipWithError("the sync found work to do");
            break;
        }
    }
    percentiles(state, times);
}

// question words, [literal SQL,] after a write
void questions(benchmark::internal::Benchmark* benchmark) {
    for (const int words : {2, 5}) {
        for (const int afterWrite : {0, 1}) benchmark->Args({words, afterWrite});
    }
}

void questionsAndPaths(benchmark::internal::Benchmark* benchmark) {
    for (const int words : {2, 5}) {
        for (const int literal : {0, 1}) {
            for (const int afterWrite : {0, 1}) benchmark->Args({words, literal, afterWrite});
        }
    }
}

}  // namespace

BENCHMARK(BM_InstantIndexWork)->Apply(questionsAndPaths)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InstantAnswer)->Apply(questions)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SourceGathering)->Apply(questions)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PublishedInstantAnswer)->Arg(2)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SyncWithNothingToDo)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();
