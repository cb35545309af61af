// File panels through the prompt center, on virtual time: the panel shown, and the answer the
// asking task gets when the person chooses, cancels, or the task is stopped.
#include <gtest/gtest.h>

#include "app/base/FilePanels.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "support/AsyncTesting.h"

namespace nolt {
namespace {

using Chosen = std::optional<std::filesystem::path>;

class FilePanelsTest : public ::testing::Test {
protected:
    ManualLoop loop;
    PromptCenter prompts;
    FilePanels panels{prompts};
    TaskScope asking{loop};
};

TEST_F(FilePanelsTest, ShowsThePanelAndGivesTheChosenPath) {
    std::optional<Chosen> chosen;
    asking.spawn(test::storeResult(panels.choose({.kind = FilePanelRequest::Kind::saveFile,
                                                  .title = "Export Notes",
                                                  .message = "Saves the notes as Markdown.",
                                                  .acceptLabel = "Export",
                                                  .directory = "/home/someone/Documents",
                                                  .suggestedName = "Weekly sync.md",
                                                  .nameFilters = {"Markdown (*.md)"}}),
                                   chosen));
    loop.runUntilIdle();
    ASSERT_NE(prompts.current().get(), nullptr);
    const Prompt& shown = prompts.current().get()->prompt();
    EXPECT_EQ(shown.kind, Prompt::Kind::saveFile);
    EXPECT_EQ(shown.title, "Export Notes");
    EXPECT_EQ(shown.message, "Saves the notes as Markdown.");
    EXPECT_EQ(shown.buttons, (std::vector<PromptButton>{{"Export", PromptButton::Role::primary}}));
    EXPECT_EQ(shown.directory, "/home/someone/Documents");
    EXPECT_EQ(shown.suggestedName, "Weekly sync.md");
    EXPECT_EQ(shown.nameFilters, std::vector<std::string>{"Markdown (*.md)"});

    EXPECT_TRUE(prompts.current().get()->answer(std::vector<std::filesystem::path>{"/tmp/a.md", "/tmp/b.md"}));
    loop.runUntilIdle();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, Chosen(std::filesystem::path("/tmp/a.md")));
    EXPECT_EQ(prompts.current().get(), nullptr);
}

TEST_F(FilePanelsTest, SeveralFilesComeBackInThePanelsOrder) {
    std::optional<std::vector<std::filesystem::path>> chosen;
    asking.spawn(test::storeResult(panels.chooseFiles({.kind = FilePanelRequest::Kind::openFiles, .title = "Attach"}),
                                   chosen));
    loop.runUntilIdle();
    ASSERT_NE(prompts.current().get(), nullptr);
    EXPECT_EQ(prompts.current().get()->prompt().kind, Prompt::Kind::openFiles);
    const std::vector<std::filesystem::path> picked{"/tmp/b.pdf", "/tmp/a.txt", "/tmp/c.png"};
    EXPECT_TRUE(prompts.current().get()->answer(picked));
    loop.runUntilIdle();
    EXPECT_EQ(chosen, picked);

    chosen.reset();
    asking.spawn(test::storeResult(panels.chooseFiles({.kind = FilePanelRequest::Kind::openFiles}), chosen));
    loop.runUntilIdle();
    prompts.current().get()->dismiss();
    loop.runUntilIdle();
    EXPECT_EQ(chosen, std::vector<std::filesystem::path>{});
}

TEST_F(FilePanelsTest, APanelWithoutATitleSaysWhatItIsForInItsTitleBar) {
    std::optional<Chosen> chosen;
    asking.spawn(test::storeResult(panels.choose({.kind = FilePanelRequest::Kind::chooseFolder,
                                                  .message = "Choose a folder for the copy.",
                                                  .acceptLabel = "Export bundle"}),
                                   chosen));
    loop.runUntilIdle();
    ASSERT_NE(prompts.current().get(), nullptr);
    const Prompt& shown = prompts.current().get()->prompt();
    EXPECT_EQ(shown.title, "Choose a folder for the copy.");
    EXPECT_EQ(shown.buttons, (std::vector<PromptButton>{{"Export bundle", PromptButton::Role::primary}}));
    prompts.current().get()->dismiss();
    loop.runUntilIdle();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, Chosen());
}

TEST_F(FilePanelsTest, CancelOrStopGiveNothing) {
    std::optional<Chosen> cancelled, stopped;
    asking.spawn(test::storeResult(panels.choose({.kind = FilePanelRequest::Kind::chooseFolder}), cancelled));
    loop.runUntilIdle();
    prompts.current().get()->dismiss();
    loop.runUntilIdle();
    ASSERT_TRUE(cancelled.has_value());
    EXPECT_EQ(*cancelled, Chosen());

    TaskScope other(loop);
    other.spawn(test::storeResult(panels.choose({.kind = FilePanelRequest::Kind::openFile}), stopped));
    loop.runUntilIdle();
    other.stopAll();
    loop.runUntilIdle();
    ASSERT_TRUE(stopped.has_value());
    EXPECT_EQ(*stopped, Chosen());
    EXPECT_EQ(prompts.current().get(), nullptr);
}

}  // namespace
}  // namespace nolt
