// The project history sheet over a real meeting store: its scope choices, a load that waits
// out the typing pause and then counts the meetings in scope, and a folder scope that falls
// back to no scope when its folder is deleted.
#include "app/people/ProjectHistorySheet.h"

#include <gtest/gtest.h>

#include "support/app/FakeClipboard.h"
#include "support/app/FakeMeetingOpener.h"
#include "support/app/FakePassagePlayer.h"
#include "support/app/FakeProjectHistoryWindow.h"
#include "support/app/StoreServices.h"

namespace nolt::test {
namespace {

class ProjectHistorySheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = services.open(scratch / "library");
        ASSERT_TRUE(store);
        meetingID = store->create(MeetingCaptureMode::thisComputer).id;
        sheet = std::make_unique<ProjectHistorySheet>(ProjectHistorySheet::Services{.loop = services.loop,
                                                                                    .workers = services.workers,
                                                                                    .files = services.files,
                                                                                    .store = *store,
                                                                                    .audio = audio,
                                                                                    .opener = opener,
                                                                                    .clipboard = clipboard,
                                                                                    .window = window});
    }
    std::vector<std::string> labels() const {
        std::vector<std::string> shown;
        for (const ProjectHistorySheet::ScopeChoice& choice : sheet->scopeChoices()) shown.push_back(choice.label);
        return shown;
    }
    void loaded() {
        services.loop.advance(0.15);
        ASSERT_TRUE(services.loop.runUntil([&] { return !sheet->loading(); }, 30));
    }

    TemporaryDirectory scratch;
    StoreServices services{scratch / "Trash", StoreServices::Files::plain};
    std::unique_ptr<MeetingStore> store;
    UUID meetingID;
    FakePassagePlayer audio;
    FakeClipboard clipboard;
    FakeMeetingOpener opener;
    FakeProjectHistoryWindow window;
    std::unique_ptr<ProjectHistorySheet> sheet;
};

TEST_F(ProjectHistorySheetTest, LoadsTheScopeAfterThePauseAndOffersLinkedConversationsOnlyForThem) {
    sheet->open(std::nullopt);
    services.loop.runUntilIdle();
    EXPECT_FALSE(sheet->loading()) << "no scope loads at once";
    EXPECT_EQ(sheet->footer(), "0 shown \u00B7 0 notes in scope");
    EXPECT_EQ(labels(), std::vector<std::string>{"Choose a folder or tag"});
    EXPECT_FALSE(sheet->canCopy());

    sheet->open(ProjectHistory::Scope{ProjectHistory::Scope::Meetings{{meetingID}}});
    services.loop.runUntilIdle();
    EXPECT_TRUE(sheet->loading()) << "waits for the typing pause";
    loaded();
    EXPECT_EQ(sheet->footer(), "0 shown \u00B7 1 notes in scope");
    EXPECT_EQ(labels(), (std::vector<std::string>{"Choose a folder or tag", "Linked conversations"}));

    const std::optional<MeetingFolder> folder = store->createFolder("Launch");
    ASSERT_TRUE(folder);
    EXPECT_EQ(labels().back(), "Folder: \u2068Launch\u2069");
    // A tag is a person's or an assistant's: one that reverses or cuts the text stays inside its choice.
    store->setTags({std::string("Q3 \u202Eplan") + '\0' + "x"}, meetingID);
    EXPECT_EQ(labels().back(), "Tag: #\u2068Q3 planx\u2069");
    sheet->setScope(ProjectHistory::Scope{ProjectHistory::Scope::Folder{folder->id}});
    loaded();
    EXPECT_EQ(sheet->footer(), "0 shown \u00B7 0 notes in scope");
    store->deleteFolder(folder->id);
    services.loop.runUntilIdle();
    EXPECT_FALSE(sheet->scope()) << "a deleted folder's scope falls back to none";
}

TEST_F(ProjectHistorySheetTest, ASearchTypedAndErasedWithinThePauseEndsLoaded) {
    sheet->open(ProjectHistory::Scope{ProjectHistory::Scope::Meetings{{meetingID}}});
    loaded();
    sheet->setQuery("l");
    services.loop.runUntilIdle();
    EXPECT_TRUE(sheet->loading());
    // Back to the text that was loaded before the pause ended: the sheet loads it again.
    sheet->setQuery("");
    loaded();
    EXPECT_FALSE(sheet->loading());
    EXPECT_EQ(sheet->footer(), "0 shown \u00B7 1 notes in scope");
}

TEST_F(ProjectHistorySheetTest, ACopyLeftBehindByAClosedSheetNeverReachesTheNextOpening) {
    const ProjectHistory::Scope linked{ProjectHistory::Scope::Meetings{{meetingID}}};
    sheet->open(linked);
    loaded();
    sheet->copyShown();
    sheet->close();
    sheet->open(linked);
    // One worker: the copy's build ends before the new opening's load does.
    loaded();
    EXPECT_FALSE(sheet->copied());
    EXPECT_FALSE(sheet->error());
    EXPECT_TRUE(clipboard.copied.empty());
}

}  // namespace
}  // namespace nolt::test
