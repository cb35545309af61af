// Nolt's entry written into an assistant client's own configuration file on the disk, where that
// file is the person's link to one kept elsewhere.
#include "app/assistant/AssistantSetupModel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/async/ManualLoop.h"
#include "core/async/ThreadPool.h"
#include "core/files/FreedesktopTrash.h"
#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"
#include "support/platform/FakeDesktop.h"

namespace nolt::test {
namespace {

namespace fs = std::filesystem;

// Runs the setup model against real files in a scratch folder and checks both the sentence it
// reports and what is then on the disk. The fixture lays out a home, a Codex configuration path
// and the services the model takes, and needs() hands them over afresh for each model. The link
// tests prepare the disk first, then go through addToCodex(), which chooses, writes and waits for
// the sentence. The other two read captions and warnings from the model without writing a
// configuration.
class AssistantSetupModelTest : public ::testing::Test {
protected:
    AssistantSetupModel::Needs needs() {
        return {.loop = loop,
                .workers = workers,
                .files = files,
                .libraryRoot = home / "library",
                .programFolder = home / "bin",
                .home = home,
                .desktop = desktop};
    }
    // Adds Nolt to Codex CLI's configuration and gives the sentence the sheet shows.
    std::string addToCodex() {
        // The client is chosen before the write, since that choice settles which file is edited.
        // The sentence is taken while the model is still alive.
        AssistantSetupModel model(needs());
        model.choose(AssistantSetup::Client::codex);
        model.writeConfiguration();
        return model.written().get();
    }

    // The order of these members matters: home and trash are built from scratch, config from home,
    // and desktop from trash. Destruction runs the other way, so the folder goes last.
    TemporaryDirectory scratch;
    fs::path home = scratch / "home";
    fs::path config = home / ".codex" / "config.toml";
    PosixFileSystem files;
    ManualLoop loop;
    ThreadPool workers{1, "test-setup"};
    FreedesktopTrash trash{files, scratch / "Trash", getuid()};
    FakeDesktop desktop{trash};
};

TEST_F(AssistantSetupModelTest, ALinkedConfigurationStaysALinkAndItsFileIsEdited) {
    const fs::path kept = scratch / "dotfiles" / "codex.toml";
    fs::create_directories(kept.parent_path());
    fs::create_directories(config.parent_path());
    writeFile(kept, "model = \"o3\"\n");
    // A relative target is resolved from the folder holding the link: from home/.codex, two steps
    // up is scratch, which gives scratch/dotfiles/codex.toml.
    fs::create_symlink("../../dotfiles/codex.toml", config);

    // The path stands between U+2068 and U+2069, the marks that isolate text direction, so they
    // are part of the expected sentence.
    EXPECT_EQ(addToCodex(),
              "Nolt is in \u2068~/.codex/config.toml\u2069; the earlier file is kept as "
              "\u2068~/.codex/config.toml.nolt-backup\u2069.");
    // Stops the test here if the link was replaced by a plain file, because read_symlink throws on
    // anything but a link.
    ASSERT_TRUE(fs::is_symlink(config));
    EXPECT_EQ(fs::read_symlink(config), "../../dotfiles/codex.toml");
    const std::string edited = readFile(kept);
    EXPECT_TRUE(edited.starts_with("model = \"o3\"\n")) << edited;
    EXPECT_NE(edited.find("[mcp_servers.nolt]"), std::string::npos) << edited;
    // The backup sits beside the link, under the name the sentence gives, and holds the text from
    // before the edit.
    EXPECT_EQ(readFile(config.string() + ".nolt-backup"), "model = \"o3\"\n");
    // Replaced beside itself: nothing else is left in its folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(kept.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(AssistantSetupModelTest, ALinkThatLeadsNowhereIsLeftAsItIsWithTheReason) {
    fs::create_directories(config.parent_path());
    fs::create_symlink(scratch / "unmounted" / "codex.toml", config);

    const std::string said = addToCodex();
    // Only the start is compared, up to the bracket, as the reason inside it is not fixed here.
    EXPECT_TRUE(
        said.starts_with("Nolt left \u2068~/.codex/config.toml\u2069 as it is: it is a link to a file that cannot be "
                         "reached ("))
        << said;
    ASSERT_TRUE(fs::is_symlink(config));
    EXPECT_EQ(fs::read_symlink(config), scratch / "unmounted" / "codex.toml");
    // The missing folder must not be created just to make the link work.
    EXPECT_FALSE(fs::exists(scratch / "unmounted"));
}

TEST_F(AssistantSetupModelTest, EachClientSaysWhatNoltEditsAndOnlyClaudeDesktopThatItEditsNothing) {
    const std::vector<std::pair<AssistantSetup::Client, std::string>> cases{
        {AssistantSetup::Client::claudeDesktop, "Nolt never edits other apps' settings for you."},
        // Its setup is a command the person runs, which does edit Claude Code's settings.
        {AssistantSetup::Client::claudeCode, ""},
        {AssistantSetup::Client::codex,
         "Nolt edits only \u2068~/.codex/config.toml\u2069, keeping every other entry there and a copy of the earlier file."},
        {AssistantSetup::Client::cursor,
         "Nolt edits only \u2068~/.cursor/mcp.json\u2069, keeping every other entry there and a copy of the earlier file."},
    };
    // One model serves every case, so a caption left over from the client before would fail here.
    AssistantSetupModel model(needs());
    for (const auto& [client, caption] : cases) {
        model.choose(client);
        EXPECT_EQ(model.editCaption(), caption) << AssistantSetup::identifier(client);
    }
}

TEST_F(AssistantSetupModelTest, TheSetupWarnsOfAHelperThatIsMissingOrWillMoveAway) {
    const auto executable = [](const fs::path& file) {
        fs::create_directories(file.parent_path());
        writeFile(file, "#!/bin/sh\n");
        fs::permissions(file, fs::perms::owner_all);
    };
    // The missing case cannot be staged on a machine where this helper can be run.
    if (access("/usr/local/bin/nolt-mcp", X_OK) == 0)
        GTEST_SKIP() << "an installed nolt-mcp stands in for a missing one";
    EXPECT_EQ(AssistantSetupModel(needs()).locationWarning(), AssistantSetup::reinstallWarning);
    executable(home / "bin" / "nolt-mcp");
    EXPECT_EQ(AssistantSetupModel(needs()).locationWarning(), "");

    // This helper exists and is executable, so the warning can only come from its place under
    // Downloads.
    AssistantSetupModel::Needs downloaded = needs();
    downloaded.programFolder = home / "Downloads" / "Nolt";
    executable(downloaded.programFolder / "nolt-mcp");
    EXPECT_EQ(AssistantSetupModel(downloaded).locationWarning(), AssistantSetup::moveWarning);
}

}  // namespace
}  // namespace nolt::test
