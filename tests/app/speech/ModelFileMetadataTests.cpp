// A table file without a digest of its own, downloaded against a loopback model host that
// publishes its file list per pinned revision as the real host does: the file is used only when
// its size and SHA-256 match the published ones, and a file the host says nothing about (or an
// address without a pinned revision) is never fetched, with a sentence that says why.
#include <gtest/gtest.h>

#include <fstream>

#include "app/speech/ModelDownloader.h"
#include "app/speech/ModelFileMetadata.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "core/base/SHA256.h"
#include "core/files/PosixFileSystem.h"
#include "platform/http/CurlHTTPTransport.h"
#include "support/FinishTask.h"
#include "support/TestSupport.h"
#include "support/http/HTTPReplies.h"
#include "support/http/LoopbackHTTPServer.h"

namespace nolt::test {
namespace {

using Kind = ModelDownloadError::Kind;
constexpr std::string_view kCommit = "675cff42a74c774d6cb76f76d8eacb49b48c9b93";

// Builds two entries: a README without an "lfs" object and the wanted file with one. The digest
// that counts is the oid inside "lfs"; the outer oid "b1" must be passed over. With the README
// first, a reader has to search by path and cannot take the first element.
std::string listing(std::string_view path, std::string_view sha, std::int64_t size) {
    return R"([{"type":"file","path":"README.md","size":12,"oid":"abc"},)"
           R"({"type":"file","path":")" +
           std::string(path) + R"(","size":)" + std::to_string(size) + R"(,"oid":"b1","lfs":{"oid":")" +
           std::string(sha) + R"(","size":)" + std::to_string(size) + R"(,"pointerSize":135}}])";
}

TEST(ModelFileMetadata, TheFileListOfAPinnedRevision) {
    const std::string base = "https://host.example/google/gemma-gguf/resolve/" + std::string(kCommit);
    // The address is split at /resolve/ and the commit: the part before names the repository, the
    // part after is the path in it. For a subfolder the folder appears in both results, since the
    // list is asked for per folder ("/q4") while the path looked up in it stays whole
    // ("q4/gemma.gguf").
    EXPECT_EQ(ModelFileMetadata::listing(base + "/gemma.gguf"),
              (ModelFileMetadata::Listing{
                  "https://host.example/api/models/google/gemma-gguf/tree/" + std::string(kCommit), "gemma.gguf"}));
    EXPECT_EQ(ModelFileMetadata::listing(base + "/q4/gemma.gguf"),
              (ModelFileMetadata::Listing{
                  "https://host.example/api/models/google/gemma-gguf/tree/" + std::string(kCommit) + "/q4",
                  "q4/gemma.gguf"}));
    // None of these has a list address: a branch name, whose content can change, an address with
    // no revision, a path with "..", a query string, and a bare file name without a host.
    for (const std::string& url : {std::string("https://host.example/google/gemma-gguf/resolve/main/gemma.gguf"),
                                   std::string("https://host.example/model.gguf"), base + "/../x.gguf",
                                   base + "/gemma.gguf?download=1", std::string("gemma.gguf")}) {
        EXPECT_EQ(ModelFileMetadata::listing(url), std::nullopt) << url;
    }
    const std::string digest(64, 'a');
    EXPECT_EQ(ModelFileMetadata::read(listing("gemma.gguf", digest, 42), "gemma.gguf"),
              (ModelFileMetadata{digest, 42, {}}));
    // A branch address is split around the branch name, so the second and third parts with a
    // commit id between them give the pinned address. The first part is where the host says which
    // commit that is.
    EXPECT_EQ(ModelFileMetadata::branch("https://host.example/ggerganov/whisper.cpp/resolve/main/ggml-base.bin"),
              (ModelFileMetadata::Branch{"https://host.example/api/models/ggerganov/whisper.cpp/revision/main",
                                         "https://host.example/ggerganov/whisper.cpp/resolve/", "/ggml-base.bin"}));
    EXPECT_EQ(ModelFileMetadata::branch(base + "/gemma.gguf"), std::nullopt);
    EXPECT_EQ(ModelFileMetadata::commitOf(R"({"sha":")" + std::string(kCommit) + R"("})"), std::string(kCommit));
    // The id the host names becomes part of an address, so a branch name in its place is refused.
    EXPECT_EQ(ModelFileMetadata::commitOf(R"({"sha":"main"})"), std::nullopt);
    EXPECT_FALSE(ModelFileMetadata::read(listing("gemma.gguf", digest, 42), "README.md"));  // no lfs entry
    EXPECT_FALSE(ModelFileMetadata::read(listing("gemma.gguf", "short", 42), "gemma.gguf"));
    EXPECT_FALSE(ModelFileMetadata::read("{}", "gemma.gguf"));
}

