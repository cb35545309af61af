// The configuration texts and detection of the assistant clients, read back as each client
// reads them where that matters.
#include "app/assistant/AssistantSetup.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace nolt::test {
namespace {

using AssistantSetup::Client;

TEST(AssistantSetup, SnippetsForTheDefaultAndAMovedLibrary) {
    const std::filesystem::path helper = "/opt/nolt/bin/nolt-mcp";
    const std::vector<std::string> none = AssistantSetup::helperArguments("/home/ann/.local/share/Nolt", "/home/ann");
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(AssistantSetup::snippet(Client::codex, helper, none),
              "[mcp_servers.nolt]\ncommand = \"/opt/nolt/bin/nolt-mcp\"\nargs = []");
    EXPECT_EQ(AssistantSetup::snippet(Client::claudeCode, helper, none),
              "claude mcp add --scope user nolt -- /opt/nolt/bin/nolt-mcp");
    EXPECT_EQ(AssistantSetup::snippet(Client::cursor, helper, none),
              "{\n  \"mcpServers\" : {\n    \"nolt\" : {\n      \"args\" : [],\n      \"command\" : "
              "\"/opt/nolt/bin/nolt-mcp\"\n    }\n  }\n}");

    const std::vector<std::string> moved = AssistantSetup::helperArguments("/data/Bob's Meetings", "/home/ann");
    EXPECT_EQ(moved, (std::vector<std::string>{"--library", "/data/Bob's Meetings"}));
    EXPECT_EQ(AssistantSetup::snippet(Client::claudeCode, helper, moved),
              "claude mcp add --scope user nolt -- /opt/nolt/bin/nolt-mcp --library '/data/Bob'\\''s Meetings'");
    EXPECT_EQ(AssistantSetup::snippet(Client::codex, helper, moved),
              "[mcp_servers.nolt]\ncommand = \"/opt/nolt/bin/nolt-mcp\"\nargs = [\"--library\", \"/data/Bob's Meetings\"]");
}

TEST(AssistantSetup, QuotingForTomlAndTheShell) {
    const std::map<std::string, std::string> toml{
        {"tab\there", "\"tab\\there\""}, {"cr\r", "\"cr\\u000D\""}, {"quote\"\\", "\"quote\\\"\\\\\""},
        {"caf\u00e9", "\"caf\u00e9\""}};
    for (const auto& [text, quoted] : toml) EXPECT_EQ(AssistantSetup::tomlString(text), quoted) << text;
    const std::map<std::string, std::string> shell{
        {"", "''"}, {"a-b_c./=:@", "a-b_c./=:@"}, {"two words", "'two words'"}, {"it's", "'it'\\''s'"}, {"$HOME", "'$HOME'"}};
    for (const auto& [text, quoted] : shell) EXPECT_EQ(AssistantSetup::shellQuoted(text), quoted) << text;
}

TEST(AssistantSetup, DetectionFindsTheFirstPlaceAndAConfigurationNamingNoltMcp) {
    std::set<std::filesystem::path> present{"/home/ann/.local/bin/claude", "/home/ann/.claude"};
    std::map<std::filesystem::path, std::string> texts{
        {"/home/ann/.codex/config.toml", "[mcp_servers.nolt]\ncommand = \"/usr/bin/nolt-mcp\""}};
    const AssistantSetup::Environment environment{
        .home = "/home/ann",
        .fileExists = [&](const std::filesystem::path& path) { return present.contains(path); },
        .readText = [&](const std::filesystem::path& path) -> std::optional<std::string> {
            const auto found = texts.find(path);
            return found == texts.end() ? std::nullopt : std::optional<std::string>(found->second);
        }};
    EXPECT_EQ(AssistantSetup::detect(Client::claudeCode, environment),
              (AssistantSetup::Detection{.installed = true, .evidence = "~/.local/bin/claude"}));
    // A configuration that names nolt-mcp counts even where the client itself is not found.
    EXPECT_EQ(AssistantSetup::detect(Client::codex, environment), (AssistantSetup::Detection{.alreadyConfigured = true}));
    EXPECT_EQ(AssistantSetup::detect(Client::cursor, environment), AssistantSetup::Detection{});
}

}  // namespace
}  // namespace nolt::test
