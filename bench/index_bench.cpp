// The library index on generated libraries of 100, 1,000 and 5,000 meetings (300 passages and
// 20 statements each): full rebuild, incremental synchronisation of 0, 1 and 10 changed
// meetings, ranked searches (a rare word, two common words, a phrase), candidate meetings,
// statement lists and passage lookups with their p50 and p95, and the database size. Each query
// runs through the index and through its defining SQL on a connection of its own to the same
// file (the "literal" runs), both repeated on an unchanged file (as typing a search meets it)
// and each time right after another connection changed one meeting (the first query after a
// library change, with every copy and cache of the connection out of date). Also opening the
// index, with its file check alone, and the ranked SQL through the wrapper against the sqlite3
// tool.
//
// Targets: the phrase search right after another connection's write within 60 ms at p95 with
// 5,000 meetings and at most 0.35 times its defining SQL's median; the rebuild of 1,000 meetings
// within 1.3 times FTS5's own rebuild of the same rows and under 5 s (both pairs in random
// interleaved order, after their fixtures are made). Beside the rebuild, its floor against the
// same reference: the full-text rows alone written anew by SQL, from a copy of them, the way the
// rebuild writes them (the table made anew in one transaction, committed and checkpointed), which
// no rebuild that reads the meeting files can undercut; and the rebuild, in this process and as
// `nolt-mcp --rebuild-index`, within 1.15 times that floor, with FTS5's own rebuild beside.
//
// Libraries are generated once per size into /tmp/nolt-bench-index (NOLT_INDEX_BENCH_DIR
// overrides it) and kept there with their index for the next run; a folder whose libraries do
// not match this generator is made again.

#include "support/LiteralIndexQueries.h"
#include "support/NoteLineVerifier.h"
#include "support/Summary.h"
#include "core/process/ChildProcess.h"
#include "core/index/ClaimVerifier.h"
#include "core/index/IndexSchema.h"
#include "core/index/LibraryIndex.h"
#include "core/files/PosixFileSystem.h"
#include "core/json/JSONWriter.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace nolt;
using Clock = bench::SteadyClock;

constexpr int kPassages = 300;
constexpr int kStatements = 20;

// A fixed seed, so that every run measures the same libraries.
class Sequence {
public:
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }

private:
    std::mt19937_64 engine_{0x9E3779B97F4A7C15ULL};
};

// A vocabulary drawn with falling frequencies: the first words are in most passages, the
// last ones rare. "quasar" is placed by hand in one passage of every 50th meeting.
const std::vector<std::string>& vocabulary() {
    static const std::vector<std::string> words = [] {
        std::vector<std::string> list{"project", "update", "budget",  "review", "launch",  "customer", "team",
                                      "design",  "plan",   "release", "hiring", "roadmap", "quarter",  "metrics"};
        for (int i = 0; i < 2000; ++i) {
            list.push_back(fmt::format("w{}x", i));
        }
        return list;
    }();
    return words;
}

std::string sentence(Sequence& random, int words) {
    std::string text;
    const std::vector<std::string>& vocabulary = ::vocabulary();
    for (int i = 0; i < words; ++i) {
        // Squaring a uniform number favours the front of the list.
        const double u = static_cast<double>(random.below(1'000'000)) / 1'000'000.0;
        const std::size_t pick = static_cast<std::size_t>(u * u * u * static_cast<double>(vocabulary.size()));
        if (!text.empty()) text += ' ';
        text += vocabulary[std::min(pick, vocabulary.size() - 1)];
    }
    return text;
}