TEST(ModelFileMetadata, AMirrorServesTheSamePathsOnItsOwnSite) {
    const std::string pinned =
        "https://huggingface.co/google/gemma-gguf/resolve/" + std::string(kCommit) + "/gemma.gguf";
    // Scheme and host are replaced and the path stays, so listing() works on the mirrored address
    // too, with its port and plain http. An address without a path becomes the site alone, and
    // text without a scheme comes back unchanged.
    const std::string mirrored = ModelFileMetadata::onSite(pinned, "http://127.0.0.1:8124");
    EXPECT_EQ(mirrored, "http://127.0.0.1:8124/google/gemma-gguf/resolve/" + std::string(kCommit) + "/gemma.gguf");
    EXPECT_EQ(ModelFileMetadata::listing(mirrored)->url,
              "http://127.0.0.1:8124/api/models/google/gemma-gguf/tree/" + std::string(kCommit));
    EXPECT_EQ(ModelFileMetadata::onSite("https://huggingface.co", "https://mirror.example"), "https://mirror.example");
    EXPECT_EQ(ModelFileMetadata::onSite("gemma.gguf", "https://mirror.example"), "gemma.gguf");
}

// The file list is served at treePath() and the file at path(), both under the same commit. file()
// has an empty digest, so the downloader has to read the list before it fetches. The tests vary
// what the list says and use downloads() to see whether the file itself was requested.
class PublishedDigestTest : public ::testing::Test {
protected:
    std::string path() const { return "/google/gemma-gguf/resolve/" + std::string(kCommit) + "/gemma.gguf"; }
    std::string treePath() const { return "/api/models/google/gemma-gguf/tree/" + std::string(kCommit); }
    GGUFFile file() const {
        return GGUFFile{server.url(path()), "", static_cast<std::int64_t>(model.size()), "gemma.gguf"};
    }

    std::expected<std::filesystem::path, ModelDownloadError> download(const GGUFFile& wanted) {
        return finishTask(loop, downloader.download(wanted, {}));
    }
    std::size_t downloads() const {
        std::size_t count = 0;
        // Requests for the list are left out. They happen even when the file must not be fetched,
        // so the size of the whole log would not tell the two apart.
        for (const RecordedHTTPRequest& request : server.requests()) count += request.path == path() ? 1 : 0;
        return count;
    }

