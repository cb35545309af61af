// Recording files brought into the library through the import center: "Import audio…" adds a
// real WAVE file to a meeting without processing it, a file imported before or one that is not
// audio is said in the app's alert, "Import recordings…" asks with the open panel and makes one
// meeting per chosen file, and a quit waits while a file is imported.
#include <filesystem>

#include "app/pipeline/AppModelFixture.h"
#include "ImportMediaFixtures.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

namespace fs = std::filesystem;

class ImportCenterTest : public AppModelFixture {
protected:
    fs::path recording(const std::string& name) {
        const fs::path file = scratch / "incoming" / name;
        fs::create_directories(file.parent_path());
        copyMedia(MediaKind::wave, file);
        return file;
    }
    // Runs until the alert says something or `done` holds.
    void settleImport(const std::function<bool()>& done) {
        settle([&] { return done() || model->alert.get().has_value(); });
    }
};

TEST_F(ImportCenterTest, ImportAudioAddsTheFileToTheMeetingWithoutProcessingIt) {
    const UUID id = newMeeting();
    const fs::path file = recording("Board call.wav");
    imports->importAudio(file, id);
    settleImport([&] { return !meeting(id).audio.empty(); });

    ASSERT_EQ(model->alert.get(), std::nullopt);
    const Meeting& imported = meeting(id);
    ASSERT_EQ(imported.audio.size(), 1u);
    EXPECT_EQ(imported.audio[0].source, AudioArtifact::Source::imported);
    const std::optional<fs::path> copy = store->repository().audioURL(imported, imported.audio[0]);
    ASSERT_TRUE(copy);
    EXPECT_EQ(readFile(*copy), readFile(file));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(model->busyID.get(), std::nullopt);
    EXPECT_TRUE(imported.transcriptionRecords.empty());
}

TEST_F(ImportCenterTest, AQuitWaitsWhileAFileIsImported) {
    const UUID id = newMeeting();
    imports->importAudio(recording("Board call.wav"), id);
    // The file is copied on the workers, so the import is seen under way before it ends.
    settle([&] { return imports->working(); });
    EXPECT_TRUE(model->updateActivity().processing);
    settleImport([&] { return !meeting(id).audio.empty() && !imports->working(); });
    EXPECT_FALSE(model->updateActivity().processing);
}

TEST_F(ImportCenterTest, AFileImportedBeforeIsNamedWithTheMeetingThatHoldsIt) {
    const UUID first = newMeeting();
    change(first, [](Meeting& meeting) { meeting.title = "Board call"; });
    const fs::path file = recording("Board call.wav");
    imports->importAudio(file, first);
    settleImport([&] { return !meeting(first).audio.empty(); });

    const UUID second = newMeeting();
    imports->importAudio(file, second);
    settleImport([] { return false; });
    EXPECT_EQ(model->alert.get(), "Already imported in “Board call”.");
    EXPECT_TRUE(meeting(second).audio.empty());
}

TEST_F(ImportCenterTest, AFileThatIsNotAudioIsSaidAndLeavesTheMeetingAlone) {
    const UUID id = newMeeting();
    const fs::path file = scratch / "incoming" / "notes.wav";
    fs::create_directories(file.parent_path());
    writeFile(file, "these are not samples");
    imports->importAudio(file, id);
    settleImport([] { return false; });
    ASSERT_TRUE(model->alert.get());
    EXPECT_FALSE(model->alert.get()->empty());
    EXPECT_TRUE(meeting(id).audio.empty());
    const fs::path folder = store->repository().directory(id);
    if (fs::exists(folder)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            EXPECT_EQ(entry.path().filename().string().find("imported-"), std::string::npos) << entry.path();
        }
    }
}

TEST_F(ImportCenterTest, ImportRecordingsAsksWithTheOpenPanelAndMakesAMeetingForEachFile) {
    const std::size_t before = store->meetings().get().size();
    imports->chooseAndImport();
    loop.runUntilIdle();
    ASSERT_TRUE(question());
    EXPECT_EQ(question()->prompt().kind, Prompt::Kind::openFiles);
    EXPECT_EQ(question()->prompt().title, ImportCenter::importPanelTitle);
    const std::vector<fs::path> chosen{recording("Standup.wav"), scratch / "incoming" / "Retro.wav"};
    {
        // Another recording, so that the second file is not a duplicate of the first.
        std::string other = readFile(chosen[0]);
        other.back() = static_cast<char>(other.back() ^ 1);
        writeFile(chosen[1], other);
    }
    ASSERT_TRUE(question()->answer(chosen));
    settleImport([&] { return store->meetings().get().size() == before + 2; });
    ASSERT_EQ(model->alert.get(), std::nullopt);
    std::vector<std::string> titles;
    for (const Meeting& made : store->meetings().get()) {
        if (!made.audio.empty()) titles.push_back(made.title);
    }
    std::ranges::sort(titles);
    EXPECT_EQ(titles, (std::vector<std::string>{"Retro", "Standup"}));
}

TEST_F(ImportCenterTest, ACancelledPanelImportsNothing) {
    const std::size_t before = store->meetings().get().size();
    imports->chooseAndImport();
    loop.runUntilIdle();
    ASSERT_TRUE(question());
    question()->dismiss();
    loop.runUntilIdle();
    EXPECT_EQ(store->meetings().get().size(), before);
    EXPECT_EQ(model->alert.get(), std::nullopt);
}

TEST_F(ImportCenterTest, ABackupInProgressRefusesBothImportsWithItsAlert) {
    const UUID id = newMeeting();
    store->setLibraryOperation(LibraryActivity::Operation::backup);
    imports->importAudio(recording("Board call.wav"), id);
    loop.runUntilIdle();
    ASSERT_TRUE(question());
    EXPECT_TRUE(question()->prompt().message.ends_with("import the recordings again."));
    // Held while it settles, as the window's prompt host holds it.
    const std::shared_ptr<PendingQuestion> busy = prompts.current().get();
    busy->dismiss();
    imports->chooseAndImport();
    loop.runUntilIdle();
    ASSERT_TRUE(question());
    EXPECT_NE(question()->prompt().kind, Prompt::Kind::openFiles);
    EXPECT_TRUE(meeting(id).audio.empty());
}

}  // namespace
}  // namespace nolt::test
