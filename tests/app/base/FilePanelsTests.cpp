// File panels through the prompt center, on virtual time: the panel shown, and the answer the
// asking task gets when the person chooses, cancels, or the task is stopped; and with the
// desktop's chooser first: its answer, the app's own panel where there is no chooser, and the
// alert when it fails.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/base/FilePanels.h"
#include "app/capture/MemoryDefaults.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "support/AsyncTesting.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

using Chosen = std::optional<std::filesystem::path>;

// Tasks make progress only while the test runs the loop, so each test alternates between running
// it until idle and acting as the person. The scope is declared last and so destroyed first, while
// the prompts and panels its tasks use still exist.
class FilePanelsTest : public ::testing::Test {
protected:
    ManualLoop loop;
    PromptCenter prompts;
    FilePanels panels{prompts};
    TaskScope asking{loop};
};

TEST_F(FilePanelsTest, ShowsThePanelAndGivesTheChosenPath) {
    const test::TemporaryDirectory documents;
    // Two layers of optional: the outer one stays empty until the task has finished, the inner one
    // is empty when nothing was chosen. Tests check the outer one first to tell a cancelled panel
    // from a task still waiting.
    std::optional<Chosen> chosen;
    asking.spawn(test::storeResult(panels.choose({.kind = FilePanelRequest::Kind::saveFile,
                                                  .title = "Export Notes",
                                                  .message = "Saves the notes as Markdown.",
                                                  .acceptLabel = "Export",
                                                  .directory = documents.path(),
                                                  .suggestedName = "Weekly sync.md",
                                                  .nameFilters = {"Markdown (*.md)"}}),
                                   chosen));
    // Runs the task up to the point where it waits for an answer; before this there is no current
    // prompt to look at.
    loop.runUntilIdle();
    ASSERT_NE(prompts.current().get(), nullptr);
    const Prompt& shown = prompts.current().get()->prompt();
    EXPECT_EQ(shown.kind, Prompt::Kind::saveFile);
    EXPECT_EQ(shown.title, "Export Notes");
    EXPECT_EQ(shown.message, "Saves the notes as Markdown.");
    // The accept label becomes the one button in the prompt. Cancelling has no button here and
    // reaches the task through dismiss().
    EXPECT_EQ(shown.buttons, (std::vector<PromptButton>{{"Export", PromptButton::Role::primary}}));
    EXPECT_EQ(shown.directory, documents.path());
    EXPECT_EQ(shown.suggestedName, "Weekly sync.md");
    EXPECT_EQ(shown.nameFilters, std::vector<std::string>{"Markdown (*.md)"});

    // Two paths are answered on purpose: choose() hands back the first one and drops the rest,
    // whereas chooseFiles() returns the full list.
    EXPECT_TRUE(prompts.current().get()->answer(std::vector<std::filesystem::path>{"/tmp/a.md", "/tmp/b.md"}));
    loop.runUntilIdle();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, Chosen(std::filesystem::path("/tmp/a.md")));
    EXPECT_EQ(prompts.current().get(), nullptr);
}