    ManualLoop loop;
    PosixFileSystem files;
    LoopbackHTTPServer server;
    TemporaryDirectory library;
    CurlHTTPTransport transport{files};
    LocalModelStore store{files, library.path()};
    // An empty optional skips the disk check, so these tests do not depend on the free space of
    // the machine.
    ModelDownloader downloader{store, transport, loop.clock(), [] { return std::optional<std::int64_t>(); }};
    const std::string model = std::string(300'000, 'g') + "end";
};

TEST_F(PublishedDigestTest, ThePublishedDigestAndSizeVerifyTheDownload) {
    server.route("GET", treePath(),
                 HTTPReplies::json(200, listing("gemma.gguf", SHA256::hexDigest(model), model.size())));
    server.route("GET", path(), HTTPReplies::resource(model));
    auto done = download(file());
    ASSERT_TRUE(done) << done.error().message();
    EXPECT_EQ(std::filesystem::file_size(*done), model.size());
}

TEST_F(PublishedDigestTest, WhatDoesNotMatchThePublishedFileIsNotKept) {
    server.route("GET", path(), HTTPReplies::resource(model));
    server.route("GET", treePath(),
                 HTTPReplies::json(200, listing("gemma.gguf", SHA256::hexDigest("another file"), model.size())));
    EXPECT_EQ(download(file()), std::unexpected(ModelDownloadError::of(Kind::hashMismatch)));
    EXPECT_FALSE(std::filesystem::exists(library / "models/gemma.gguf"));
    EXPECT_FALSE(std::filesystem::exists(library / "models/gemma.gguf.part"));

    // A published size other than the table's: nothing is fetched.
    const std::size_t before = downloads();
    // The table says 300,003 bytes and the list now says 7. The two disagree before a byte is
    // fetched, so the count of file requests stays as the first half left it.
    server.route("GET", treePath(), HTTPReplies::json(200, listing("gemma.gguf", SHA256::hexDigest(model), 7)));
    EXPECT_EQ(download(file()),
              std::unexpected(ModelDownloadError::sizeMismatch(static_cast<std::int64_t>(model.size()), 7)));
    EXPECT_EQ(downloads(), before);
}

TEST_F(PublishedDigestTest, AFileWhoseDigestCannotBeHadIsNeverFetched) {
    server.route("GET", path(), HTTPReplies::resource(model));
    server.route("GET", treePath(), HTTPReplies::json(200, R"([{"type":"file","path":"gemma.gguf","size":3}])"));
    auto unpublished = download(file());
    ASSERT_FALSE(unpublished);
    EXPECT_EQ(unpublished.error().kind, Kind::unverifiable);
    EXPECT_EQ(unpublished.error().message(),
              "The model host doesn't publish a checksum for this file, so Nolt can't check a download of it. Update "
              "Nolt to get the model's details.");

    server.route("GET", treePath(), HTTPReplies::text(503, "busy"));
    auto unavailable = download(file());
    ASSERT_FALSE(unavailable);
    EXPECT_EQ(
        unavailable.error().message(),
        "Nolt couldn't read this model's checksum from its host (error 503), so nothing was downloaded. Try again "
        "later.");

    // Offline: the host cannot be reached, and the sentence says what to do once.
    GGUFFile unreachable = file();
    // The connection to this loopback port is expected to fail. The transport's reason, with
    // "connect" in it, becomes part of the sentence shown.
    unreachable.url = "http://127.0.0.1:9" + path();
    auto offline = download(unreachable);
    ASSERT_FALSE(offline);
    const std::string said = offline.error().message();
    EXPECT_TRUE(said.starts_with("Nolt couldn't read this model's checksum from its host, so nothing was downloaded. "))
        << said;
    EXPECT_NE(said.find("connect"), std::string::npos) << said;
    std::size_t tries = 0;
    // The transport's reason could bring its own advice to try again, so the phrase is counted.
    // Each search starts one past the last hit, which finds a second one if there is one.
    for (std::size_t at = said.find("try again"); at != std::string::npos; at = said.find("try again", at + 1)) ++tries;
    EXPECT_EQ(tries, 1u) << said;

    GGUFFile elsewhere = file();
    elsewhere.url = server.url("/gemma.gguf");
    EXPECT_EQ(download(elsewhere), std::unexpected(ModelDownloadError::of(Kind::unverifiable)));
    EXPECT_EQ(downloads(), 0u);
}

TEST_F(PublishedDigestTest, ABranchIsPinnedToTheCommitTheHostNamesWithTheHostsSize) {
    server.route("GET", "/api/models/google/gemma-gguf/revision/main",
                 HTTPReplies::json(200, R"({"id":"google/gemma-gguf","sha":")" + std::string(kCommit) + R"("})"));
    server.route("GET", treePath(),
                 HTTPReplies::json(200, listing("gemma.gguf", SHA256::hexDigest(model), model.size())));
    server.route("GET", path(), HTTPReplies::resource(model));
    // Neither digest nor size is given, so both must come from the host: revision/main yields the
    // commit, the tree of that commit yields digest and size, and the file is fetched from the
    // address with the commit in it. The branch address has no route of its own.
    GGUFFile branch{server.url("/google/gemma-gguf/resolve/main/gemma.gguf"), "", 0, "gemma.gguf"};
    auto done = download(branch);
    ASSERT_TRUE(done) << done.error().message();
    EXPECT_EQ(downloads(), 1u);  // from the pinned commit, never from the branch
    EXPECT_EQ(std::filesystem::file_size(*done), model.size());

    server.route("GET", "/api/models/google/gemma-gguf/revision/next", HTTPReplies::json(200, R"({"sha":"tip"})"));
    // Without this, the file finished above could be taken as it is and the new branch name would
    // not be looked up.
    std::filesystem::remove_all(library / "models");
    branch.url = server.url("/google/gemma-gguf/resolve/next/gemma.gguf");
    auto unknown = download(branch);
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().kind, Kind::unverifiable);
}

}  // namespace
}  // namespace nolt::test

