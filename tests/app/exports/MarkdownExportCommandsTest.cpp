// "Export as Markdown…" asked through the prompt center and the app's own folder panel, as the
// window asks: one start shows the switches, then the folder panel, then the alert of what was
// written. A second start while the first one's switches or panel are asked (the one press
// reaching the commands twice) adds no alert, no panel and no export; once the choice is made,
// the next start asks again.
#include <gtest/gtest.h>

#include "app/base/FilePanels.h"
#include "app/capture/MemoryDefaults.h"
#include "app/exports/MarkdownExportCommands.h"
#include "app/pipeline/PipelineStore.h"
#include "support/app/FakeDemoMeetings.h"
#include "support/platform/FakeDesktop.h"

namespace nolt::test {
namespace {

namespace fs = std::filesystem;

class MarkdownExportCommandsTest : public PipelineStore {
protected:
    const Prompt* shown() const {
        const std::shared_ptr<PendingQuestion>& current = prompts.current().get();
        return current ? &current->prompt() : nullptr;
    }
    std::size_t notes() const {
        std::size_t count = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(vault))
            count += entry.path().extension() == ".md";
        return count;
    }

    MemoryDefaults defaults;
    PromptCenter prompts;
    FakeDesktop desktop{services.trash};
    FakeDemoMeetings demos;
    FilePanels panels{prompts};
    fs::path vault = scratch / "Vault";
    std::unique_ptr<MarkdownExportCommands> commands;

    void SetUp() override {
        PipelineStore::SetUp();
        fs::create_directories(vault);
        commands = std::make_unique<MarkdownExportCommands>(
            MarkdownExportCommands::Services{.common = {.loop = loop,
                                                        .workers = services.workers,
                                                        .files = services.files,
                                                        .store = *store,
                                                        .defaults = defaults,
                                                        .questions = prompts,
                                                        .desktop = desktop,
                                                        .alert = alert()},
                                             .panels = panels,
                                             .prompts = prompts,
                                             .demos = demos,
                                             .appVersion = "test"});
    }
    void TearDown() override { commands.reset(); }
};

TEST_F(MarkdownExportCommandsTest, OneStartAsksOnceEvenWhenItArrivesTwice) {
    Meeting meeting(Timestamp::fromUnixSeconds(1'700'000'000));
    meeting.title = "Weekly sync";
    add(meeting);

    commands->exportMeeting(meeting);
    loop.runUntilIdle();
    commands->exportMeeting(meeting);
    loop.runUntilIdle();
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->buttons.front().label, "Choose Folder…");
    EXPECT_EQ(prompts.waiting(), 0u);

    ASSERT_TRUE(prompts.current().get()->answer(PromptChoice{0, {false, false, false}}));
    loop.runUntilIdle();
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->kind, Prompt::Kind::chooseFolder);
    // The panel is up: a start now is the same press again.
    commands->exportMeeting(meeting);
    loop.runUntilIdle();
    EXPECT_EQ(prompts.waiting(), 0u);

    ASSERT_TRUE(prompts.current().get()->answer(std::vector<fs::path>{vault}));
    ASSERT_TRUE(loop.runUntil([&] { return shown() != nullptr; }, 30));
    EXPECT_EQ(shown()->title, "Exported \u201C\u2068Weekly sync\u2069\u201D");
    EXPECT_EQ(prompts.waiting(), 0u);
    prompts.current().get()->dismiss();
    loop.runUntilIdle();
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(notes(), 1u);

    // Chosen and written: the next start asks again.
    commands->exportMeeting(meeting);
    loop.runUntilIdle();
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->buttons.front().label, "Choose Folder…");
    prompts.current().get()->dismiss();
    loop.runUntilIdle();
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(notes(), 1u);
}

}  // namespace
}  // namespace nolt::test