std::string meetingDocument(Sequence& random, const UUID& id, int number) {
    JSONWriter writer;
    writer.beginObject();
    writer.key("id");
    writer.string(id.text());
    writer.key("title");
    writer.string(fmt::format("Meeting {} {}", number, sentence(random, 3)));
    writer.key("createdAt");
    writer.number(700'000'000.0 + number * 3600.0);
    const UUID audio = UUID::random();
    writer.key("audio");
    writer.beginArray();
    writer.beginObject();
    writer.key("id");
    writer.string(audio.text());
    writer.key("source");
    writer.string("microphone");
    writer.key("relativePath");
    writer.string("audio/mic.m4a");
    writer.endObject();
    writer.endArray();
    std::string notes = "# Notes\n";
    for (int s = 0; s < kStatements; ++s) {
        notes += "- " + sentence(random, 10) + "\n";
    }
    writer.key("enhancedNotes");
    writer.string(notes);
    std::string transcript;
    writer.key("transcriptSegments");
    writer.beginArray();
    for (int p = 0; p < kPassages; ++p) {
        std::string text = sentence(random, 18);
        if (p == 7 && number % 50 == 0) {
            text += " quasar";
        }
        writer.beginObject();
        writer.key("id");
        writer.string(UUID::random().text());
        writer.key("audioArtifactID");
        writer.string(audio.text());
        writer.key("source");
        writer.string("microphone");
        writer.key("startSeconds");
        writer.number(p * 6.0);
        writer.key("endSeconds");
        writer.number(p * 6.0 + 5.5);
        writer.key("text");
        writer.string(text);
        writer.endObject();
        transcript += text + "\n";
    }
    writer.endArray();
    writer.key("generatedTranscript");
    writer.string(transcript);
    writer.endObject();
    return *std::move(writer).finish();
}

struct Library {
    // What the index reads through; before the index.
    PosixFileSystem files;
    std::filesystem::path root;
    std::vector<UUID> ids;
    std::unique_ptr<LibraryIndex> index;
};

// Names the generator's output: a kept library of another version is made again.
constexpr const char* kFixtureVersion = "index-bench-1";

