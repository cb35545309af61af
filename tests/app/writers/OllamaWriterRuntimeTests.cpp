// The Ollama writer runtime's status, download and test answer against the loopback server
// answering as Ollama, and its lookup of the installed program.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "OllamaFixture.h"
#include "app/writers/OllamaWriterRuntime.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

using Status = LocalRuntimeStatus;

class OllamaWriterRuntimeTest : public OllamaFixture {
protected:
    std::filesystem::path program(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        const auto path = folder / "ollama";
        std::ofstream(path) << "#!/bin/sh\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }

    TemporaryDirectory folder;
    std::filesystem::path systemWide = folder / "usr/local/bin/ollama";
    std::filesystem::path personal = folder / "home/.local/bin/ollama";
    OllamaWriterRuntime runtime{client, files, {systemWide, personal}};
};

TEST_F(OllamaWriterRuntimeTest, ARunningServiceOffersItsLocalModels) {
    server.route("GET", "/api/version", OllamaReplies::version("0.12.3"));
    server.route("GET", "/api/tags",
                 OllamaReplies::tags({{"zeta:1b", 10}, {"gpt-oss:20b-CLOUD", 10}, {"empty:1b", 0}, {"alpha:1b", 10}}));
    EXPECT_EQ(finish(runtime.status()), Status::running({"alpha:1b", "zeta:1b"}));
    // A model list that fails leaves the service running without models.
    server.route("GET", "/api/tags", HTTPReplies::json(500, R"({"error":"busy"})"));
    EXPECT_EQ(finish(runtime.status()), Status::running({}));
    EXPECT_EQ(runtime.name(), "Ollama");
}

TEST_F(OllamaWriterRuntimeTest, AServiceThatDoesNotAnswerIsNotRunningOrNotInstalled) {
    server.route("GET", "/api/version", HTTPReplies::json(500, ""));
    EXPECT_EQ(finish(runtime.status()), Status::of(Status::Kind::notInstalled));
    EXPECT_EQ(runtime.applicationURL(), std::nullopt);

    program(personal.parent_path());
    EXPECT_EQ(finish(runtime.status()), Status::of(Status::Kind::notRunning));
    EXPECT_EQ(runtime.applicationURL(), personal);
    program(systemWide.parent_path());
    EXPECT_EQ(runtime.applicationURL(), systemWide);
    // One the system will not let this process run is passed over for the next place (its
    // status is the first look, its execute permission the second).
    FaultInjectingFileSystem refusing(files);
    refusing.failNth(FileOperation::status, 2, EACCES);
    OllamaWriterRuntime refused{client, refusing, {systemWide, personal}};
    EXPECT_EQ(refused.applicationURL(), personal);

    // A file that cannot run is no program.
    OllamaWriterRuntime other{client, files, {folder / "plain"}};
    std::ofstream(folder / "plain") << "text";
    EXPECT_EQ(other.applicationURL(), std::nullopt);
}

TEST_F(OllamaWriterRuntimeTest, AProgramOnPathIsFoundAfterTheUsualPlaces) {
    using Places = std::vector<std::filesystem::path>;
    const Places usual{"/usr/local/bin/ollama", "/usr/bin/ollama", "/home/ann/.local/bin/ollama"};
    EXPECT_EQ(OllamaWriterRuntime::places("/home/ann", nullptr), usual);
    Places onPath = usual;
    onPath.insert(onPath.end(), {"/opt/ollama/bin/ollama", "/snap/bin/ollama"});
    // Relative and empty folders are skipped, and a folder already looked at is not repeated.
    EXPECT_EQ(OllamaWriterRuntime::places("/home/ann", "/opt/ollama/bin:bin::/usr/bin:/snap/bin:"), onPath);
    EXPECT_EQ(OllamaWriterRuntime::places("", "/usr/bin").size(), 2u);

    const std::filesystem::path own = folder / "opt/bin";
    program(own);
    const Places found = OllamaWriterRuntime::places(nullptr, own.c_str());
    OllamaWriterRuntime onPathRuntime{client, files, {systemWide, found.back()}};
    EXPECT_EQ(onPathRuntime.applicationURL(), own / "ollama");
}

TEST_F(OllamaWriterRuntimeTest, DownloadsAndTestsGoThroughTheClientsGuards) {
    EXPECT_EQ(finish(runtime.testGeneration("gpt-oss:120b-cloud")).error().message(),
              "Cloud Ollama models are disabled in Nolt. Choose a downloaded local model.");
    EXPECT_EQ(finish(runtime.download("llama3.2:1b", {})).error().message(),
              "Nolt only downloads the local models it has tested. You can manage other models in Ollama.");
    EXPECT_TRUE(server.requests().empty());

    installRecommended();
    server.route("POST", "/api/chat",
                 OllamaReplies::chat([](const auto& messages) { return messages.system + " / " + messages.user; }));
    const auto answer = finish(runtime.testGeneration(std::string(kRecommended)));
    ASSERT_TRUE(answer) << answer.error().message();
    EXPECT_EQ(*answer, "Reply with one short sentence. / Say that the local note writer is ready.");

    server.route(
        "POST", "/api/pull",
        OllamaReplies::pull({R"({"status":"pulling 1a","total":4,"completed":1})", R"({"status":"success"})"}));
    // The progress owns what it reports into, as the setup panel's does, so the function is
    // held on the heap and a second destruction of it would be a double free.
    const auto heard = std::make_shared<std::vector<std::string>>();
    const auto pulled =
        finish(runtime.download("qwen3:4b", [heard](const std::string& status, std::optional<double> f) {
            heard->push_back(status + (f ? " " + std::to_string(static_cast<int>(*f * 100)) : ""));
        }));
    ASSERT_TRUE(pulled) << pulled.error().message();
    EXPECT_EQ(*heard, (std::vector<std::string>{"pulling 1a 25", "success"}));
}

}  // namespace
}  // namespace nolt::test
