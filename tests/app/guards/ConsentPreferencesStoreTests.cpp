// The disclosure preferences file: missing, damaged, from a newer version, and unwritable; what
// a change writes, and that an equal value writes nothing.
#include "app/guards/ConsentPreferencesStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;

// Drives the store through a real file in a scratch library, with a fault layer between the store
// and the disk. Constructing a store reads the file; a setter changes the value in memory and
// writes the file, and a failed write shows up in saveError() while the new value stays. The tests
// compare the raw text on disk as well as the values, which shows whether a write happened at all.
class ConsentPreferencesStoreTest : public ::testing::Test {
protected:
    fs::path file() const { return scratch / "library" / "consent-preferences.json"; }
    std::string read() const {
        std::ifstream in(file());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void write(std::string_view text) {
        fs::create_directories(file().parent_path());
        std::ofstream(file()) << text;
    }

    test::TemporaryDirectory scratch;
    PosixFileSystem posix;
    // Wraps `posix`, so it must be declared after it.
    FaultInjectingFileSystem files{posix};
};

TEST_F(ConsentPreferencesStoreTest, AMissingOrDamagedFileReadsAsTheDefaultsAndIsReplacedOnlyByAChange) {
    struct Case {
        std::optional<std::string> content;
    };
    for (const Case& c : {Case{std::nullopt}, Case{"[1]"}, Case{"{not json"}}) {
        fs::remove_all(scratch / "library");
        if (c.content) write(*c.content);
        ConsentPreferencesStore store(files, scratch / "library");
        EXPECT_EQ(store.preferences().get(), ConsentPreferences{});
        EXPECT_FALSE(store.saveError().get());
        EXPECT_EQ(fs::exists(file()), c.content.has_value());
        if (c.content) {
            EXPECT_EQ(read(), *c.content);
        }

        // The reminder is already true by default, so this call has no change to save and a
        // damaged file stays as it was.
        store.setRemindOnStart(true);
        EXPECT_EQ(fs::exists(file()), c.content.has_value()) << "an equal value writes nothing";
        store.setRemindOnStart(false);
        // The whole text is compared, down to key order, spacing and the lack of a final newline.
        // The default message goes in unescaped, so it must not hold characters that JSON would
        // escape.
        EXPECT_EQ(read(), "{\n  \"remindOnStart\" : false,\n  \"schemaVersion\" : 2,\n  \"template\" : \"" +
                              ConsentPreferences{}.messageTemplate + "\"\n}");
    }
}

TEST_F(ConsentPreferencesStoreTest, AKeyOfANewerVersionSurvivesAChangeOfTheMessage) {
    write(R"({"future": [1, 2], "remindOnStart": false, "template": "Old"})");
    ConsentPreferencesStore store(files, scratch / "library");
    EXPECT_FALSE(store.preferences().get().remindOnStart);
    store.setTemplate("Recording {meeting} for notes.");
    // A second store proves that the new message came from disk and not from the first store's
    // memory.
    ConsentPreferencesStore again(files, scratch / "library");
    EXPECT_EQ(again.preferences().get().messageTemplate, "Recording {meeting} for notes.");
    EXPECT_NE(read().find("\"future\""), std::string::npos);
}

TEST_F(ConsentPreferencesStoreTest, AFailedWriteKeepsTheValueAndTheOldFileAndTheNextWriteClearsTheMessage) {
    write(R"({"remindOnStart": true, "template": "Old"})");
    ConsentPreferencesStore store(files, scratch / "library");
    // Failing the rename leaves the old file whole, as the check on read() below confirms.
    files.failFrom(FileOperation::rename, 1, EROFS);
    store.setTemplate("New");
    EXPECT_EQ(store.preferences().get().messageTemplate, "New");
    ASSERT_TRUE(store.saveError().get());
    EXPECT_TRUE(store.saveError().get()->starts_with("Could not save disclosure settings: "))
        << *store.saveError().get();
    EXPECT_EQ(read(), R"({"remindOnStart": true, "template": "Old"})");
    files.clearFaults();
    store.setTemplate("Newer");
    EXPECT_FALSE(store.saveError().get());
    EXPECT_NE(read().find("Newer"), std::string::npos);
}

}  // namespace
}  // namespace nolt
