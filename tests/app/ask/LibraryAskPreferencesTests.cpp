// The ask preferences: pinning rules, the file's exact form, reading what cannot be read, and
// keeping an unreadable file aside instead of writing over it.
#include "app/ask/LibraryAskPreferences.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/ask/LibraryAskFlow.h"
#include "core/files/PosixFileSystem.h"
#include "core/storage/StorageTestSupport.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

// Checks the preferences first as plain values, then through their file, and last the two rules of
// the ask flow that decide what the person is told and which meeting is charged. The file tests go
// through load() and save() on a temporary folder and compare the bytes on disk, because a file
// that cannot be read must survive both calls. In the link test the folder is swapped while the
// file object is at work. The flow test needs no files: it builds a request by hand and reads the
// sentence made from it.
TEST(LibraryAskPreferencesTest, PinningTrimsReplacesByCaseAndKeepsTwenty) {
    LibraryAskPreferences preferences;
    AskFilters confirmed;
    confirmed.confirmedOnly = true;
    preferences.pin("  When is the launch?\n", {}, Timestamp(10));
    // Same words in another letter case and the same filters, so this replaces the pin above, with
    // the new spelling and time. The next pin has other filters and stands as a second entry in
    // front; the blank one after it is ignored.
    preferences.pin("when is THE launch?", {}, Timestamp(20));
    preferences.pin("When is the launch?", confirmed, Timestamp(30));
    preferences.pin(" \n ", {}, Timestamp(40));
    ASSERT_EQ(preferences.savedQuestions.size(), 2u);
    EXPECT_EQ(preferences.savedQuestions[0].filters, confirmed);
    EXPECT_EQ(preferences.savedQuestions[1].text, "when is THE launch?");
    EXPECT_EQ(preferences.savedQuestions[1].savedAt, Timestamp(20));
    EXPECT_TRUE(preferences.isPinned(" WHEN IS THE LAUNCH? ", {}));
    // Trimming and letter case are forgiven, but the missing question mark makes it another
    // question.
    EXPECT_FALSE(preferences.isPinned("When is the launch", {}));

    // The newest pin goes to the front and the oldest fall off the end. With the two already
    // there, 27 entries are cut to 20: questions 24 down to 5.
    for (int i = 0; i < 25; ++i) preferences.pin("question " + std::to_string(i), {}, Timestamp(100 + i));
    ASSERT_EQ(preferences.savedQuestions.size(), 20u);
    EXPECT_EQ(preferences.savedQuestions.front().text, "question 24");
    EXPECT_EQ(preferences.savedQuestions.back().text, "question 5");
}

TEST(LibraryAskPreferencesTest, TheFileIsPrettySortedAndReadsBack) {
    TemporaryDirectory folder;
    PosixFileSystem files;
    LibraryAskPreferencesFile file(files, folder.path());
    LibraryAskPreferences preferences;
    preferences.offDeviceNoticeDismissed = {"OpenAI"};
    // The identifier is fixed, not random, because the whole file is compared as text. The
    // expected text also shows that dates and a speaker that are not set are left out, and that no
    // line break follows the last brace.
    preferences.savedQuestions.push_back(
        {UUID::parse("CD5FC64B-88AF-457E-8B76-D03F105E0981").value(), "pricing", {}, Timestamp(5)});
    ASSERT_TRUE(file.save(preferences));
    EXPECT_EQ(readFile(file.path()),
              "{\n  \"offDeviceNoticeDismissed\" : [\n    \"OpenAI\"\n  ],\n  \"savedQuestions\" : [\n    {\n"
              "      \"filters\" : {\n        \"confirmedOnly\" : false,\n        \"templates\" : []\n"
              "      },\n      \"id\" : \"CD5FC64B-88AF-457E-8B76-D03F105E0981\",\n      \"savedAt\" : 5,\n"
              "      \"text\" : \"pricing\"\n    }\n  ]\n}");
    EXPECT_EQ(file.load(), preferences);
}

