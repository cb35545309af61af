// The people store on a real file system: saving, replacing and removing with the profile the
// caller saw; the files it refuses to load (read-only afterwards, the file untouched); files
// changed by another program between load and save; links on the path, also one swapped in
// while a save runs; the size and count limits.
#include "app/people/PeopleStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "core/files/PosixFileSystem.h"
#include "app/base/Subscription.h"
#include "core/storage/StorageTestSupport.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

ContinuityPerson someone(std::string name = "Ana Souza") {
    return ContinuityPerson{
        .id = UUID::random(), .name = std::move(name), .aliases = {}, .notes = {}, .conversations = {}};
}

// Replaces the first occurrence only and returns the text unchanged when there is none. The
// patterns passed in must therefore follow the encoder's exact spacing, as in "version" : 1;
// otherwise a case below would write a file that still loads, and fail.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Every test has its own temporary folder. A second store made over the same folder shows what a
// new start of the program would load.
class PeopleStoreTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return folder.path() / "local" / "people.json"; }
    // Binary mode keeps the bytes as given. The stream is a temporary that closes at the end of
    // its statement, so a store made right afterwards reads the complete file.
    void write(const std::string& bytes) {
        std::filesystem::create_directories(folder.path() / "local");
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << bytes;
    }
    TemporaryDirectory folder;
    PosixFileSystem files;
};

TEST_F(PeopleStoreTest, SavesWithTheProfileSeenAndMovesItToTheEnd) {
    PeopleStore store(files, folder.path());
    EXPECT_TRUE(store.canEdit.get());
    // Opening a store on an empty folder creates nothing on disk.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "local"));
    ContinuityPerson ana = someone();
    ContinuityPerson ben = someone("Ben");
    ASSERT_TRUE(store.save(ana, std::nullopt));
    ASSERT_TRUE(store.save(ben, std::nullopt));
    ContinuityPerson changed = ana;
    // Only the outer blanks of a name go; the three between the words stay.
    changed.name = "  Ana   Souza ";
    // One alias is left of four: the first equals the person's name once case and repeated blanks
    // are ignored, the third is empty and the last repeats "Nana".
    changed.aliases = {"ana  SOUZA", " Nana ", "", "nana"};
    ASSERT_TRUE(store.save(changed, ana));
    ASSERT_EQ(store.people.get().size(), 2u);
    EXPECT_EQ(store.people.get()[1].name, "Ana   Souza");
    EXPECT_EQ(store.people.get()[1].aliases, std::vector<std::string>{"Nana"});
    const std::string bytes = readFile(file());
    EXPECT_TRUE(bytes.starts_with("{\n  \"people\" : [")) << bytes;
    // The file keeps the order of the list, so the profile saved last is also the last one in the
    // file.
    EXPECT_LT(bytes.find(ben.id.text()), bytes.find(ana.id.text()));

    // The profile passed as seen is no longer the one stored. Saving and removing make the same
    // check but report it with different messages.
    EXPECT_FALSE(store.save(changed, ana)) << "a stale editor";
    EXPECT_EQ(store.error.get(), PeopleStore::profileChanged);
    EXPECT_FALSE(store.remove(ana));
    EXPECT_EQ(store.error.get(), PeopleStore::removeChanged);
    ContinuityPerson blank = someone("   ");
    EXPECT_FALSE(store.save(blank, std::nullopt));
    EXPECT_EQ(store.error.get(), PeopleContinuity::ValidationError{}.message());
    // None of the three refusals has touched the file.
    EXPECT_EQ(readFile(file()), bytes);

    PeopleStore again(files, folder.path());
    EXPECT_EQ(again.people.get(), store.people.get());
    // Removing needs the profile exactly as stored, so it is looked up in the store that loaded
    // the file and not taken from the older copies above.
    ASSERT_TRUE(again.remove(*again.person(ana.id)));
    // A successful change leaves no error behind.
    EXPECT_FALSE(again.error.get());
    EXPECT_EQ(again.people.get().size(), 1u);
    EXPECT_EQ(readFile(file()), PeopleStore::encoded(again.people.get()));
}