const std::filesystem::path& benchFolder() {
    static const std::filesystem::path folder = [] {
        const char* configured = std::getenv("NOLT_INDEX_BENCH_DIR");
        std::filesystem::path path =
            configured != nullptr ? std::filesystem::path(configured) : std::filesystem::path("/tmp/nolt-bench-index");
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// The library of `size` meetings, generated and indexed on first use.
Library& library(int size) {
    static std::map<int, Library> libraries;
    auto [place, inserted] = libraries.try_emplace(size);
    Library& library = place->second;
    if (!inserted) {
        return library;
    }
    library.root = benchFolder() / fmt::format("library-{}", size);
    // A kept library made by this generator is used as it is.
    const std::filesystem::path meetings = library.root / "meetings";
    const std::filesystem::path stamp = library.root / "fixture-version";
    std::string version;
    std::ifstream(stamp) >> version;
    if (version == kFixtureVersion && std::filesystem::exists(meetings)) {
        for (const auto& item : std::filesystem::directory_iterator(meetings)) {
            if (const std::optional<UUID> id = UUID::parse(item.path().filename().string())) {
                library.ids.push_back(*id);
            }
        }
        // Listing order is the file system's; the benchmarks pick meetings by position.
        std::ranges::sort(library.ids);
    }
    if (library.ids.size() != static_cast<std::size_t>(size)) {
        std::filesystem::remove_all(library.root);
        library.ids.clear();
        Sequence random;
        for (int i = 0; i < size; ++i) {
            const UUID id = UUID::random();
            library.ids.push_back(id);
            const std::filesystem::path folder = meetings / id.text();
            std::filesystem::create_directories(folder);
            std::ofstream(folder / "meeting.json", std::ios::binary) << meetingDocument(random, id, i);
        }
        std::ranges::sort(library.ids);
        std::ofstream(stamp) << kFixtureVersion;
    }
    auto opened = LibraryIndex::open(LibraryReader(library.root, 0, 0, library.files), std::nullopt, true,
                                     std::make_shared<bench::NoteLineVerifier>());
    if (!opened) {
        std::fprintf(stderr, "cannot open the index: %s\n", opened.error().message().c_str());
        std::abort();
    }
    library.index = std::move(*opened);
    const auto indexed = library.index->meetingCount();
    if ((!indexed || *indexed != size) && !library.index->rebuild()) {
        std::abort();
    }
    return library;
}

std::filesystem::path indexFile(const Library& library) { return library.root / "local" / "index.sqlite"; }

double fileSize(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0.0 : static_cast<double>(size);
}

void touch(const Library& library, int changed, long round) {
    for (int i = 0; i < changed; ++i) {
        const std::filesystem::path file =
            library.root / "meetings" / library.ids[static_cast<std::size_t>(i)].text() / "meeting.json";
        const timespec times[2] = {{1'800'000'000 + round, 0}, {1'800'000'000 + round, 0}};
        utimensat(AT_FDCWD, file.c_str(), times, 0);
    }
}

void percentiles(benchmark::State& state, const std::vector<double>& milliseconds) {
    if (milliseconds.empty()) return;
    state.counters["p50_ms"] = bench::percentile(milliseconds, 0.50);
    state.counters["p95_ms"] = bench::percentile(milliseconds, 0.95);
}

void BM_Rebuild(benchmark::State& state) {
    Library& lib = library(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto report = lib.index->rebuild();
        if (!report) state.SkipWithError(report.error().message().c_str());
    }
    state.counters["db_MB"] = fileSize(indexFile(lib)) / 1e6;
    state.counters["wal_MB"] = fileSize(indexFile(lib).string() + "-wal") / 1e6;
}

void BM_Sync(benchmark::State& state) {
    Library& lib = library(static_cast<int>(state.range(0)));
    const int changed = static_cast<int>(state.range(1));
    long round = 0;
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        touch(lib, changed, ++round);
        state.ResumeTiming();
        const auto start = Clock::now();
        auto report = lib.index->sync();
        times.push_back(bench::milliseconds(start));
        if (!report || report->updated != changed) state.SkipWithError("unexpected synchronisation");
    }
    percentiles(state, times);
}

// The listing with stat fingerprints that every synchronisation starts with, alone.
void BM_ListMeetings(benchmark::State& state) {
    Library& lib = library(static_cast<int>(state.range(0)));
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(lib.index->reader().entries());
        times.push_back(bench::milliseconds(start));
    }
    percentiles(state, times);
}

struct Query {
    const char* name;
    const char* text;
};
// "quasar" is in one passage of every 50th meeting; "hiring" and "roadmap" are each in about
// one passage in ten; the phrase's two words in about one in seventy.
constexpr Query kQueries[] = {{"rare", "quasar"}, {"common2", "hiring roadmap"}, {"phrase", "\"w186x w187x\""}};

