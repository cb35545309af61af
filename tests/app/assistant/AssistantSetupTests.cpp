// The configuration texts and detection of the assistant clients, read back as each client
// reads them where that matters.
#include "app/assistant/AssistantSetup.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/TestSupport.h"

#include <map>
#include <set>

namespace nolt::test {
namespace {

using AssistantSetup::Client;

// Checks the texts made for each client: snippets, quoting, detection, edited configurations and
// warnings about the helper's place. Snippets and quoted strings are compared letter by letter,
// while edited configurations are mostly written to a scratch folder and parsed by Python through
// readBack(), so that their meaning counts and not their layout. Detection and the location
// warnings get lambdas in place of the real disk and mounts. The parsing tests need
// /usr/bin/python3 with its tomllib module.
TEST(AssistantSetup, SnippetsForTheDefaultAndAMovedLibrary) {
    const std::filesystem::path helper = "/opt/nolt/bin/nolt-mcp";
    // The library is exactly where the helper would look by itself, so no argument is needed and
    // the snippets below show an empty list or none.
    const std::vector<std::string> none =
        AssistantSetup::helperArguments("/home/ann/.local/share/Nolt", "/home/ann", "/home/ann/.local/share/Nolt");
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(AssistantSetup::snippet(Client::codex, helper, none),
              "[mcp_servers.nolt]\ncommand = \"/opt/nolt/bin/nolt-mcp\"\nargs = []");
    EXPECT_EQ(AssistantSetup::snippet(Client::claudeCode, helper, none),
              "claude mcp add --scope user nolt -- /opt/nolt/bin/nolt-mcp");
    // The whole layout is pinned, including the space before each colon and "args" coming ahead of
    // "command".
    EXPECT_EQ(AssistantSetup::snippet(Client::cursor, helper, none),
              "{\n  \"mcpServers\" : {\n    \"nolt\" : {\n      \"args\" : [],\n      \"command\" : "
              "\"/opt/nolt/bin/nolt-mcp\"\n    }\n  }\n}");

    const std::vector<std::string> moved =
        AssistantSetup::helperArguments("/data/Bob's Meetings", "/home/ann", "/home/ann/.local/share/Nolt");
    EXPECT_EQ(moved, (std::vector<std::string>{"--library", "/data/Bob's Meetings"}));
    // The bare -- ends the options of claude itself, so --library reaches the helper. Inside
    // single quotes an apostrophe cannot be escaped, so the quote is closed, \' added and the
    // quote opened again: Bob's becomes 'Bob'\''s'.
    EXPECT_EQ(AssistantSetup::snippet(Client::claudeCode, helper, moved),
              "claude mcp add --scope user nolt -- /opt/nolt/bin/nolt-mcp --library '/data/Bob'\\''s Meetings'");
    EXPECT_EQ(
        AssistantSetup::snippet(Client::codex, helper, moved),
        "[mcp_servers.nolt]\ncommand = \"/opt/nolt/bin/nolt-mcp\"\nargs = [\"--library\", \"/data/Bob's Meetings\"]");
}

// A client that passes on the person's environment starts nolt-mcp where XDG_DATA_HOME points:
// a library at ~/.local/share/Nolt is named then, or the assistant would read another folder.
TEST(AssistantSetup, TheLibraryIsNamedWhenTheEnvironmentPointsNoltMcpElsewhere) {
    const std::filesystem::path plain = "/home/ann/.local/share/Nolt";
    EXPECT_TRUE(AssistantSetup::helperArguments(plain, "/home/ann", plain).empty());
    EXPECT_EQ(AssistantSetup::helperArguments(plain, "/home/ann", "/data/Nolt"),
              (std::vector<std::string>{"--library", plain.string()}));
    // Matching the environment's folder is not enough to leave the argument out: /data/Nolt is
    // still named, since a client that drops the environment would send the helper to the folder
    // under home.
    EXPECT_EQ(AssistantSetup::helperArguments("/data/Nolt", "/home/ann", "/data/Nolt"),
              (std::vector<std::string>{"--library", "/data/Nolt"}));
}

TEST(AssistantSetup, QuotingForTomlAndTheShell) {
    const std::map<std::string, std::string> toml{{"tab\there", "\"tab\\there\""},
                                                  {"cr\r", "\"cr\\u000D\""},
                                                  {"quote\"\\", "\"quote\\\"\\\\\""},
                                                  {"caf\u00e9", "\"caf\u00e9\""}};
    for (const auto& [text, quoted] : toml) EXPECT_EQ(AssistantSetup::tomlString(text), quoted) << text;
    // An empty argument needs '' or the shell would drop it. Plain path characters stay bare, and
    // single quotes keep $HOME from being expanded.
    const std::map<std::string, std::string> shell{{"", "''"},
                                                   {"a-b_c./=:@", "a-b_c./=:@"},
                                                   {"two words", "'two words'"},
                                                   {"it's", "'it'\\''s'"},
                                                   {"$HOME", "'$HOME'"}};
    for (const auto& [text, quoted] : shell) EXPECT_EQ(AssistantSetup::shellQuoted(text), quoted) << text;
}

TEST(AssistantSetup, DetectionFindsTheFirstPlaceAndAConfigurationNamingNoltMcp) {
    // Both the program and the settings folder of Claude Code are present, so the expected
    // evidence shows which of the two is reported.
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
    EXPECT_EQ(AssistantSetup::detect(Client::codex, environment),
              (AssistantSetup::Detection{.alreadyConfigured = true}));
    EXPECT_EQ(AssistantSetup::detect(Client::cursor, environment), AssistantSetup::Detection{});
}

// Runs `check` (Python) on `file`: the file as each client's own parser reads it.
int readBack(const std::filesystem::path& file, const std::string& check) {
    // The script is written beside the checked file and replaces the one from an earlier call in
    // the same folder.
    const std::filesystem::path script = file.parent_path() / "check.py";
    writeFile(script, check);
    const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + file.string() + "'";
    // Zero means that Python ran and exited normally. A parse error or a failed assert raises an
    // exception and gives another status, so callers compare with 0.
    return std::system(command.c_str());
}

TEST(AssistantSetup, TheServerEntryJoinsAClientsConfigurationKeepingEveryOtherEntry) {
    TemporaryDirectory scratch;
    const std::filesystem::path helper = "/opt/nolt/bin/nolt-mcp";
    const std::vector<std::string> arguments{"--library", "/data/Bob's Meetings"};

    // An old nolt entry is already there beside another server and an unrelated setting: the first
    // must be replaced and the other two kept.
    const std::string cursor =
        R"({"mcpServers":{"github":{"command":"gh-mcp","args":[]},"nolt":{"command":"/old"}},"theme":"dark"})";
    const auto json = AssistantSetup::withServer(Client::cursor, cursor, helper, arguments);
    ASSERT_TRUE(json) << json.error();
    writeFile(scratch / "mcp.json", *json);
    // \x27 is the apostrophe in Bob's. The escape ends there only because the s after it is not a
    // hex digit.
    EXPECT_EQ(
        readBack(
            scratch / "mcp.json",
            "import json,sys; d=json.load(open(sys.argv[1])); s=d[\"mcpServers\"]; "
            "assert d[\"theme\"]==\"dark\" and s[\"github\"][\"command\"]==\"gh-mcp\"; "
            "assert s[\"nolt\"]=={\"command\":\"/opt/nolt/bin/nolt-mcp\",\"args\":[\"--library\",\"/data/Bob\x27s Meetings\"]}"),
        0);
    // A list is valid JSON but has no place for a server entry, so it is refused like broken text.
    // Empty text is accepted as a configuration yet to be filled.
    EXPECT_FALSE(AssistantSetup::withServer(Client::cursor, "[1, 2]", helper, arguments));
    EXPECT_FALSE(AssistantSetup::withServer(Client::cursor, "{not json", helper, arguments));
    EXPECT_TRUE(AssistantSetup::withServer(Client::cursor, "", helper, arguments));

    const std::string codex =
        "model = \"o3\"\n\n[mcp_servers.nolt]\ncommand = \"/old\"\nargs = []\n\n[mcp_servers.other]\ncommand = \"x\"\n";
    // The three starting texts are a file with an old entry, one whose only line lacks its final
    // newline, so a section header joined straight to it would spoil both, and an empty one. The
    // default in d.get lets the empty file pass the model check.
    for (const std::string& before : {codex, std::string("model = \"o3\""), std::string()}) {
        const auto toml = AssistantSetup::withServer(Client::codex, before, helper, arguments);
        ASSERT_TRUE(toml);
        writeFile(scratch / "config.toml", *toml);
        EXPECT_EQ(
            readBack(
                scratch / "config.toml",
                "import tomllib,sys; d=tomllib.load(open(sys.argv[1],\"rb\")); n=d[\"mcp_servers\"][\"nolt\"]; "
                "assert n[\"command\"]==\"/opt/nolt/bin/nolt-mcp\" and n[\"args\"][1]==\"/data/Bob\x27s Meetings\"; "
                "assert d.get(\"model\",\"o3\")==\"o3\""),
            0)
            << *toml;
    }
    // Parsing cannot show that the neighbouring section kept its wording, so the text itself is
    // searched here.
    const auto replaced = AssistantSetup::withServer(Client::codex, codex, helper, arguments);
    EXPECT_NE(replaced->find("[mcp_servers.other]\ncommand = \"x\""), std::string::npos) << *replaced;
    EXPECT_EQ(replaced->find("/old"), std::string::npos) << *replaced;
}

// Each way a person's Codex file may already hold Nolt's entry, or none: the file read back by
// Python's own TOML reader holds Nolt's command and arguments and every other entry as it was.
TEST(AssistantSetup, CodexConfigurationKeepsEveryOtherEntryWhateverTheShapeOfNoltsEntry) {
    TemporaryDirectory scratch;
    const std::filesystem::path helper = "/opt/nolt/bin/nolt-mcp";
    const std::vector<std::string> arguments{"--library", "/data/Bob's \"Meetings\""};
    // TOML forbids defining the same table twice, so simply appending [mcp_servers.nolt] would
    // break the shapes that already hold the entry. Each shape also has a model and, except for
    // the last-named ones' differences in spelling, the same github server to compare.
    const std::map<std::string, std::string> files{
        {"an inline table under [mcp_servers]",
         "# my settings\nmodel = \"o3\"\n[mcp_servers]\nnolt = { command = \"/old\", args = [] }\n"
         "github = { command = \"gh-mcp\" }\n"},
        {"dotted keys at the top",
         "mcp_servers.nolt.command = \"/old\"\nmodel = \"o3\" # kept\nmcp_servers.github.command = \"gh-mcp\"\n"},
        {"dotted keys under [mcp_servers]",
         "model = \"o3\"\n[mcp_servers]\nnolt.command = \"/old\"\nnolt.env.TOKEN = \"t\"\ngithub.command = \"gh-mcp\"\n"},
        {"its own section with an env section and a multi-line array",
         "model = \"o3\"\n\n[mcp_servers.nolt]\ncommand = \"/old\"\nargs = [\n  \"a\",\n  \"b\",\n]\n"
         "startup_timeout_sec = 20\n\n[mcp_servers.nolt.env]\nTOKEN = \"t\"\n\n[mcp_servers.github]\ncommand = \"gh-mcp\"\n"},
        {"another server only", "model = \"o3\"\n[mcp_servers.github]\ncommand = \"gh-mcp\"\n"},
    };
    for (const auto& [shape, before] : files) {
        const auto toml = AssistantSetup::withServer(Client::codex, before, helper, arguments);
        ASSERT_TRUE(toml) << shape << ": " << toml.error();
        writeFile(scratch / "config.toml", *toml);
        // Two shapes carry an env table for Nolt. The default in n.get lets the others pass, while
        // a changed token still fails.
        EXPECT_EQ(
            readBack(
                scratch / "config.toml",
                "import tomllib,sys; d=tomllib.load(open(sys.argv[1],\"rb\")); s=d[\"mcp_servers\"]; n=s[\"nolt\"]; "
                "assert n[\"command\"]==\"/opt/nolt/bin/nolt-mcp\", n; "
                "assert n[\"args\"]==[\"--library\",\"/data/Bob\x27s \\\"Meetings\\\"\"], n; "
                "assert d[\"model\"]==\"o3\" and s[\"github\"]==dict(command=\"gh-mcp\"), d; "
                "assert n.get(\"env\",dict(TOKEN=\"t\"))==dict(TOKEN=\"t\"), n"),
            0)
            << shape << ":\n"
            << *toml;
        // Searching the raw text also catches an old command left behind in a comment, which the
        // parser would skip.
        EXPECT_EQ(toml->find("/old"), std::string::npos) << shape << ":\n" << *toml;
        // The TOML reader drops comments, so the person's opening comment has to be checked in the
        // text.
        if (before.starts_with("# my settings")) {
            EXPECT_TRUE(toml->starts_with("# my settings\n")) << *toml;
        }
        // Adding again changes nothing more.
        EXPECT_EQ(AssistantSetup::withServer(Client::codex, *toml, helper, arguments), *toml) << shape;
    }
    // The key must match the one in the map above, as at() throws otherwise. The timeout lies
    // inside Nolt's own section, so that section is edited and not replaced whole.
    const std::string withTimeout = files.at("its own section with an env section and a multi-line array");
    EXPECT_NE(
        AssistantSetup::withServer(Client::codex, withTimeout, helper, arguments)->find("startup_timeout_sec = 20"),
        std::string::npos);
}

TEST(AssistantSetup, CodexConfigurationRefusesAFileItCannotEditSafely) {
    const std::filesystem::path helper = "/usr/bin/nolt-mcp";
    // The first two are invalid TOML. The last two parse well, but a number cannot hold servers,
    // and the one-line inline table is refused rather than rewritten.
    const std::map<std::string, std::string> refused{
        {"not TOML", "model = \"o3\"\n[mcp_servers.nolt\ncommand = 1\n"},
        {"a twice-declared table", "[mcp_servers.nolt]\ncommand = \"a\"\n[mcp_servers.nolt]\ncommand = \"b\"\n"},
        {"mcp_servers not a table", "mcp_servers = 3\n"},
        {"servers written inline on one line",
         "mcp_servers = { nolt = { command = \"/old\" }, github = { command = \"gh\" } }\n"},
    };
    for (const auto& [shape, before] : refused) {
        const auto toml = AssistantSetup::withServer(Client::codex, before, helper, {});
        EXPECT_FALSE(toml) << shape << ":\n" << toml.value_or("");
    }
    // The fixed opening is 28 characters long, counting the space after the colon; the detail that
    // follows is left open.
    EXPECT_EQ(AssistantSetup::withServer(Client::codex, "x = [1,\n", helper, {}).error().substr(0, 28),
              "The file is not valid TOML: ");
}

TEST(AssistantSetup, AHelperPathThatWillNotKeepWorkingIsWarnedOf) {
    const std::filesystem::path home = "/home/ana";
    // Plays the part of the lookup for removable drives, giving the mount's root or nothing. The
    // closing slash in the prefix keeps a neighbour such as /media/ana/STICK2 from matching.
    const auto usbStick = [](std::string_view path) -> std::optional<std::string> {
        if (path.starts_with("/media/ana/STICK/")) return "/media/ana/STICK";
        return std::nullopt;
    };
    const std::string move(AssistantSetup::moveWarning);
    const std::string reinstall(AssistantSetup::reinstallWarning);
    // A warning of nullopt means that nothing should be said about that helper.
    struct Case {
        std::string helper;
        bool executable;
        std::optional<std::string> warning;
    };
    // The place alone does not decide: /media/ana/Data passes because the lookup does not call it
    // removable, and Desktop passes where Downloads does not. A helper that is not executable gets
    // the reinstall warning.
    const std::vector<Case> cases{
        {"/tmp/.mount_NoltAb12/usr/bin/nolt-mcp", true, move},
        {"/media/ana/STICK/Nolt/nolt-mcp", true, move},
        {"/home/ana/Downloads/Nolt/nolt-mcp", true, move},
        // Moving would not help a copy that lacks its helper.
        {"/home/ana/Applications/Nolt/nolt-mcp", false, reinstall},
        {"/usr/lib/nolt/nolt-mcp", false, reinstall},
        {"/home/ana/Desktop/Nolt/nolt-mcp", true, std::nullopt},
        {"/home/ana/.local/bin/nolt-mcp", true, std::nullopt},
        {"/media/ana/Data/nolt-mcp", true, std::nullopt},
        {"/opt/nolt/nolt-mcp", true, std::nullopt},
    };
    for (const Case& each : cases) {
        const std::optional<std::string_view> said =
            AssistantSetup::locationWarning(each.helper, home, each.executable, usbStick);
        // The returned view is copied into an optional string so that both sides have the same
        // type and no warning compares equal to nullopt.
        EXPECT_EQ(said ? std::optional<std::string>(*said) : std::nullopt, each.warning) << each.helper;
    }
}

}  // namespace
}  // namespace nolt::test