TEST_F(PeopleStoreTest, AFileWrittenByAnEarlierVersionIsWrittenBackByteForByte) {
    const std::string earlier = readFile(fixturesDirectory() / "people" / "people.json");
    write(earlier);
    PeopleStore store(files, folder.path());
    ASSERT_TRUE(store.canEdit.get());
    ASSERT_EQ(store.people.get().size(), 3u);
    // Loading and encoding must give back the same bytes. A change to the encoder's key order or
    // spacing shows up here.
    EXPECT_EQ(PeopleStore::encoded(store.people.get()), earlier);
    int changes = 0;
    Subscription counted = store.people.observe([&] { ++changes; });
    const ContinuityPerson last = store.people.get().back();
    // This profile is already at the end and has not changed, so the list stays equal and
    // observers are not called.
    ASSERT_TRUE(store.save(last, last));
    EXPECT_EQ(changes, 0) << "the last profile saved as it was changes nothing";
    EXPECT_EQ(readFile(file()), earlier);
    // Each save moves its profile to the end: three of them bring back the order read.
    for (int i = 0; i < 3; ++i) {
        // Read again on each turn because the list rotates: A B C becomes B C A, then C A B, then
        // A B C. It is a copy, since the save changes the list it came from.
        const ContinuityPerson first = store.people.get().front();
        ASSERT_TRUE(store.save(first, first));
    }
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(readFile(file()), earlier);
}

TEST_F(PeopleStoreTest, FilesItRefusesMakeItReadOnlyAndStayUntouched) {
    // A file that loads. Most cases below are this text with one thing wrong, so a refusal can be
    // put down to that one thing.
    const std::string one = PeopleStore::encoded({someone()});
    std::vector<ContinuityPerson> many;
    // Running up to and including the limit gives one profile too many: 501 for a limit of 500.
    for (std::size_t i = 0; i <= PeopleStore::mostPeople; ++i) many.push_back(someone("Person " + std::to_string(i)));
    ContinuityPerson twin = someone();
    ContinuityPerson linked = someone();
    linked.conversations.emplace_back(UUID::random());
    // Blanks after the JSON are allowed, so the oversized case fails by its size alone. Where a
    // key appears twice in place of another, the number of keys is still right, so counting keys
    // would not find the mistake.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"501 profiles", PeopleStore::encoded(many)},
        {"8,000,001 bytes", one + std::string(8'000'001 - one.size(), ' ')},
        {"version 2", replaced(one, "\"version\" : 1", "\"version\" : 2")},
        {"an unknown top-level key", replaced(one, "\"version\"", "\"extra\" : 1, \"version\"")},
        {"a sixth person key", replaced(one, "\"notes\"", "\"colour\" : \"red\", \"notes\"")},
        {"a person key missing", replaced(one, "\"name\" : \"Ana Souza\",", "")},
        {"an unknown link key", replaced(PeopleStore::encoded({linked}), "\"meetingID\"", "\"at\" : 1, \"meetingID\"")},
        {"a person key twice, in place of another", replaced(one, "\"aliases\" : []", "\"name\" : \"Ana\"")},
        {"a link key twice, in place of another",
         replaced(PeopleStore::encoded({linked}), "\"speakerIDs\" : []", "\"meetingID\" : \"x\"")},
        {"a repeated identifier", PeopleStore::encoded({twin, twin})},
        {"a name of another type", replaced(one, "\"name\" : \"Ana Souza\"", "\"name\" : 7")},
        {"a blank name", replaced(one, "\"name\" : \"Ana Souza\"", "\"name\" : \"  \"")},
        {"not JSON", "{"},
    };
    for (const auto& c : cases) {
        write(c.bytes);
        PeopleStore store(files, folder.path());
        EXPECT_FALSE(store.canEdit.get()) << c.what;
        EXPECT_EQ(store.error.get(), PeopleStore::unloadable) << c.what;
        EXPECT_TRUE(store.people.get().empty());
        EXPECT_FALSE(store.save(someone(), std::nullopt));
        // The failed save replaces the loading error with its own.
        EXPECT_EQ(store.error.get(), PeopleStore::readOnly);
        EXPECT_EQ(readFile(file()), c.bytes) << c.what;
    }
    // The padding counts towards the size. One byte less than in the refused case above is exactly
    // the limit, which is still allowed.
    write(one + std::string(8'000'000 - one.size(), ' '));
    EXPECT_TRUE(PeopleStore(files, folder.path()).canEdit.get()) << "exactly 8,000,000 bytes loads";
}