// Another program's index on the same file. Before each run that measures the first query after a
// library change, it rewrites one meeting, so that the measured connection finds its page cache
// and everything it remembered of the file out of date.
class Peer {
public:
    explicit Peer(Library& library) : library_(library) {
        auto opened = LibraryIndex::open(LibraryReader(library.root, 0, 0, library.files), std::nullopt, false,
                                         std::make_shared<bench::NoteLineVerifier>());
        if (!opened) std::abort();
        index_ = std::move(*opened);
    }
    bool change() {
        touch(library_, 1, 100'000 + ++round_);
        const auto report = index_->sync();
        return report && report->updated == 1;
    }

private:
    Library& library_;
    std::unique_ptr<LibraryIndex> index_;
    long round_ = 0;
};

// Runs `query` once per iteration, right after a peer's change when `afterWrite`, and reports
// its p50 and p95.
template <class Query>
void measure(benchmark::State& state, Library& lib, bool afterWrite, Query&& query) {
    std::optional<Peer> peer;
    if (afterWrite) {
        peer.emplace(lib);
    } else {
        // Unmeasured: the first run after the fixture is opened reads the file from disk.
        query();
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
        const auto start = Clock::now();
        query();
        times.push_back(bench::milliseconds(start));
    }
    percentiles(state, times);
}

// The search through the index, or (literal) its defining SQL on a connection of its own to the
// same file; repeated on an unchanged file, or each time after a peer's change.
void BM_Search(benchmark::State& state) {
    Library& lib = library(static_cast<int>(state.range(0)));
    const Query& query = kQueries[state.range(1)];
    const bool literalSQL = state.range(2) == 1;
    state.SetLabel(fmt::format("{} {}{}", query.name, literalSQL ? "literal" : "index",
                               state.range(3) == 1 ? " after a write" : ""));
    std::optional<SQLiteDatabase> database;
    if (literalSQL) database.emplace(*SQLiteDatabase::open(indexFile(lib)));
    LibraryIndex::SearchOptions options;
    options.limit = 20;
    options.hitsPerMeeting = 3;
    std::size_t meetings = 0;
    measure(state, lib, state.range(3) == 1, [&] {
        if (database) {
            meetings = literal::search(*database, query.text, options).size();
            return;
        }
        auto hits = lib.index->search(query.text, options);
        if (!hits) std::abort();
        meetings = hits->size();
    });
    state.counters["meetings"] = static_cast<double>(meetings);
}

// The phrase search right after a peer's write, through the index and through its defining SQL
// on a connection of its own, in random interleaved order; a peer changes a meeting before
// every run of either.
void BM_PhraseSearchAfterAWriteAgainstSQL(benchmark::State& state) {
    Library& lib = library(5000);
    const Query& query = kQueries[2];
    SQLiteDatabase database = *SQLiteDatabase::open(indexFile(lib));
    Peer peer(lib);
    LibraryIndex::SearchOptions options;
    options.limit = 20;
    options.hitsPerMeeting = 3;
    auto throughTheIndex = [&] {
        auto hits = lib.index->search(query.text, options);
        return hits && !hits->empty();
    };
    auto literalSQL = [&] { return !literal::search(database, query.text, options).empty(); };
    for (auto _ : state) {
        bench::reportPair(state, "Phrase search after a write, 5,000 meetings, vs its SQL",
                          bench::timePair(40, throughTheIndex, literalSQL, [&] { return peer.change(); }), 0.35, 60);
    }
}

// FTS5's own rebuild of the full-text table from its content, on a connection of its own.
bool fts5Rebuild(SQLiteDatabase& database) {
    return database.execute("INSERT INTO entries(entries) VALUES('rebuild')").has_value();
}

// The rebuild of the whole index against FTS5's own rebuild of the same rows (from the
// full-text table's content, on a connection of its own), in random interleaved order.
void BM_RebuildAgainstFTS5(benchmark::State& state) {
    Library& lib = library(1000);
    SQLiteDatabase database = *SQLiteDatabase::open(indexFile(lib));
    auto rebuild = [&] { return lib.index->rebuild().has_value(); };
    auto fts5 = [&] { return fts5Rebuild(database); };
    for (auto _ : state) {
        bench::reportPair(state, "Index rebuild, 1,000 meetings, vs FTS5's own rebuild",
                          bench::timePair(3, rebuild, fts5), 1.3, 5000);
    }
}

// The floor under any rebuild that reads the meeting files: the full-text rows alone written
// anew by SQL, from a copy of them made on construction, the way the rebuild writes them (the
// table made anew in one transaction, committed and checkpointed). The rewrite leaves the index
// with the same rows under the same row ids, so the benchmarks after it find it unchanged.
class FullTextFloor {
public:
    explicit FullTextFloor(Library& library)
        : copy_(benchFolder() / "entries-copy.sqlite"), writer_(*SQLiteDatabase::open(indexFile(library))) {
        std::filesystem::remove(copy_);
        std::string definition;
        bool ready =
            writer_
                .forEachRow("SELECT sql FROM sqlite_master WHERE name = 'entries'", {},
                            [&](const SQLiteDatabase::Row& row) { definition = std::string(row.text(0).value_or("")); })
                .has_value();
        for (const char* pragma : IndexSchema::connectionPragmas) {
            ready = ready && writer_.execute(pragma).has_value();
        }
        ready_ = ready && writer_.execute(IndexSchema::rebuildCacheSize) &&
                 writer_.execute(fmt::format("ATTACH '{}' AS copy", copy_.string())) &&
                 writer_.execute(
                     "CREATE TABLE copy.entries AS SELECT rowid AS r, text, kind, ref, state, seconds, source "
                     "FROM main.entries") &&
                 !definition.empty();
        rewriteSQL_ = "BEGIN IMMEDIATE; DROP TABLE main.entries;" + definition + ";" + IndexSchema::bulkLoadBegin +
                      "INSERT INTO main.entries(rowid, text, kind, ref, state, seconds, source) SELECT * FROM "
                      "copy.entries;" +
                      IndexSchema::bulkLoadEnd + "COMMIT; PRAGMA main.wal_checkpoint(TRUNCATE);";
    }
    FullTextFloor(const FullTextFloor&) = delete;
    FullTextFloor& operator=(const FullTextFloor&) = delete;
    ~FullTextFloor() {
        (void)writer_.execute("DETACH copy");
        std::filesystem::remove(copy_);
    }

