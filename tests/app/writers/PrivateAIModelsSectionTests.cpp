// The private AI models section over a real model folder in the test's own library.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/writers/PrivateAIModelsSection.h"
#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

using Row = PrivateAIModelsSection::Row;

// The file name is the id plus ".gguf", and the tests create files by that name to match an
// engine. The hash has the right length but does not match the files' contents, so a model is
// listed by its size alone.
ModelRecommendations::Engine writer(std::string id, std::string name, std::int64_t size) {
    ModelRecommendations::Engine engine;
    engine.id = id;
    engine.displayName = std::move(name);
    engine.gguf = GGUFFile{.url = "https://models.example/" + id,
                           .sha256 = std::string(64, 'a'),
                           .sizeBytes = size,
                           .fileName = id + ".gguf"};
    return engine;
}

class PrivateAIModelsSectionTest : public ::testing::Test {
protected:
    // The engines are added out of id order so that the sorting of the rows can be seen. Their
    // sizes are small, but each differs, and a file counts as complete only at exactly its
    // engine's size.
    PrivateAIModelsSectionTest() {
        for (auto engine : {writer("b-small", "Gemma 4 E2B (small, fast)", 2000),
                            writer("a-large", "Qwen (big) x", 5000), writer("c-partial", "Partial", 3000),
                            writer("d-wrong", "Wrong size", 4000), writer("e-empty", "Empty part", 100)}) {
            table.writers[engine.id] = engine;
        }
        // An engine without a model file has nothing to list or delete, and the section must pass
        // over it.
        ModelRecommendations::Engine speechOnly;
        speechOnly.id = "f-no-file";
        table.writers[speechOnly.id] = speechOnly;
        // The folder has to exist before file() runs, because O_CREAT makes a file but not its
        // parent folder. EXPECT is used since a fatal assertion cannot return from a constructor.
        EXPECT_TRUE(store.prepareRoot());
    }

    // A sparse file of `size` bytes in the model folder.
    void file(const std::string& name, std::int64_t size) {
        const std::filesystem::path path = store.root() / name;
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        // Growing the file this way sets its length without writing any data, which is enough
        // because the rows depend on names and lengths.
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
    }

    TemporaryDirectory library;
    PosixFileSystem files;
    // Built from `files` and the library's path, so both must be declared above it.
    LocalModelStore store{files, library.path()};
    ModelRecommendations table;
};

TEST_F(PrivateAIModelsSectionTest, ListsCompleteAndPartialModelsByEngineID) {
    PrivateAIModelsSection section{store, table};
    section.refresh();
    EXPECT_TRUE(section.rows.get().empty());

    file("b-small.gguf", 2000);
    file("a-large.gguf.part", 1200);
    file("c-partial.gguf", 10);  // wrong size: the partial file counts
    file("c-partial.gguf.part", 700);
    file("d-wrong.gguf", 10);  // wrong size and no partial file: not listed
    file("e-empty.gguf.part", 0);
    file("stranger.gguf", 99);
    section.refresh();
    // Of the seven files three give rows. An empty partial file does not count as a started
    // download, and a file that no engine in the table names is ignored.
    const auto& rows = section.rows.get();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (Row{"a-large", "Qwen (big) x", *table.writers["a-large"].gguf, 1200, false}));
    // The closing bracket "(small, fast)" is dropped from the name, while "Qwen (big) x" keeps its
    // bracket because more text follows it.
    EXPECT_EQ(rows[1], (Row{"b-small", "Gemma 4 E2B", *table.writers["b-small"].gguf, 2000, true}));
    EXPECT_EQ(rows[2].id, "c-partial");
    EXPECT_EQ(rows[2].bytes, 700);
    EXPECT_EQ(rows[1].sizeText(), "2 KB");
    // Sizes are rounded to whole kilobytes, so 1200 bytes of 5000 read as 1 KB of 5 KB.
    EXPECT_EQ(rows[0].sizeText(), "1 KB of 5 KB \u00b7 download paused");
}