TEST_F(PeopleStoreTest, LoadingCleansEachProfileAndCountsCharacters) {
    // This profile is written straight to the file and not saved through a store, so the cleaning
    // checked below has to happen on loading.
    ContinuityPerson messy = someone("  Ana Souza \n");
    // Two of the six stay: "ana souza" is the person's own name, two entries are blank, and "nana"
    // repeats "Nana" in another case.
    messy.aliases = {" Nana ", "ana souza", "", "  ", "nana", "Ana S."};
    messy.notes = "\t Met at the offsite. \n";
    messy.conversations.emplace_back(
        UUID::random(), std::vector<MeetingSpeaker>{MeetingSpeaker{.id = UUID::random(), .name = "Ana", .voices = {}}});
    write(PeopleStore::encoded({messy}));
    PeopleStore store(files, folder.path());
    ASSERT_TRUE(store.canEdit.get());
    ASSERT_EQ(store.people.get().size(), 1u);
    const ContinuityPerson& loaded = store.people.get().front();
    EXPECT_EQ(loaded.name, "Ana Souza");
    EXPECT_EQ(loaded.aliases, (std::vector<std::string>{"Nana", "Ana S."}));
    EXPECT_EQ(loaded.notes, "Met at the offsite.");
    // Cleaning the texts must leave the links and their speakers as they were.
    EXPECT_EQ(loaded.conversations, messy.conversations);

    // An "e" with a combining accent is three bytes and two code points but one character. With a
    // line feed at every fiftieth place this makes 3,920 accented letters and 80 line feeds: 4,000
    // characters in 11,840 bytes. It neither begins nor ends with a line feed, so trimming takes
    // nothing off.
    std::string accented;
    for (std::size_t i = 0; i < ContinuityPerson::kMaximumNotesCharacters; ++i)
        accented += i % 50 == 48 ? "\n" : "e\xCC\x81";
    // The limit counts characters as a reader sees them. Counting bytes or code points would
    // refuse the accented text and the flags that have to load.
    const struct {
        const char* what;
        std::string notes;
        bool loads;
    } cases[] = {
        {"4,000 accented characters", accented, true},
        {"4,001 accented characters", accented + "a\xCC\x88", false},
        {"4,000 with CR LF pairs", std::string(3999, 'x') + "\r\n", true},
        {"4,000 flags",
         [] {
             std::string flags;
             // Two regional indicators make one flag, so each turn adds one character in eight
             // bytes. The whole text is a single run of indicators that has to be split into pairs
             // from its start.
             for (int i = 0; i < 4000; ++i) flags += "\U0001F1E9\U0001F1EA";
             return flags;
         }(),
         true},
        {"4,001 flags",
         [] {
             std::string flags;
             for (int i = 0; i < 4001; ++i) flags += "\U0001F1E9\U0001F1EA";
             return flags;
         }(),
         false},
    };
    for (const auto& c : cases) {
        // A new profile for each case, valid apart from its notes, so the notes alone decide
        // whether the file loads.
        ContinuityPerson person = someone();
        person.notes = c.notes;
        write(PeopleStore::encoded({person}));
        EXPECT_EQ(PeopleStore(files, folder.path()).canEdit.get(), c.loads) << c.what;
    }
}

TEST_F(PeopleStoreTest, KeepsFiveHundredAndRefusesTheNext) {
    std::vector<ContinuityPerson> five;
    for (std::size_t i = 0; i < PeopleStore::mostPeople; ++i) five.push_back(someone("Person " + std::to_string(i)));
    write(PeopleStore::encoded(five));
    PeopleStore store(files, folder.path());
    ASSERT_TRUE(store.canEdit.get());
    // The list is full, so a new profile would be number 501. Replacing one, as below, leaves the
    // count at 500 and still works.
    EXPECT_FALSE(store.save(someone(), std::nullopt));
    EXPECT_EQ(store.error.get(), PeopleStore::tooMany);
    ContinuityPerson edited = five[3];
    edited.notes = "Prefers mornings.";
    EXPECT_TRUE(store.save(edited, five[3]));
}

TEST_F(PeopleStoreTest, AFileChangedElsewhereIsNeverWrittenOver) {
    PeopleStore store(files, folder.path());
    ASSERT_TRUE(store.save(someone("Mine"), std::nullopt));
    // The same profiles with other white space.
    const std::string script = "import json,sys; p=sys.argv[1]; d=json.load(open(p)); open(p,'w').write(json.dumps(d))";
    // Python writes the same data on one line, so the profiles are equal and the bytes are not. A
    // store that compared profiles would miss the change. The test needs python3 and stops here
    // without it.
    ASSERT_EQ(std::system(("python3 -c \"" + script + "\" '" + file().string() + "'").c_str()), 0);
    const std::string theirs = readFile(file());
    EXPECT_FALSE(store.save(someone("Another"), std::nullopt));
    EXPECT_EQ(store.error.get(), PeopleStore::changedElsewhere);
    EXPECT_FALSE(store.remove(store.people.get()[0]));
    EXPECT_EQ(readFile(file()), theirs);
    // A deleted file also counts as changed: the save does not create it again from the profiles
    // in memory.
    std::filesystem::remove(file());
    EXPECT_FALSE(store.save(someone("Again"), std::nullopt));
    EXPECT_EQ(store.error.get(), PeopleStore::changedElsewhere);

    // The other way round: this store found no file when it was made, and one has appeared before
    // its first save.
    PeopleStore empty(files, folder.path());
    write(PeopleStore::encoded({someone("Appeared")}));
    EXPECT_FALSE(empty.save(someone(), std::nullopt));
    EXPECT_EQ(empty.error.get(), PeopleStore::changedElsewhere);
}