    bool ready() const { return ready_; }
    bool rewrite() { return writer_.execute(rewriteSQL_).has_value(); }

private:
    std::filesystem::path copy_;
    SQLiteDatabase writer_;
    bool ready_ = false;
    std::string rewriteSQL_;
};

// The floor against FTS5's own rebuild, in random interleaved order.
void BM_FullTextRewriteAgainstFTS5(benchmark::State& state) {
    Library& lib = library(1000);
    SQLiteDatabase reference = *SQLiteDatabase::open(indexFile(lib));
    FullTextFloor floor(lib);
    if (!floor.ready()) {
        state.SkipWithError("cannot copy the full-text rows");
        return;
    }
    for (auto _ : state) {
        bench::reportPair(state, "Full-text rows alone written anew by SQL, 1,000 meetings, vs FTS5's own rebuild",
                          bench::timePair(
                              3, [&] { return floor.rewrite(); }, [&] { return fts5Rebuild(reference); }),
                          1.3);
    }
}

// `nolt-mcp --rebuild-index` on the library, as a person runs it: the program's start, its
// opening of the index and the rebuild with the app's statement verifier.
bool programRebuild(const Library& library) {
    auto program = ChildProcess::spawn({.program = NOLT_BINARY_DIR "/bin/nolt-mcp",
                                        .arguments = {"--rebuild-index", "--library", library.root.string()},
                                        .captureErrorOutput = false});
    if (!program) return false;
    const auto status = program->wait(std::chrono::minutes(5));
    return status && status->code == 0;
}

// The rebuild against its floor, with FTS5's own rebuild beside them, all three in random
// interleaved order: the index's rebuild in this process (range 0), or `nolt-mcp
// --rebuild-index` (range 1).
void BM_RebuildAgainstItsFloor(benchmark::State& state) {
    Library& lib = library(1000);
    const bool program = state.range(0) == 1;
    SQLiteDatabase reference = *SQLiteDatabase::open(indexFile(lib));
    FullTextFloor floor(lib);
    if (!floor.ready()) {
        state.SkipWithError("cannot copy the full-text rows");
        return;
    }
    const std::string measure = program ? "nolt-mcp --rebuild-index, 1,000 meetings, vs its floor"
                                        : "Index rebuild, 1,000 meetings, vs its floor";
    const std::function<bool()> sides[] = {
        [&] { return program ? programRebuild(lib) : lib.index->rebuild().has_value(); },
        [&] { return floor.rewrite(); },
        [&] { return fts5Rebuild(reference); },
    };
    std::mt19937 random(std::random_device{}());
    for (auto _ : state) {
        bench::Runs runs[3];
        bool succeeded = true;
        for (int repetition = 0; repetition < 3 && succeeded; ++repetition) {
            int order[] = {0, 1, 2};
            std::ranges::shuffle(order, random);
            for (const int side : order) {
                bench::TimedScope timed(runs[side]);
                succeeded = sides[side]() && succeeded;
            }
        }
        if (!succeeded) {
            state.SkipWithError("a run failed");
            bench::summaryRow(measure, "failed", "", "", "", false);
            return;
        }
        const double ratio = runs[0].median() / runs[1].median();
        state.counters["nolt_p50_ms"] = runs[0].median();
        state.counters["floor_p50_ms"] = runs[1].median();
        state.counters["fts5_rebuild_p50_ms"] = runs[2].median();
        state.counters["ratio"] = ratio;
        bench::summaryRow(measure, "p50 " + bench::figure(runs[0].median(), "ms"),
                          "floor p50 " + bench::figure(runs[1].median(), "ms") + "; FTS5's rebuild p50 " +
                              bench::figure(runs[2].median(), "ms"),
                          fmt::format("{:.2f}×", ratio), "p50 at most 1.15×", ratio <= 1.15);
    }
}

// Candidate meetings for a common word, a rare one and two common ones, and the defining SQL.
constexpr Query kCandidateQueries[] = {{"common", "budget"}, {"rare", "quasar"}, {"common2", "hiring roadmap"}};

void BM_Candidates(benchmark::State& state) {
    Library& lib = library(static_cast<int>(state.range(0)));
    const Query& query = kCandidateQueries[state.range(1)];
    const bool literalSQL = state.range(2) == 1;
    state.SetLabel(fmt::format("{} {}{}", query.name, literalSQL ? "literal" : "index",
                               state.range(3) == 1 ? " after a write" : ""));
    std::optional<SQLiteDatabase> database;
    if (literalSQL) database.emplace(*SQLiteDatabase::open(indexFile(lib)));
    measure(state, lib, state.range(3) == 1, [&] {
        if (database) {
            benchmark::DoNotOptimize(literal::candidateMeetingIDs(*database, query.text));
        } else {
            benchmark::DoNotOptimize(lib.index->candidateMeetingIDs(query.text));
        }
    });
}

// A statement list for a two-word query (400, as an instant answer asks), through the index and
// through the defining SQL.
void BM_Statements(benchmark::State& state) {
    Library& lib = library(static_cast<int>(state.range(0)));
    const bool literalSQL = state.range(1) == 1;
    state.SetLabel(fmt::format("{}{}", literalSQL ? "literal" : "index", state.range(2) == 1 ? " after a write" : ""));
    std::optional<SQLiteDatabase> database;
    if (literalSQL) database.emplace(*SQLiteDatabase::open(indexFile(lib)));
    LibraryIndex::ClaimOptions options{IndexedClaim::Kind::note,
                                       "hiring roadmap",
                                       std::nullopt,
                                       std::nullopt,
                                       {IndexedClaim::State::confirmed, IndexedClaim::State::unverified},
                                       {},
                                       400};
    measure(state, lib, state.range(2) == 1, [&] {
        if (database) {
            benchmark::DoNotOptimize(literal::claims(*database, options));
        } else {
            benchmark::DoNotOptimize(lib.index->claims(options));
        }
    });
}

// Passage lookups in one meeting each for 20 meetings, as the instant answer makes them for its
// statements: the figures are per lookup.
void BM_PassageLookups(benchmark::State& state) {
    Library& lib = library(static_cast<int>(state.range(0)));
    const bool literalSQL = state.range(1) == 1;
    state.SetLabel(fmt::format("{}{}", literalSQL ? "literal" : "index", state.range(2) == 1 ? " after a write" : ""));
    std::optional<SQLiteDatabase> database;
    if (literalSQL) database.emplace(*SQLiteDatabase::open(indexFile(lib)));
    measure(state, lib, state.range(2) == 1, [&] {
        for (std::size_t i = 0; i < 20; ++i) {
            const UUID& id = lib.ids[i * lib.ids.size() / 20];
            if (database) {
                benchmark::DoNotOptimize(literal::suggestedPassage(*database, id, "hiring roadmap budget"));
            } else {
                benchmark::DoNotOptimize(lib.index->suggestedPassage(id, "hiring roadmap budget"));
            }
        }
    });
    for (const char* counter : {"p50_ms", "p95_ms"}) state.counters[counter] = state.counters[counter] / 20;
}

// Opening the index of a library (the app's start, nolt-mcp's first call), and its file check
// alone.
void BM_Open(benchmark::State& state) {
    Library& lib = library(static_cast<int>(state.range(0)));
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto opened = LibraryIndex::open(LibraryReader(lib.root, 0, 0, lib.files), std::nullopt, true);
        times.push_back(bench::milliseconds(start));
        if (!opened) state.SkipWithError(opened.error().message().c_str());
    }
    percentiles(state, times);
}