namespace nolt::test {
namespace {

// A body longer than the file, or without end, stops at the file's size: nothing past it is
// written, and nothing of it is kept.
TEST_F(PublishedDigestTest, ABodyThatRunsPastTheFileStopsAtItsSize) {
    const std::string digest = SHA256::hexDigest(model);
    for (const bool endless : {false, true}) {
        SCOPED_TRACE(endless ? "endless" : "longer");
        server.route("GET", path(), [endless](HTTPExchange& exchange) {
            // A chunked reply carries no Content-Length, so the client cannot refuse it by size up
            // front and has to count. Four pieces are 262,144 bytes and five are 327,680, so the
            // size of 300,003 is passed in the fifth.
            if (!exchange.sendChunkedHead(200)) return;
            const std::string piece(64 * 1024, 'x');
            // The endless reply stops when sendChunk fails, that is when the client has dropped
            // the connection. The shorter one ends after 8 pieces, 524,288 bytes, which is also
            // past the file's size.
            for (int pieces = 0; endless || pieces < 8; ++pieces) {
                if (!exchange.sendChunk(piece)) return;  // the client went away
            }
            exchange.endChunks();
        });
        const GGUFFile pinned{server.url(path()), digest, static_cast<std::int64_t>(model.size()), "gemma.gguf"};
        auto outcome = download(pinned);
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().kind, Kind::sizeMismatch);
        EXPECT_GT(outcome.error().actual, static_cast<std::int64_t>(model.size()));
        EXPECT_FALSE(std::filesystem::exists(library / "models/gemma.gguf.part"));
        EXPECT_FALSE(std::filesystem::exists(library / "models/gemma.gguf"));
    }
}

// A whole file of another size in answer to a resumed request leaves the partial download as
// it was, for a later resume.
TEST_F(PublishedDigestTest, AWrongWholeFileLeavesThePartialDownloadAlone) {
    std::filesystem::create_directories(library / "models");
    {
        // The surrounding block closes the stream, so the 1,000 bytes are written out before the
        // download looks at the file.
        std::ofstream part(library / "models/gemma.gguf.part", std::ios::binary);
        part << model.substr(0, 1000);
    }
    // `false` ignores the Range header, so 5,000 bytes come as a whole file. Their length already
    // rules them out against 300,003, and the 1,000 kept bytes must not be cut or overwritten for
    // them.
    server.route("GET", path(), HTTPReplies::resource(std::string(5000, 'w'), false));
    const GGUFFile pinned{server.url(path()), SHA256::hexDigest(model), static_cast<std::int64_t>(model.size()),
                          "gemma.gguf"};
    EXPECT_EQ(download(pinned),
              std::unexpected(ModelDownloadError::sizeMismatch(static_cast<std::int64_t>(model.size()), 5000)));
    EXPECT_EQ(std::filesystem::file_size(library / "models/gemma.gguf.part"), 1000u);
    EXPECT_EQ(server.requests().back().header("Range"), "bytes=1000-");
}

}  // namespace
}  // namespace nolt::test