TEST(LibraryAskPreferencesTest, WhatCannotBeReadStartsEmptyAndIsKeptAsideAtTheFirstSave) {
    // Three ways to be unreadable: no JSON at all, a missing key, and a value of the wrong type. A
    // missing key is not filled in with a default; the whole file counts as unreadable.
    const std::string cases[] = {"not json", "{\"savedQuestions\": []}",
                                 "{\"offDeviceNoticeDismissed\": 3, "
                                 "\"savedQuestions\": []}"};
    for (const std::string& bytes : cases) {
        TemporaryDirectory folder;
        PosixFileSystem files;
        std::filesystem::create_directories(folder.path() / "local");
        std::ofstream(folder.path() / "local" / "ask.json") << bytes;
        LibraryAskPreferencesFile file(files, folder.path());
        EXPECT_EQ(file.load(), LibraryAskPreferences{}) << bytes;
        EXPECT_EQ(readFile(file.path()), bytes) << "reading changes nothing";
        // Saving over the unreadable file first moves its bytes to asidePath(), so nothing the
        // person had is lost.
        LibraryAskPreferences changed;
        changed.offDeviceNoticeDismissed = {"Groq"};
        ASSERT_TRUE(file.save(changed));
        EXPECT_EQ(readFile(file.asidePath()), bytes);
        EXPECT_EQ(file.load(), changed);
        // The file now holds a readable list. If this save moved it aside as well, it would
        // replace the unreadable bytes kept there, which are the ones worth keeping.
        ASSERT_TRUE(file.save(LibraryAskPreferences{}));
        EXPECT_EQ(readFile(file.asidePath()), bytes) << "a readable file is not moved aside";
    }
}

// Another program swaps "local" for a link to elsewhere once it was checked: the file, and the
// unreadable one kept aside, stay in the folder that was checked.
TEST(LibraryAskPreferencesTest, ALinkSwappedInForTheLocalFolderIsNeverWrittenThrough) {
    TemporaryDirectory folder;
    TemporaryDirectory elsewhere;
    PosixFileSystem disk;
    HookedFileSystem files(disk);
    std::filesystem::create_directories(folder.path() / "local");
    std::ofstream(folder.path() / "local" / "ask.json") << "not json";
    // After the swap the name "local" leads to the other folder, while the folder opened earlier
    // is called "moved". A write that looked the path up again would land in the wrong place; one
    // that goes through the opened folder follows it to its new name.
    files.afterOpenFolder = [&](const std::filesystem::path&) {
        std::filesystem::rename(folder.path() / "local", folder.path() / "moved");
        std::filesystem::create_directory_symlink(elsewhere.path(), folder.path() / "local");
    };
    LibraryAskPreferencesFile file(files, folder.path());
    (void)file.load();
    LibraryAskPreferences changed;
    changed.offDeviceNoticeDismissed = {"Groq"};

    ASSERT_TRUE(file.save(changed));

    // Both writes of a save are covered: neither the new file nor the one kept aside may turn up
    // behind the link.
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
    EXPECT_EQ(readFile(folder.path() / "moved" / "ask.json.unreadable"), "not json");
    EXPECT_NE(readFile(folder.path() / "moved" / "ask.json").find("Groq"), std::string::npos);
}

TEST(LibraryAskFlowTest, TheNoticeNamesWhatLeavesAndTheUsageGoesToTheFirstCitedMeeting) {
    LibraryAskPrompt::Built built;
    AskEvidence first;
    first.meetingID = UUID::random();
    AskEvidence second = first;
    second.meetingID = UUID::random();
    built.sources = {first};
    // The size in the notice is the system and user text together: 9,000 + 412 = 9,412.
    built.system = std::string(9'000, 'a');
    built.user = std::string(412, 'b');
    EXPECT_EQ(LibraryAskFlow::offDeviceNotice(ModelChoice(AIProvider::openAI, "gpt-4o"), built),
              "Sends your question and 1 excerpt from 1 meeting (~9,412 characters) to OpenAI \u00B7 gpt-4o.");
    EXPECT_FALSE(LibraryAskFlow::offDeviceNotice(ModelChoice(AIProvider::ollama, "llama3.2"), built));
    second.kind = AskEvidence::Kind::attachment;
    // The first meeting appears twice, so there are 3 excerpts but 2 meetings. The attachment
    // among them brings in the sentence about meeting material.
    built.sources = {first, second, first};
    EXPECT_EQ(LibraryAskFlow::offDeviceNotice(ModelChoice(AIProvider::groq, "m"), built),
              "Sends your question and 3 excerpts from 2 meetings (~9,412 characters) to Groq \u00B7 m. Includes "
              "meeting material text (allowed in Privacy).");

    // The first citation in reading order decides, not the lowest number: [2] comes before [1], so
    // the second meeting is charged. Without citations the first source's meeting is taken, and
    // without sources there is none.
    LibraryAskAnswer answer = LibraryAskAnswer::parse("B [2] and A [1].", built.sources);
    EXPECT_EQ(LibraryAskFlow::usageMeetingID(answer, built), second.meetingID);
    answer = LibraryAskAnswer::parse("Nothing cited.", built.sources);
    EXPECT_EQ(LibraryAskFlow::usageMeetingID(answer, built), first.meetingID);
    EXPECT_FALSE(LibraryAskFlow::usageMeetingID(answer, LibraryAskPrompt::Built{}));
}

}  // namespace
}  // namespace nolt::test
