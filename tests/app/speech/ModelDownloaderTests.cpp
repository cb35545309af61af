// Model downloads against the loopback server through the real libcurl transport and file
// system: resumed ranges, a server that ignores them, dropped connections retried after 2, 4
// and 6 s of virtual time, wrong sizes and checksums, the disk check, and two downloads of one
// file that never share its partial file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/speech/ModelDownloader.h"
#include "app/speech/PartialDownloadLock.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "core/base/SHA256.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"
#include "platform/http/CurlHTTPTransport.h"
#include "support/AsyncTesting.h"
#include "support/FinishTask.h"
#include "support/TestSupport.h"
#include "support/http/HTTPReplies.h"
#include "support/http/LoopbackHTTPServer.h"

namespace nolt::test {
namespace {

using Kind = ModelDownloadError::Kind;
using Outcome = std::expected<std::filesystem::path, ModelDownloadError>;

// The second term shifts the pattern by one every 509 bytes. Without it the sequence would repeat
// every 256 bytes, as 13 * 256 is a multiple of 256, and a resume at an offset wrong by 256 would
// still give matching bytes. With it, byte 256 is 0 like byte 0, but byte 512 is 6656 + 1, masked
// to 1.
std::string modelBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 13 + i / 509) & 0xFF);
    return bytes;
}

// Runs the downloader on the test thread, on a loop whose clock moves when told to, while the
// server answers over real sockets. run() drives a download and records its reports and pauses;
// routeInTurn() scripts a server that first fails and then recovers. gtest builds a new fixture
// per test, so counters, library folder and request log start empty.
class ModelDownloaderTest : public ::testing::Test {
protected:
    GGUFFile fileFor(const std::string& bytes, std::string path = "/model.gguf") {
        return GGUFFile{server.url(path), SHA256::hexDigest(bytes), static_cast<std::int64_t>(bytes.size()),
                        "model.gguf"};
    }

    // Runs the download to its end, moving virtual time over its retry pauses.
    Outcome run(const GGUFFile& file, ModelDownloader& with) {
        // Declared before `scope`, so it is destroyed after it: the spawned task writes its result
        // here, and the slot must outlive the scope that holds the task.
        std::optional<Outcome> outcome;
        TaskScope scope(loop);
        scope.spawn(storeResult(with.download(file,
                                              [this](const ModelDownloader::Progress& p) {
                                                  reports.push_back(p);
                                                  reportedBytes = p.completedBytes;
                                              }),
                                outcome));
        while (!outcome) {
            // Returns when the download has ended or has set a timer. A pending timer is read as
            // the pause before a retry, which no waiting would end, as virtual time stands still.
            // Network waits are real time and bounded by kServicePatience.
            if (!loop.runUntil([&] { return outcome.has_value() || loop.pendingTimers() > 0; }, kServicePatience)) {
                throw std::runtime_error("the download did not finish in time");
            }
            if (!outcome && loop.pendingTimers() > 0) {
                pauses.push_back(loop.clock().monotonicSeconds());
                shownAtPause.push_back(reports.back());
                // Ten seconds is more than the longest pause of 6 s, so one advance ends a pause
                // and each pause adds one entry to `pauses`. After three of them the clock reads
                // 30, not 2 + 4 + 6 = 12.
                loop.advance(10);
            }
        }
        return std::move(*outcome);
    }
    Outcome run(const GGUFFile& file) { return run(file, downloader); }

    // Serves `first` to the first request and `rest` to every later one.
    void routeInTurn(int firstCount, HTTPReplies::Handler first, HTTPReplies::Handler rest) {
        // The post-increment chooses by the number of earlier requests: with firstCount 1, the
        // first request gets `first` and the second gets `rest`. The handlers are captured by
        // value because the route outlives this call. The count is not reset, so a second call in
        // one test would go on from it.
        server.route("GET", "/model.gguf", [this, firstCount, first, rest](HTTPExchange& exchange) {
            (calls++ < firstCount ? first : rest)(exchange);
        });
    }

    // Members are built in this order and destroyed in reverse. The transport and the store take
    // `files`, and the downloader takes the store, the transport and the clock, so it must stay
    // below them.
    ManualLoop loop;
    PosixFileSystem files;
    LoopbackHTTPServer server;
    TemporaryDirectory library;
    CurlHTTPTransport transport{files};
    LocalModelStore store{files, library.path()};
    std::optional<std::int64_t> free;  // none: the disk check is skipped
    // Reads `free` when called, not when built, so a test can change the reported space between
    // two downloads on the same downloader.
    ModelDownloader downloader{store, transport, loop.clock(), [this] { return free; }};
    std::vector<ModelDownloader::Progress> reports;
    std::vector<double> pauses;
    std::vector<ModelDownloader::Progress> shownAtPause;  // the last report as each pause began
    // Atomic because a server handler polls it while the loop's callback writes it, with the test
    // thread busy inside run().
    std::atomic<std::int64_t> reportedBytes = 0;
    std::atomic<int> calls = 0;
    const std::string model = modelBytes(3 * 1024 * 1024 + 77);
    const std::filesystem::path complete = library / "models/model.gguf";
    const std::filesystem::path partial = library / "models/model.gguf.part";
};