TEST_F(PrivateAIModelsSectionTest, DeletingAfterConfirmationKeepsTheWritingChoice) {
    file("b-small.gguf", 2000);
    file("b-small.gguf.part", 5);
    file("a-large.gguf.part", 1200);
    PrivateAIModelsSection section{store, table};
    section.refresh();
    // A copy, because the deletions below change the rows while `small` is still used. It is at
    // index 1 since "a-large" sorts first.
    const Row small = section.rows.get()[1];
    const ModelChoice writing(AIProvider::embeddedLlama, "b-small");
    EXPECT_TRUE(PrivateAIModelsSection::inUse(small, writing));
    // The provider must match as well as the id: the same id under Ollama is another model.
    EXPECT_FALSE(PrivateAIModelsSection::inUse(small, ModelChoice(AIProvider::ollama, "b-small")));
    EXPECT_EQ(PrivateAIModelsSection::deleteTitle(small), "Delete Gemma 4 E2B?");
    EXPECT_EQ(PrivateAIModelsSection::deleteButton(small), "Delete 2 KB");
    EXPECT_EQ(PrivateAIModelsSection::deleteMessage(small, writing),
              "Nolt writes your notes with this model. After deleting it, set up private AI again or choose another "
              "writer. Your meetings are not affected.");
    EXPECT_EQ(PrivateAIModelsSection::deleteMessage(section.rows.get()[0], writing),
              "You can download it again later. Your meetings are not affected.");

    // Closing the dialog deletes nothing; confirming deletes both files of the presented row.
    section.askToDelete(small);
    section.dismissDelete();
    // Dismissing has cleared the pending row, so this confirmation has nothing to act on and both
    // rows stay.
    section.confirmDelete();
    EXPECT_EQ(section.rows.get().size(), 2u);
    section.askToDelete(small);
    section.confirmDelete();
    EXPECT_EQ(section.pendingDelete.get(), std::nullopt);
    EXPECT_EQ(section.error.get(), std::nullopt);
    ASSERT_EQ(section.rows.get().size(), 1u);
    EXPECT_EQ(section.rows.get()[0].id, "a-large");
    // A partial file left behind would bring the model back as a paused download of 5 bytes.
    EXPECT_FALSE(std::filesystem::exists(store.root() / "b-small.gguf.part"));

    // A removal that fails is said below the rows until one succeeds.
    ASSERT_EQ(::chmod(store.root().c_str(), 0500), 0);
    // Removing a file needs write permission on its folder, not on the file, so mode 0500 makes
    // this deletion fail.
    section.askToDelete(section.rows.get()[0]);
    section.confirmDelete();
    // Restored before any check on the result, so that the retry and the clearing of the temporary
    // folder can work.
    ASSERT_EQ(::chmod(store.root().c_str(), 0700), 0);
    // Root is not held back by the folder's mode, so its first deletion has already succeeded and
    // there is no error to look for. Both ways end with no error and no rows.
    if (::geteuid() != 0) {
        ASSERT_TRUE(section.error.get());
        EXPECT_EQ(section.rows.get().size(), 1u);
        section.askToDelete(section.rows.get()[0]);
        section.confirmDelete();
    }
    EXPECT_EQ(section.error.get(), std::nullopt);
    EXPECT_TRUE(section.rows.get().empty());
}

TEST_F(PrivateAIModelsSectionTest, TheFooterNamesTheFolder) {
    PrivateAIModelsSection section{store, table};
    EXPECT_EQ(section.footerText(),
              "Stored in \u2068" + store.root().string() + "\u2069, never in meetings or exports.");
    std::filesystem::remove_all(store.root());
    // With the folder gone, this call makes it again before returning its path, so it has to come
    // before the check that the folder exists.
    EXPECT_EQ(section.folderToReveal(), store.root());
    EXPECT_TRUE(std::filesystem::is_directory(store.root()));
}

}  // namespace
}  // namespace nolt::test
