#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "HTTPTransportFixture.h"
#include "core/files/FaultInjectingFileSystem.h"

namespace nolt::test {
namespace {

using Kind = HTTPError::Kind;

class HTTPDownloadTest : public HTTPTransportFixture {
protected:
    HTTPTransport::ProgressHandler record() {
        return [this](const HTTPDownloadProgress& progress) { reports.push_back(progress); };
    }

    const std::string model = resourceBytes(1024 * 1024 + 333);
    const std::filesystem::path part = folder / "model.gguf.part";
    std::vector<HTTPDownloadProgress> reports;
};

TEST_F(HTTPDownloadTest, DownloadsAWholeResourceIntoANewFile) {
    server.route("GET", "/model.gguf", HTTPReplies::resource(model));

    const auto result = finish(transport.download(get(server.url("/model.gguf")), part, 0, record()));

    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->startOffset, 0u);
    EXPECT_EQ(result->totalBytes, model.size());
    EXPECT_EQ(result->fileBytes, model.size());
    EXPECT_TRUE(readFile(part) == model);
    EXPECT_FALSE(server.requests()[0].header("Range"));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), (HTTPDownloadProgress{model.size(), model.size()}));
    EXPECT_TRUE(std::ranges::is_sorted(reports, std::ranges::less{}, &HTTPDownloadProgress::fileBytes));
}

TEST_F(HTTPDownloadTest, ResumesWhereTheFileEnds) {
    const std::size_t kept = 400'000;
    writeFile(part, model.substr(0, kept));
    server.route("GET", "/model.gguf", HTTPReplies::resource(model));

    const auto result = finish(transport.download(get(server.url("/model.gguf")), part, kept, record()));

    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(server.requests()[0].header("Range"), "bytes=400000-");
    // A compressed answer would count its range in other bytes than the file's.
    EXPECT_FALSE(server.requests()[0].header("Accept-Encoding"));
    EXPECT_EQ(result->status, 206);
    EXPECT_EQ(result->startOffset, kept);
    EXPECT_EQ(result->totalBytes, model.size());
    EXPECT_TRUE(readFile(part) == model);
    ASSERT_FALSE(reports.empty());
    EXPECT_GE(reports.front().fileBytes, kept);
}

TEST_F(HTTPDownloadTest, AServerThatIgnoresTheRangeRewritesTheFileFromItsStart) {
    // A longer, stale tail that the whole resource must replace.
    writeFile(part, std::string(model.size() + 50, 'x'));
    server.route("GET", "/model.gguf", HTTPReplies::resource(model, false));

    const auto result = finish(transport.download(get(server.url("/model.gguf")), part, 1000, record()));

    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->startOffset, 0u);
    EXPECT_TRUE(readFile(part) == model);
}

TEST_F(HTTPDownloadTest, AnAnswerThatDoesNotFitLeavesTheFileUntouched) {
    server.route("GET", "/gone", HTTPReplies::text(404, "no such model"));
    server.route("GET", "/past-the-end", HTTPReplies::resource("short"));
    server.route("GET", "/elsewhere", HTTPReplies::text(206, "wrong bytes", {{"Content-Range", "bytes 10-20/5000"}}));
    server.route("GET", "/unframed", HTTPReplies::text(206, "wrong bytes"));
    struct Case {
        std::string path;
        Kind kind;
        int status;
    };
    const std::vector<Case> cases = {
        {"/gone", Kind::httpStatus, 404},
        {"/past-the-end", Kind::httpStatus, 416},
        {"/elsewhere", Kind::unexpectedRange, 0},
        {"/unframed", Kind::unexpectedRange, 0},
    };
    const std::string kept = model.substr(0, 4000);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.path);
        writeFile(part, kept);

        const auto result = finish(transport.download(get(server.url(each.path)), part, kept.size(), record()));

        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind, each.kind);
        EXPECT_EQ(result.error().statusCode, each.status);
        EXPECT_TRUE(readFile(part) == kept);
    }
    EXPECT_TRUE(reports.empty());
    HTTPError missing = HTTPError::of(Kind::httpStatus);
    missing.statusCode = 404;
    EXPECT_EQ(missing.message(), "The server answered with an error (HTTP 404). Try again later.");
}

TEST_F(HTTPDownloadTest, ADroppedConnectionKeepsWhatArrivedForTheNextAttempt) {
    const std::size_t sent = 300'000;
    server.route("GET", "/model.gguf", HTTPReplies::truncated(200, model, sent));

    const auto broken = finish(transport.download(get(server.url("/model.gguf")), part, 0, record()));

    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().kind, Kind::connectionLost);
    EXPECT_TRUE(readFile(part) == model.substr(0, sent));

    server.route("GET", "/model.gguf", HTTPReplies::resource(model));
    const auto resumed = finish(transport.download(get(server.url("/model.gguf")), part, sent, record()));

    ASSERT_TRUE(resumed) << resumed.error().message();
    EXPECT_EQ(resumed->startOffset, sent);
    EXPECT_TRUE(readFile(part) == model);
}

TEST_F(HTTPDownloadTest, AResumePointPastTheFileIsRefusedUnsent) {
    writeFile(part, "12345");
    server.route("GET", "/model.gguf", HTTPReplies::resource(model));

    const auto result = finish(transport.download(get(server.url("/model.gguf")), part, 6, record()));

    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, Kind::invalidRequest);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(readFile(part), "12345");
}

TEST_F(HTTPDownloadTest, AFullDiskEndsTheDownloadWithTheFileError) {
    FaultInjectingFileSystem failing(files);
    CurlHTTPTransport onFailingDisk(failing);
    server.route("GET", "/model.gguf", HTTPReplies::resource(model));
    failing.failFrom(FileOperation::write, 2, ENOSPC);

    const auto result = finish(onFailingDisk.download(get(server.url("/model.gguf")), part, 0, record()));

    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, Kind::fileFailed);
    ASSERT_TRUE(result.error().file);
    EXPECT_EQ(result.error().file->errorNumber, ENOSPC);
    EXPECT_EQ(result.error().message(), "Nolt could not write to a file: No space left on device.");
}

TEST_F(HTTPDownloadTest, AStopEndsTheDownloadAndKeepsTheFile) {
    HTTPGate& rest = server.gate();
    const std::size_t first = 100'000;
    server.route("GET", "/model.gguf", [&](HTTPExchange& exchange) {
        if (!exchange.sendHead(200, {{"Content-Length", std::to_string(model.size())}})) return;
        if (!exchange.sendRaw(std::string_view(model).substr(0, first))) return;
        exchange.wait(rest);
    });
    std::optional<std::expected<HTTPDownloadResult, HTTPError>> result;
    TaskScope scope(loop);
    scope.spawn(storeResult(transport.download(get(server.url("/model.gguf")), part, 0, record()), result));
    ASSERT_TRUE(loop.runUntil([&] { return !reports.empty() && reports.back().fileBytes == first; }, kPatience));

    scope.stopAll();

    ASSERT_TRUE(loop.runUntil([&] { return result.has_value(); }, kPatience));
    ASSERT_FALSE(*result);
    EXPECT_EQ(result->error().kind, Kind::cancelled);
    EXPECT_TRUE(readFile(part) == model.substr(0, first));
    EXPECT_TRUE(server.waitForAbandonedExchanges(1, std::chrono::seconds(30)));
}

}  // namespace
}  // namespace nolt::test