TEST_F(FilePanelsTest, SeveralFilesComeBackInThePanelsOrder) {
    std::optional<std::vector<std::filesystem::path>> chosen;
    asking.spawn(
        test::storeResult(panels.chooseFiles({.kind = FilePanelRequest::Kind::openFiles, .title = "Attach"}), chosen));
    loop.runUntilIdle();
    ASSERT_NE(prompts.current().get(), nullptr);
    EXPECT_EQ(prompts.current().get()->prompt().kind, Prompt::Kind::openFiles);
    // Deliberately not in alphabetical order, so a sort anywhere on the way back would show up.
    const std::vector<std::filesystem::path> picked{"/tmp/b.pdf", "/tmp/a.txt", "/tmp/c.png"};
    EXPECT_TRUE(prompts.current().get()->answer(picked));
    loop.runUntilIdle();
    EXPECT_EQ(chosen, picked);

    // Cleared so that the comparison below cannot pass on the first panel's result.
    chosen.reset();
    asking.spawn(test::storeResult(panels.chooseFiles({.kind = FilePanelRequest::Kind::openFiles}), chosen));
    loop.runUntilIdle();
    prompts.current().get()->dismiss();
    loop.runUntilIdle();
    // A cancelled chooseFiles() finishes with an empty list. As chosen is an optional, a task that
    // had not finished would compare unequal here.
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
    // With no title given, the message is used as the title.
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

    // A scope of its own, so that stopAll() ends this panel's task and leaves the fixture's scope
    // usable.
    TaskScope other(loop);
    other.spawn(test::storeResult(panels.choose({.kind = FilePanelRequest::Kind::openFile}), stopped));
    loop.runUntilIdle();
    other.stopAll();
    loop.runUntilIdle();
    // A stopped task still runs to its end and stores an empty choice, the same as after a cancel,
    // and its prompt is withdrawn rather than left on screen without anyone waiting for it.
    ASSERT_TRUE(stopped.has_value());
    EXPECT_EQ(*stopped, Chosen());
    EXPECT_EQ(prompts.current().get(), nullptr);
}

// A desktop chooser that answers every request with `answer`.
class ScriptedChooser final : public FileChooser {
public:
    // A default-constructed expected holds a value, so until a test sets it the chooser answers
    // with an empty list, which stands for a cancel.
    std::expected<std::vector<std::filesystem::path>, FileChooserError> answer;
    std::vector<FileChooserRequest> asked;

    // Finishes without waiting for anything and returns a copy of the answer, so the same answer
    // serves further requests until a test replaces it.
    Task<std::expected<std::vector<std::filesystem::path>, FileChooserError>> choose(
        FileChooserRequest request) override {
        asked.push_back(std::move(request));
        co_return answer;
    }
};

class FilePanelsWithADesktopChooserTest : public FilePanelsTest {
protected:
    ScriptedChooser desktop;
    // Shares the prompt center with the plain panels, so a test can see from prompts.current()
    // whether the app's own panel or an alert was shown.
    FilePanels desktopFirst{prompts, desktop};
};

TEST_F(FilePanelsWithADesktopChooserTest, TheDesktopsAnswerComesWithoutTheAppsPanel) {
    struct Case {
        std::vector<std::filesystem::path> answer;
        std::vector<std::filesystem::path> expected;
    };
    // One case with files in unsorted order and one with an empty answer. The empty one matters
    // most: a cancel in the desktop's chooser is an answer, and must not bring up the app's panel
    // as a second question.
    for (const Case& scenario : {Case{{"/tmp/b.pdf", "/tmp/a.txt"}, {"/tmp/b.pdf", "/tmp/a.txt"}}, Case{{}, {}}}) {
        desktop.answer = scenario.answer;
        std::optional<std::vector<std::filesystem::path>> chosen;
        const FilePanelRequest request{
            .kind = FilePanelRequest::Kind::openFiles, .title = "Attach", .nameFilters = {"*.pdf"}};
        asking.spawn(test::storeResult(desktopFirst.chooseFiles(request), chosen));
        loop.runUntilIdle();
        EXPECT_EQ(prompts.current().get(), nullptr);
        EXPECT_EQ(chosen, scenario.expected);
        FilePanelRequest asked = request;
        // The directory is filled in before the chooser is asked and depends on the machine's
        // home, so it is copied over; the remaining fields must arrive as the caller gave them.
        asked.directory = desktop.asked.back().directory;
        EXPECT_EQ(desktop.asked.back(), asked);
    }
}