TEST_F(PeopleStoreTest, LinkedPathsAreRefused) {
    TemporaryDirectory elsewhere;
    // The folder behind the link is empty, so there is no bad file to blame: the link itself makes
    // loading fail.
    std::filesystem::create_directory_symlink(elsewhere.path(), folder.path() / "local");
    PeopleStore linkedFolder(files, folder.path());
    EXPECT_FALSE(linkedFolder.canEdit.get());
    EXPECT_EQ(linkedFolder.error.get(), PeopleStore::unloadable);
    EXPECT_FALSE(linkedFolder.save(someone(), std::nullopt));
    EXPECT_EQ(linkedFolder.error.get(), PeopleStore::readOnly);
    std::filesystem::remove(folder.path() / "local");

    PeopleStore store(files, folder.path());
    ASSERT_TRUE(store.canEdit.get());
    // The store was made while the folder did not exist, so it may edit. The link comes later, and
    // the save has to find it by itself.
    std::filesystem::create_directory_symlink(elsewhere.path(), folder.path() / "local");
    EXPECT_FALSE(store.save(someone(), std::nullopt));
    EXPECT_EQ(store.error.get(), PeopleStore::linked);
    std::filesystem::remove(folder.path() / "local");
    std::filesystem::create_directories(folder.path() / "local");
    // The link points to a file that does not exist yet. Writing through it would create that
    // file, which is why the other folder must still be empty below.
    std::filesystem::create_symlink(elsewhere.path() / "people.json", file());
    EXPECT_FALSE(store.save(someone(), std::nullopt));
    EXPECT_EQ(store.error.get(), PeopleStore::linked);
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));

    // Now the target is a people file that would load from the normal place, so the refusal comes
    // from the link and not from the content.
    writeFile(elsewhere.path() / "people.json", PeopleStore::encoded({someone()}));
    PeopleStore linkedFile(files, folder.path());
    EXPECT_FALSE(linkedFile.canEdit.get());
}

// Swaps the "local" folder for a link to another folder just after the store has read the
// current file (by its path or inside its opened folder), where a check of the path would
// already have passed.
struct SwappingFileSystem : HookedFileSystem {
    // Together with the override below this covers both ways of opening a file for reading, by
    // path and inside an opened folder, so the swap happens whichever one the store uses.
    explicit SwappingFileSystem(FileSystem& inner) : HookedFileSystem(inner) {
        afterOpenForReading = [this](const Path&) { swapOnce(); };
    }
    // While this is empty nothing is swapped and the file system works as usual.
    std::function<void()> afterRead;
    void swapOnce() {
        // The action is taken out before it is called, so later reads do not run it again. A
        // second run would try to rename the link that the first one had just put in place.
        if (afterRead) std::exchange(afterRead, nullptr)();
    }
    std::expected<std::unique_ptr<ReadableFile>, FileError> openForReadingIn(const OpenFolder& f,
                                                                             const std::string& n) override {
        // The file is opened before the swap, so the store holds a file of the real folder while
        // the path already leads elsewhere.
        auto opened = HookedFileSystem::openForReadingIn(f, n);
        swapOnce();
        return opened;
    }
};

TEST_F(PeopleStoreTest, ALinkSwappedInDuringASaveIsNeverFollowed) {
    SwappingFileSystem swapping(files);
    PeopleStore store(swapping, folder.path());
    // Saved before the swap is set, so that the folder and a current file exist for the second
    // save to read.
    ASSERT_TRUE(store.save(someone("First"), std::nullopt));
    TemporaryDirectory elsewhere;
    const std::filesystem::path local = folder.path() / "local";
    swapping.afterRead = [&] {
        // Renaming a folder does not affect handles already open on it. A write through the opened
        // folder therefore lands in "moved", while a write by path would go through the link.
        std::filesystem::rename(local, folder.path() / "moved");
        std::filesystem::create_directory_symlink(elsewhere.path(), local);
    };
    // The result is left unchecked; what counts is where the bytes end up.
    store.save(someone("Second"), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path())) << "nothing written through the link";
    const std::optional<std::vector<ContinuityPerson>> kept =
        PeopleStore::decoded(readFile(folder.path() / "moved" / "people.json"));
    ASSERT_TRUE(kept);
    // A new profile goes to the end of the list, so the second save is found there.
    EXPECT_EQ(kept->back().name, "Second") << "written into the folder that was checked";
}

}  // namespace
}  // namespace nolt::test