void BM_QuickCheck(benchmark::State& state) {
    Library& lib = library(static_cast<int>(state.range(0)));
    auto database = SQLiteDatabase::open(indexFile(lib));
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        (void)database->forEachRow("PRAGMA quick_check", {}, [](const SQLiteDatabase::Row&) {});
        times.push_back(bench::milliseconds(start));
    }
    percentiles(state, times);
}

// The ranked statement of a search, with its values written in, as the sqlite3 tool gets it.
std::string rankedSQL(const std::string& expression) {
    std::string quoted;
    for (const char c : expression) {
        quoted += c;
        if (c == '\'') quoted += '\'';
    }
    return "SELECT entries.rowid, entries.kind, bm25(entries), m.id, m.title, m.date, m.tags, m.folder_id\n"
           "FROM entries JOIN meetings m ON m.mkey = entries.rowid / 1000000\n"
           "WHERE entries MATCH '" +
           quoted +
           "' AND (NULL IS NULL OR m.date >= NULL) AND (NULL IS NULL OR m.date < NULL)\n"
           "ORDER BY entries.rank LIMIT 4000";
}

double cpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The same SQL through SQLiteDatabase on its own connection, `runs` times: CPU milliseconds of
// each run.
std::vector<double> wrapperRuns(SQLiteDatabase& database, const std::string& sql, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = cpuMilliseconds();
        auto statement = database.prepare(sql);
        std::size_t rows = 0;
        (void)(*statement)->forEachRow({}, [&](const SQLiteDatabase::Row& row) {
            benchmark::DoNotOptimize(row.int64(0));
            benchmark::DoNotOptimize(row.text(1));
            benchmark::DoNotOptimize(row.real(2));
            benchmark::DoNotOptimize(row.text(3));
            benchmark::DoNotOptimize(row.text(4));
            ++rows;
        });
        benchmark::DoNotOptimize(rows);
        times.push_back(cpuMilliseconds() - start);
    }
    return times;
}