TEST_F(ModelDownloaderTest, PutsAVerifiedFileInPlace) {
    server.route("GET", "/model.gguf", HTTPReplies::resource(model));
    const Outcome outcome = run(fileFor(model));
    ASSERT_TRUE(outcome) << outcome.error().message();
    EXPECT_EQ(*outcome, complete);
    EXPECT_TRUE(readFile(complete) == model);
    EXPECT_FALSE(std::filesystem::exists(partial));
    const auto size = static_cast<std::int64_t>(model.size());
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports.front(), (ModelDownloader::Progress{0, size}));
    EXPECT_EQ(reports.back(), (ModelDownloader::Progress{size, size}));
    EXPECT_FALSE(server.requests()[0].header("Range"));

    // A complete file of the right size is taken as it is, without a request.
    reports.clear();
    ASSERT_TRUE(run(fileFor(model)));
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ModelDownloaderTest, ResumesAPartialFileAfterHashingIt) {
    std::filesystem::create_directories(library / "models");
    writeFile(partial, model.substr(0, 1000));
    server.route("GET", "/model.gguf", HTTPReplies::resource(model));
    const Outcome outcome = run(fileFor(model));
    ASSERT_TRUE(outcome) << outcome.error().message();
    EXPECT_EQ(server.requests()[0].header("Range"), "bytes=1000-");
    // The 1,000 kept bytes count as completed from the first report. They must be hashed as well:
    // the digest covers the whole file, while the server sends just the bytes from 1,000 on.
    EXPECT_EQ(reports.front().completedBytes, 1000);
    EXPECT_TRUE(readFile(complete) == model);
}

TEST_F(ModelDownloaderTest, AServerThatIgnoresTheRangeIsTakenFromTheStart) {
    std::filesystem::create_directories(library / "models");
    writeFile(partial,
              std::string(1000, 'x'));  // kept bytes that are not the model's: the digest must not include them
    // `false` makes the server send the whole file despite the Range header. The kept x's must
    // then be overwritten and left out of the hash, or the download or the comparison below fails.
    server.route("GET", "/model.gguf", HTTPReplies::resource(model, false));
    const Outcome outcome = run(fileFor(model));
    ASSERT_TRUE(outcome) << outcome.error().message();
    EXPECT_TRUE(readFile(complete) == model);
}

TEST_F(ModelDownloaderTest, ADroppedConnectionIsResumedAfterAPause) {
    routeInTurn(1, HTTPReplies::truncated(200, model, 1'000'000), HTTPReplies::resource(model));
    const Outcome outcome = run(fileFor(model));
    ASSERT_TRUE(outcome) << outcome.error().message();
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].header("Range"), "bytes=1000000-");
    EXPECT_EQ(pauses.size(), 1u);
    EXPECT_TRUE(readFile(complete) == model);
}