TEST_F(FilePanelsWithADesktopChooserTest, WithoutADesktopChooserTheAppsPanelAsks) {
    // The kind of error decides what follows: unavailable falls through to the app's own panel
    // without a word, while failed, in the next test, raises an alert and does not ask again.
    desktop.answer = std::unexpected(FileChooserError{FileChooserError::Kind::unavailable, "ServiceUnknown"});
    std::optional<Chosen> chosen;
    asking.spawn(test::storeResult(
        desktopFirst.choose({.kind = FilePanelRequest::Kind::saveFile, .title = "Export Notes"}), chosen));
    loop.runUntilIdle();
    ASSERT_NE(prompts.current().get(), nullptr);
    EXPECT_EQ(prompts.current().get()->prompt().kind, Prompt::Kind::saveFile);
    EXPECT_EQ(prompts.current().get()->prompt().title, "Export Notes");
    EXPECT_TRUE(prompts.current().get()->answer(std::vector<std::filesystem::path>{"/tmp/a.md"}));
    loop.runUntilIdle();
    EXPECT_EQ(chosen, Chosen(std::filesystem::path("/tmp/a.md")));
}

TEST_F(FilePanelsWithADesktopChooserTest, AFailedDesktopChooserIsSaidAndGivesNothing) {
    desktop.answer = std::unexpected(FileChooserError{FileChooserError::Kind::failed, "response 2"});
    std::optional<Chosen> chosen;
    asking.spawn(test::storeResult(desktopFirst.choose({.kind = FilePanelRequest::Kind::openFile}), chosen));
    loop.runUntilIdle();
    ASSERT_NE(prompts.current().get(), nullptr);
    const Prompt& alert = prompts.current().get()->prompt();
    EXPECT_EQ(alert.kind, Prompt::Kind::alert);
    EXPECT_EQ(alert.title, "Can't Show the File Panel");
    EXPECT_EQ(alert.message, "Your desktop's file chooser failed to open (response 2). Nothing was chosen.");
    EXPECT_EQ(alert.buttons.size(), 1u);
    // The alert is part of the same task: choose() returns only after the dismissal below, so a
    // caller cannot move on while the alert is still open.
    EXPECT_FALSE(chosen.has_value()) << "the task waits until the person has read it";

    prompts.current().get()->dismiss();
    loop.runUntilIdle();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, Chosen());
    EXPECT_EQ(prompts.current().get(), nullptr);
}

// A home of the test's own, for where a panel without a folder of its own opens.
class FilePanelsStartFolderTest : public FilePanelsWithADesktopChooserTest {
protected:
    FilePanelsStartFolderTest() {
        // The home in this condition is a local that hides the member of that name for this
        // statement only; the next line uses the member. The old value is copied into a string
        // because the pointer from getenv may not survive the setenv call.
        if (const char* home = std::getenv("HOME")) savedHome = home;
        setenv("HOME", home.path().c_str(), 1);
    }
    // Puts the environment back as it was, including the case where HOME was not set at all, since
    // it is shared by every test in the process. The body runs before the members go, so HOME no
    // longer names the temporary directory when that is destroyed.
    ~FilePanelsStartFolderTest() override {
        if (savedHome) {
            setenv("HOME", savedHome->c_str(), 1);
        } else {
            unsetenv("HOME");
        }
    }

    // The folder the app's own panel opens in for `request`, answered with `answer`.
    std::filesystem::path ownPanelFolder(FilePanels& panels, FilePanelRequest request,
                                         std::vector<std::filesystem::path> answer) {
        // Runs one whole panel from request to finished task. An empty answer means a cancel, so
        // what this call leaves behind for the next panel depends on that argument.
        std::optional<std::vector<std::filesystem::path>> chosen;
        asking.spawn(test::storeResult(panels.chooseFiles(std::move(request)), chosen));
        loop.runUntilIdle();
        EXPECT_NE(prompts.current().get(), nullptr);
        // The function returns a value, so a fatal ASSERT cannot be used; this return keeps a
        // missing prompt from being dereferenced.
        if (!prompts.current().get()) return {};
        // Copied before answering, because the prompt is gone once it has been answered.
        const std::filesystem::path shown = prompts.current().get()->prompt().directory;
        if (answer.empty()) {
            prompts.current().get()->dismiss();
        } else {
            EXPECT_TRUE(prompts.current().get()->answer(std::move(answer)));
        }
        loop.runUntilIdle();
        EXPECT_TRUE(chosen.has_value());
        return shown;
    }

