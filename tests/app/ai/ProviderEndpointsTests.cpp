// Which provider bases and model host a deployment's environment may name: HTTPS anywhere, plain
// HTTP only to this computer, and what the panels are told moved.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/ai/ProviderEndpoints.h"

namespace nolt::test {
namespace {

ProviderEndpoints read(const std::map<std::string, std::string>& environment) {
    return ProviderEndpoints::fromEnvironment([&](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    });
}

TEST(ProviderEndpoints, OnlyASecureOrLocalBaseReplacesThePublicOne) {
    const ProviderEndpoints standard;
    struct Case {
        std::string text;
        std::string base;
    };
    const std::vector<Case> cases = {
        {"https://gateway.example.com/openai/v1/", "https://gateway.example.com/openai/v1"},
        {"http://127.0.0.1:8123/v1", "http://127.0.0.1:8123/v1"},
        {"http://localhost/v1", "http://localhost/v1"},
        {"http://[::1]:9000", "http://[::1]:9000"},
        {"http://gateway.example.com/v1", standard.openAI},
        {"http://127.0.0.1.example.com/v1", standard.openAI},
        {"http://localhostile:80", standard.openAI},
        {"http://127.0.0.1:80@gateway.example.com/v1", standard.openAI},
        {"http://localhost@gateway.example.com", standard.openAI},
        {"http://localhost\\@gateway.example.com/v1", standard.openAI},
        {"http://127.0.0.1:8123/v1?from=@gateway", "http://127.0.0.1:8123/v1?from=@gateway"},
        {"ftp://127.0.0.1/v1", standard.openAI},
        {"https://", standard.openAI},
        {"", standard.openAI},
    };
    for (const Case& each : cases) {
        const ProviderEndpoints read_ = read({{"OPENAI_BASE_URL", each.text}});
        EXPECT_EQ(read_.openAI, each.base) << each.text;
        EXPECT_EQ(read_.anthropic, standard.anthropic);
    }
}

TEST(ProviderEndpoints, TheVariableThatMovedAProviderIsNamed) {
    const ProviderEndpoints moved = read({{"ANTHROPIC_BASE_URL", "https://proxy.example.com"}});
    EXPECT_EQ(moved.anthropic, "https://proxy.example.com");
    EXPECT_EQ(moved.movedBy(AIProvider::anthropic), "ANTHROPIC_BASE_URL");
    EXPECT_FALSE(moved.movedBy(AIProvider::openAI));
    EXPECT_FALSE(moved.movedBy(AIProvider::groq));
    EXPECT_FALSE(read({}).movedBy(AIProvider::anthropic));
}

TEST(ProviderEndpoints, TheModelHostMovesOnlyToASecureOrLocalSiteWithoutAPath) {
    const ProviderEndpoints standard;
    struct Case {
        std::string text;
        std::string site;
    };
    const std::vector<Case> cases = {
        {"https://models.example.com/", "https://models.example.com"},
        {"http://127.0.0.1:8124", "http://127.0.0.1:8124"},
        {"http://[::1]:8124/", "http://[::1]:8124"},
        {"https://models.example.com/mirror", standard.modelSite},
        {"http://127.0.0.1:8124?at=1", standard.modelSite},
        {"http://models.example.com", standard.modelSite},
        {"http://127.0.0.1:80@models.example.com", standard.modelSite},
        {"", standard.modelSite},
    };
    for (const Case& each : cases) {
        const ProviderEndpoints read_ = read({{"HF_ENDPOINT", each.text}});
        EXPECT_EQ(read_.modelSite, each.site) << each.text;
        EXPECT_EQ(read_.modelSiteMovedBy().has_value(), each.site != standard.modelSite) << each.text;
        EXPECT_EQ(read_.openAI, standard.openAI);
    }
}

TEST(ProviderEndpoints, OllamaMovesOnlyToAnotherPortOfThisComputer) {
    const ProviderEndpoints standard;
    struct Case {
        std::string text;
        std::string base;
    };
    const std::vector<Case> cases = {
        {"127.0.0.1:11500", "http://127.0.0.1:11500"},
        {"http://localhost:11500/", "http://localhost:11500"},
        {"[::1]:8080", "http://[::1]:8080"},
        {"127.0.0.1", "http://127.0.0.1:11434"},
        {"0.0.0.0:11434", standard.ollama},
        {"https://127.0.0.1:11500", standard.ollama},
        {"http://ollama.example.com:11434", standard.ollama},
        {"127.0.0.1:11500@ollama.example.com", standard.ollama},
        {"127.0.0.1:11500/api", standard.ollama},
        {"127.0.0.1:", standard.ollama},
        {"127.0.0.1:port", standard.ollama},
        {"", standard.ollama},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(read({{"OLLAMA_HOST", each.text}}).ollama, each.base) << each.text;
    }
    EXPECT_EQ(read({}).ollama, "http://127.0.0.1:11434");
}

}  // namespace
}  // namespace nolt::test