TEST_F(ModelDownloaderTest, ADownloadThatStallsShowsWhatArrived) {
    // The bytes arrive in two bursts, the second once the first was reported, then the connection
    // drops; the loop's clock stands still meanwhile, as a fast network's quarter second does.
    routeInTurn(
        1,
        [this](HTTPExchange& exchange) {
            // The head promises the full size, so the later drop is a body cut short to the client
            // and not a normal end.
            if (!exchange.sendHead(200, {{"Content-Length", std::to_string(model.size())}})) return;
            if (!exchange.sendRaw(std::string_view(model).substr(0, 200'000))) return;
            const auto deadline =
                std::chrono::steady_clock::now() + std::chrono::seconds(static_cast<int>(kServicePatience));
            // An opening report of 0 bytes leaves reportedBytes at 0, so this waits for a report
            // of real data. The deadline uses the steady clock because the loop's clock stands
            // still, and it lets the handler go on if no report comes.
            while (reportedBytes == 0 && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (!exchange.sendRaw(std::string_view(model).substr(200'000, 800'000))) return;
            exchange.drop();
        },
        HTTPReplies::resource(model));
    ASSERT_TRUE(run(fileFor(model)));
    ASSERT_EQ(shownAtPause.size(), 1u);
    const auto size = static_cast<std::int64_t>(model.size());
    EXPECT_EQ(shownAtPause[0].totalBytes, size);
    // Within a tenth of a percent of the million bytes that arrived.
    EXPECT_LE(shownAtPause[0].completedBytes, 1'000'000);
    // size / 1000 is 3,145, so a last report from 996,856 to 1,000,000 passes. A downloader that
    // held back the second burst because its clock had not moved would still show about 200,000.
    EXPECT_GT(shownAtPause[0].completedBytes, 1'000'000 - size / 1000);
}

TEST_F(ModelDownloaderTest, GivesUpAfterThreeRetriesAndKeepsWhatArrived) {
    routeInTurn(100, HTTPReplies::truncated(200, model, 500'000), HTTPReplies::resource(model));
    // Each retry resumes, so the server's later answers are ranges it truncates at its own offset.
    const Outcome outcome = run(fileFor(model));
    ASSERT_FALSE(outcome);
    // One first attempt and three retries, with a pause before each retry and none after the last
    // failure.
    EXPECT_EQ(server.requests().size(), 4u);
    ASSERT_EQ(pauses.size(), 3u);
    EXPECT_EQ(loop.clock().monotonicSeconds(), 30.0);  // the three pauses each ended by a 10 s advance
    EXPECT_TRUE(std::filesystem::exists(partial));
    EXPECT_FALSE(std::filesystem::exists(complete));
}

TEST_F(ModelDownloaderTest, RefusesWhatDoesNotMatchTheTable) {
    struct Case {
        std::string name;
        HTTPReplies::Handler reply;
        std::function<void(GGUFFile&)> change;
        std::optional<ModelDownloadError> error;  // none: the download succeeds
        bool partialRemains;
        std::size_t requests;
    };
    // The request counts and leftovers show the order of the checks: a missing digest is refused
    // before a request, a wrong status or size before a byte of the body is kept, and a wrong
    // checksum once the body is in.
    const std::vector<Case> cases = {
        {"a wrong checksum", HTTPReplies::resource(model),
         [](GGUFFile& file) { file.sha256 = SHA256::hexDigest("something else"); },
         ModelDownloadError::of(Kind::hashMismatch), false, 1},
        {"an upper-case digest is the same digest", HTTPReplies::resource(model),
         [](GGUFFile& file) {
             for (char& c : file.sha256) c = static_cast<char>(std::toupper(c));
         },
         std::nullopt, false, 1},
        {"a different size", HTTPReplies::resource(modelBytes(1000)), [](GGUFFile&) {},
         ModelDownloadError::sizeMismatch(static_cast<std::int64_t>(model.size()), 1000), true, 1},
        {"a missing model", HTTPReplies::text(404, "gone"), [](GGUFFile&) {}, ModelDownloadError::http(404), true, 1},
        {"a server error is not retried", HTTPReplies::text(503, "busy"), [](GGUFFile&) {},
         ModelDownloadError::http(503), true, 1},
        {"an unknown digest is never fetched", HTTPReplies::resource(model),
         [](GGUFFile& file) { file.sha256.clear(); }, ModelDownloadError::of(Kind::unverifiable), false, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Without this, the file completed by the upper-case entry would be taken as it is by a
        // later case, with no request made.
        std::filesystem::remove_all(library / "models");
        const std::size_t before = server.requests().size();
        server.route("GET", "/model.gguf", test.reply);
        GGUFFile file = fileFor(model);
        test.change(file);
        const Outcome outcome = run(file);
        EXPECT_EQ(server.requests().size() - before, test.requests);
        if (!test.error) {
            EXPECT_TRUE(outcome.has_value()) << outcome.error().message();
            continue;
        }
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error(), *test.error);
        EXPECT_EQ(std::filesystem::exists(partial), test.partialRemains);
        if (test.partialRemains) {
            // The partial file is made before the answer is known, so a refused size or status
            // leaves it there with 0 bytes, while a wrong checksum removes it.
            EXPECT_EQ(std::filesystem::file_size(partial), 0u);  // nothing of another file stays
        }
        EXPECT_FALSE(std::filesystem::exists(complete));
    }
    EXPECT_EQ(ModelDownloadError::http(404).message(),
              "The model is no longer at its download address. Update Nolt to get a new one.");
    EXPECT_EQ(ModelDownloadError::http(503).message(),
              "The download server answered with an error (503). Try again in a few minutes; the download continues "
              "where it stopped.");
}

TEST_F(ModelDownloaderTest, ChecksTheFreeSpaceWithItsMargin) {
    server.route("GET", "/model.gguf", HTTPReplies::resource(model));
    // The model's 3,145,805 bytes plus the margin. One byte less is refused and exactly this much
    // is accepted, so the limit is inclusive. The message rounds both figures to 2.0 GB.
    const std::int64_t needed = static_cast<std::int64_t>(model.size()) + ModelDownloader::kDiskMargin;
    free = needed - 1;
    const Outcome short_ = run(fileFor(model));
    ASSERT_FALSE(short_);
    EXPECT_EQ(short_.error(), ModelDownloadError::notEnoughDisk(needed, needed - 1));
    EXPECT_EQ(short_.error().message(),
              "Not enough disk space for the note-writing model: it needs about 2.0 GB free and this computer has 2.0 "
              "GB. Free some space and try again.");
    EXPECT_TRUE(server.requests().empty());
    free = needed;
    EXPECT_TRUE(run(fileFor(model)));
}

TEST_F(ModelDownloaderTest, TwoDownloadsOfOneFileNeverShareItsPartialFile) {
    HTTPGate& gate = server.gate();
    const auto slow = [&gate, this](HTTPExchange& exchange) {
        if (exchange.wait(gate)) HTTPReplies::resource(model)(exchange);
    };
    server.route("GET", "/model.gguf", slow);
    const GGUFFile file = fileFor(model);

    std::optional<Outcome> first;
    TaskScope scope(loop);
    scope.spawn(storeResult(downloader.download(file, {}), first));
    // Spawning alone need not have sent the request. The loop is turned until the download waits
    // on the network, and the server then confirms the request, so the first download is surely
    // under way when the second starts.
    loop.runUntilIdle();
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(30)));

    // A second download in this process is refused while the first runs, and touches nothing.
    const Outcome second = finishTask(loop, downloader.download(file, {}));
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error(), ModelDownloadError::of(Kind::alreadyDownloading));

    gate.open();
    ASSERT_TRUE(loop.runUntil([&] { return first.has_value(); }, kServicePatience));
    ASSERT_TRUE(*first) << first->error().message();
    EXPECT_TRUE(readFile(complete) == model);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(ModelDownloaderTest, APartialFileLockedByAnotherProcessIsLeftAlone) {
    std::filesystem::create_directories(library / "models");
    writeFile(partial, model.substr(0, 5000));
    // Another process's lock: an open file description of its own holding the flock.
    const int other = ::open(partial.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // An flock belongs to the open file description, not to the process, so a descriptor opened
    // separately conflicts with the downloader's even inside one process. LOCK_NB makes a failed
    // claim return at once instead of hanging the test.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    server.route("GET", "/model.gguf", HTTPReplies::resource(model));

    const Outcome refused = run(fileFor(model));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), ModelDownloadError::of(Kind::alreadyDownloading));
    EXPECT_TRUE(readFile(partial) == model.substr(0, 5000));
    EXPECT_TRUE(server.requests().empty());

    ::close(other);
    const Outcome taken = run(fileFor(model));
    ASSERT_TRUE(taken) << taken.error().message();
    EXPECT_EQ(server.requests()[0].header("Range"), "bytes=5000-");
}

TEST(PartialDownloadLock, AClaimAfterTheHolderRenamedTheFileLocksTheNewOne) {
    TemporaryDirectory folder;
    PosixFileSystem files;
    const std::filesystem::path path = folder / "m.gguf.part";
    {
        auto first = PartialDownloadLock::acquire(files, path);
        ASSERT_TRUE(first);
        EXPECT_FALSE(PartialDownloadLock::acquire(files, path));
        // An flock follows the file, not its name: after the rename `first` still locks what is
        // now m.gguf, and nothing exists under the .part name.
        std::filesystem::rename(path, folder / "m.gguf");
    }
    // The end of the block released `first`. The path has no file now, so this claim has to create
    // one, which starts empty.
    auto again = PartialDownloadLock::acquire(files, path);
    ASSERT_TRUE(again);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

// A partial file whose name cannot be checked is a file error, once, not a claim tried forever;
// the claim is given back, so a later download may take it.
TEST(PartialDownloadLock, AnUncheckableNameFailsAndGivesTheClaimBack) {
    TemporaryDirectory folder;
    PosixFileSystem disk;
    FaultInjectingFileSystem files(disk);
    const std::filesystem::path path = folder / "m.gguf.part";
    files.failFrom(FileOperation::status, 1, EACCES);
    auto refused = PartialDownloadLock::acquire(files, path);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().first, PartialDownloadLock::Failure::file);
    EXPECT_EQ(refused.error().second.errorNumber, EACCES);
    files.clearFaults();
    // Same path, same process: this would be refused if the failed attempt had kept its claim.
    EXPECT_TRUE(PartialDownloadLock::acquire(files, path));
}

}  // namespace
}  // namespace nolt::test