// The sqlite3 tool running the same SQL `runs` times in one session: the user plus system time
// of each run from its "Run Time" lines (their real time has whole milliseconds only).
std::vector<double> toolRuns(const std::filesystem::path& file, const std::string& sql, int runs) {
    std::vector<double> times;
    auto tool = ChildProcess::spawn({"sqlite3", {"-batch", file.string()}});
    if (!tool) {
        return times;
    }
    std::string script = ".timer on\n.output /dev/null\n";
    for (int i = 0; i < runs; ++i) script += sql + ";\n";
    script += ".quit\n";
    (void)tool->writeInput(script, std::chrono::seconds(60));
    tool->closeInput();
    for (;;) {
        auto line = tool->readOutputLine(std::chrono::seconds(600));
        if (!line || !*line) break;
        double real = 0, user = 0, system = 0;
        if (std::sscanf((*line)->c_str(), "Run Time: real %lf user %lf sys %lf", &real, &user, &system) == 3) {
            times.push_back((user + system) * 1e3);
        }
    }
    (void)tool->wait(std::chrono::seconds(60));
    return times;
}

double median(const std::vector<double>& values) { return values.empty() ? 0 : bench::percentile(values, 0.5); }

// The search's ranked SQL through the wrapper and through the sqlite3 tool on the same file,
// in alternating rounds so that both meet the same machine load: median CPU milliseconds per
// run of each, and their ratio.
void BM_RankedSQLAgainstTool(benchmark::State& state) {
    Library& lib = library(static_cast<int>(state.range(0)));
    const Query& query = kQueries[state.range(1)];
    state.SetLabel(query.name);
    auto database = SQLiteDatabase::open(indexFile(lib));
    const std::string sql = rankedSQL(*LibraryIndex::matchQuery(query.text, true));
    std::vector<double> wrapper;
    std::vector<double> tool;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            const std::vector<double> ours = wrapperRuns(*database, sql, 6);
            const std::vector<double> theirs = toolRuns(indexFile(lib), sql, 6);
            if (theirs.empty()) {
                state.SkipWithError("the sqlite3 tool gave no timings");
                return;
            }
            wrapper.insert(wrapper.end(), ours.begin(), ours.end());
            tool.insert(tool.end(), theirs.begin(), theirs.end());
        }
    }
    state.counters["wrapper_ms"] = median(wrapper);
    state.counters["tool_ms"] = median(tool);
    state.counters["ratio"] = median(tool) > 0 ? median(wrapper) / median(tool) : 0;
}