    test::TemporaryDirectory home;
    std::optional<std::string> savedHome;
    test::MemoryDefaults remembered;
    // Takes the store by pointer, and the store is declared above it. The plain panels from the
    // base fixture have none and so remember nothing between requests.
    FilePanels rememberingPanels{prompts, &remembered};
};

TEST_F(FilePanelsStartFolderTest, APanelWithoutAFolderOpensInTheHomesDocumentsElseTheHome) {
    const FilePanelRequest request{.kind = FilePanelRequest::Kind::saveFile, .suggestedName = "Weekly sync.pdf"};
    EXPECT_EQ(ownPanelFolder(panels, request, {}), home.path());
    // The same panels object changes its answer once the folder exists, so the start folder is
    // worked out for each request and not once at construction.
    std::filesystem::create_directory(home / "Documents");
    EXPECT_EQ(ownPanelFolder(panels, request, {}), home / "Documents");

    // The desktop's chooser is told the same folder, never the process's working folder.
    desktop.answer = std::vector<std::filesystem::path>{};
    std::optional<Chosen> chosen;
    asking.spawn(test::storeResult(desktopFirst.choose(request), chosen));
    loop.runUntilIdle();
    ASSERT_FALSE(desktop.asked.empty());
    EXPECT_EQ(desktop.asked.back().directory, home / "Documents");
    EXPECT_EQ(desktop.asked.back().suggestedName, "Weekly sync.pdf");
}

TEST_F(FilePanelsStartFolderTest, EachPurposeOpensWhereItsOwnLastPanelWasAnswered) {
    const std::filesystem::path watched = home / "Recordings", synced = home / "Sync", exports = home / "Exports";
    for (const auto& folder : {watched, synced, exports}) std::filesystem::create_directory(folder);
    const FilePanelRequest watchedPanel{.kind = FilePanelRequest::Kind::chooseFolder, .purpose = "watchedFolder"};
    const FilePanelRequest syncedPanel{.kind = FilePanelRequest::Kind::chooseFolder, .purpose = "syncedFolder"};
    const FilePanelRequest clipPanel{.kind = FilePanelRequest::Kind::saveFile, .purpose = "clipExport"};

    EXPECT_EQ(ownPanelFolder(rememberingPanels, watchedPanel, {watched}), home.path());
    // Another purpose does not start at the folder the watched-folder panel chose.
    EXPECT_EQ(ownPanelFolder(rememberingPanels, syncedPanel, {}), home.path());
    // The panel shows the home because this purpose has no folder yet, and then stores the parent
    // of the answered path. The clip is not on disk, as is usual when saving, and that does not
    // matter.
    EXPECT_EQ(ownPanelFolder(rememberingPanels, clipPanel, {exports / "clip.m4a"}), home.path());
    EXPECT_EQ(ownPanelFolder(rememberingPanels, watchedPanel, {}), watched);
    // A chosen file's folder; a cancel keeps what was remembered.
    EXPECT_EQ(ownPanelFolder(rememberingPanels, clipPanel, {}), exports);
    // Asked twice: the cancel in the line before must not have cleared or replaced the stored
    // folder.
    EXPECT_EQ(ownPanelFolder(rememberingPanels, clipPanel, {}), exports);
    EXPECT_EQ(remembered.get<std::string>(FilePanels::lastFolderKey("watchedFolder")), watched.string());

    // The folder the caller names wins; a remembered folder that is gone gives the home again.
    FilePanelRequest named = syncedPanel;
    named.directory = synced;
    // Answering here also stores the folder for this purpose, which sets up the next check: once
    // it is removed, the stored path is passed over and the home is used.
    EXPECT_EQ(ownPanelFolder(rememberingPanels, named, {synced}), synced);
    std::filesystem::remove(synced);
    EXPECT_EQ(ownPanelFolder(rememberingPanels, syncedPanel, {}), home.path());

    // The desktop's chooser remembers as well.
    FilePanels rememberingDesktop{prompts, desktop, &remembered};
    desktop.answer = std::vector<std::filesystem::path>{exports};
    std::optional<Chosen> chosen;
    asking.spawn(test::storeResult(
        rememberingDesktop.choose({.kind = FilePanelRequest::Kind::chooseFolder, .purpose = "calendarFolder"}),
        chosen));
    loop.runUntilIdle();
    EXPECT_EQ(desktop.asked.back().directory, home.path());
    // The app's own panel opens where the desktop's chooser was answered: both go through the same
    // store and key, so the memory belongs to the purpose and not to the kind of panel.
    EXPECT_EQ(ownPanelFolder(rememberingPanels,
                             {.kind = FilePanelRequest::Kind::chooseFolder, .purpose = "calendarFolder"}, {}),
              exports);
}

// A folder the caller names (an export's last folder, the synced folder) may since have been
// removed or unmounted: neither panel is sent there, but to the purpose's last folder, else home.
TEST_F(FilePanelsStartFolderTest, ANamedFolderThatIsGoneOpensWhereThePurposeLastWas) {
    const std::filesystem::path exports = home / "Exports", gone = home / "Unmounted";
    std::filesystem::create_directory(exports);
    remembered.set(FilePanels::lastFolderKey("syncedFolder"), exports.string());
    struct Case {
        FilePanelRequest request;
        std::filesystem::path expected;
    };
    // The first case has no purpose and so falls back to the home; the second falls back to the
    // stored folder. The third names a path that exists but is a file, which counts as no folder
    // at all.
    const std::vector<Case> cases{
        {{.kind = FilePanelRequest::Kind::saveFile, .directory = gone, .suggestedName = "Weekly sync.pdf"},
         home.path()},
        {{.kind = FilePanelRequest::Kind::chooseFolder, .directory = gone, .purpose = "syncedFolder"}, exports},
        {{.kind = FilePanelRequest::Kind::chooseFolder, .directory = home / "notes.txt", .purpose = "syncedFolder"},
         exports},
    };
    test::writeFile(home / "notes.txt", "not a folder");
    FilePanels rememberingDesktop{prompts, desktop, &remembered};
    // The desktop's answer is a cancel, as is the own panel's below, so no case changes the stored
    // folder and their order does not matter.
    desktop.answer = std::vector<std::filesystem::path>{};
    for (const Case& scenario : cases) {
        EXPECT_EQ(ownPanelFolder(rememberingPanels, scenario.request, {}), scenario.expected);
        std::optional<Chosen> chosen;
        asking.spawn(test::storeResult(rememberingDesktop.choose(scenario.request), chosen));
        loop.runUntilIdle();
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(desktop.asked.back().directory, scenario.expected);
    }
}

TEST(FilePanelsTexts, TheOwnPanelsFailureNamesWhatIsMissing) {
    // Needs neither loop nor prompts: it only builds the alert, with the given error text put in
    // parentheses inside the message.
    const Prompt alert = FilePanels::ownPanelFailure("module \"Qt.labs.folderlistmodel\" is not installed");
    EXPECT_EQ(alert.kind, Prompt::Kind::alert);
    EXPECT_EQ(alert.message,
              "Nolt's file panel could not be loaded (module \"Qt.labs.folderlistmodel\" is not installed). Installing "
              "Qt's QML modules (qml6-module-qt-labs-folderlistmodel) provides it. Nothing was chosen.");
}

}  // namespace
}  // namespace nolt