void sizes(benchmark::internal::Benchmark* benchmark) {
    for (const int size : {100, 1000, 5000}) benchmark->Arg(size);
}

void sizesAndQueries(benchmark::internal::Benchmark* benchmark) {
    for (const int size : {100, 1000, 5000}) {
        for (int query = 0; query < 3; ++query) benchmark->Args({size, query});
    }
}

void sizesAndChanges(benchmark::internal::Benchmark* benchmark) {
    for (const int size : {100, 1000, 5000}) {
        for (const int changed : {0, 1, 10}) benchmark->Args({size, changed});
    }
}

BENCHMARK(BM_Rebuild)->Apply(sizes)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sync)->Apply(sizesAndChanges)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListMeetings)->Apply(sizes)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
// size, query, literal SQL, after a write
void searches(benchmark::internal::Benchmark* benchmark) {
    for (const int size : {1000, 5000}) {
        for (int query = 0; query < 3; ++query) {
            for (const int literal : {0, 1}) {
                for (const int afterWrite : {0, 1}) benchmark->Args({size, query, literal, afterWrite});
            }
        }
    }
}

// size, literal SQL, after a write
void pathsAndMoments(benchmark::internal::Benchmark* benchmark) {
    for (const int size : {1000, 5000}) {
        for (const int literal : {0, 1}) {
            for (const int afterWrite : {0, 1}) benchmark->Args({size, literal, afterWrite});
        }
    }
}

BENCHMARK(BM_Search)->Apply(searches)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Candidates)->Apply(searches)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Statements)->Apply(pathsAndMoments)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PassageLookups)->Apply(pathsAndMoments)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open)->Apply(sizes)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuickCheck)->Apply(sizes)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhraseSearchAfterAWriteAgainstSQL)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RebuildAgainstFTS5)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullTextRewriteAgainstFTS5)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RebuildAgainstItsFloor)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RankedSQLAgainstTool)->Apply(sizesAndQueries)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
