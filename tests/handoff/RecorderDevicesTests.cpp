/*
 * Checks how the list of paired recorders is loaded, saved and refused as a JSON file on the real
 * file system. A missing file gives a usable new list, whereas a damaged one or a folder in its
 * place gives an error. Some tests save through RecorderDevices and load the result; others put
 * raw text on disk with write(), to reach states that saving would not produce.
 */
#include "handoff/RecorderDevices.h"

#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace nolt {
namespace {

class RecorderDevicesFile : public ::testing::Test {
protected:
    // The stream is a temporary, closed at the end of its statement, so the text is complete on
    // disk before a test loads it.
    void write(const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    test::TemporaryDirectory root;
    PosixFileSystem files;
    // Built from `root`, which therefore has to be declared first.
    std::filesystem::path path = root / "local" / "recorder-devices.json";
};

TEST_F(RecorderDevicesFile, NothingThereIsANewListWithAFreshDeviceIDAndNothingWritten) {
    const auto first = RecorderDevices::load(files, path);
    const auto second = RecorderDevices::load(files, path);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->schemaVersion, 1);
    EXPECT_FALSE(first->enabled);
    EXPECT_TRUE(first->peers.empty());
    // Loading does not save, so each load of a missing file invents another device id. A caller
    // that wants to keep its id has to save the list.
    EXPECT_NE(first->deviceID, second->deviceID);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(RecorderDevicesFile, ASavedListReadsBackEqualInItsSortedForm) {
    RecorderDevices devices;
    devices.deviceID = *UUID::parse("0A4F0000-0000-4000-8000-000000000001");
    devices.enabled = true;
    devices.peers.push_back(PairedRecorder::make(*UUID::parse("5B7A9C10-1234-4ABC-8DEF-0123456789AB"),
                                                 *UUID::parse("F1C20000-0000-4000-8000-000000000002"),
                                                 std::string(150, 'p'), Timestamp(789'012'345.678)));
    // PairedRecorder::make cuts the 150 characters to 100, so the saved text below holds the short
    // name.
    EXPECT_EQ(devices.peers[0].name, std::string(100, 'p'));
    ASSERT_TRUE(devices.save(files, path));
    EXPECT_EQ(RecorderDevices::load(files, path), devices);
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text,
              "{\"deviceID\":\"0A4F0000-0000-4000-8000-000000000001\",\"enabled\":true,\"peers\":[{\"id\":"
              "\"5B7A9C10-1234-4ABC-8DEF-0123456789AB\",\"name\":\"" +
                  std::string(100, 'p') +
                  "\",\"pairedAt\":789012345.678,\"peerID\":\"F1C20000-0000-4000-8000-000000000002\"}],"
                  "\"schemaVersion\":1}");
}

TEST_F(RecorderDevicesFile, RefusesOtherVersionsRepeatedIdsAndMissingKeys) {
    const std::string peerA =
        R"({"id":"5B7A9C10-1234-4ABC-8DEF-0123456789AB","name":"A","pairedAt":1,"peerID":"F1C20000-0000-4000-8000-000000000002"})";
    const std::string peerB =
        R"({"id":"6B7A9C10-1234-4ABC-8DEF-0123456789AB","name":"B","pairedAt":2,"peerID":"F1C20000-0000-4000-8000-000000000002"})";
    const std::string head = R"({"deviceID":"0A4F0000-0000-4000-8000-000000000001","enabled":false,"peers":[)";
    struct Case {
        std::string text;
        bool loads;
        // Whether the error is invalidMessage; false also covers failures of another kind, such as
        // a missing key or text that is not JSON.
        bool invalidMessage;
    };
    // Entries are told apart by `id` alone: two with the same peerID load, but the same `id` twice
    // refuses the whole list. A missing `enabled` or `pairedAt` is not filled in with a default.
    const Case cases[] = {
        {head + peerA + "," + peerB + R"(],"schemaVersion":1})", true, false},  // two share only a peer id
        {head + peerA + R"(],"schemaVersion":2})", false, true},
        {head + peerA + "," + peerA + R"(],"schemaVersion":1})", false, true},
        {R"({"deviceID":"0A4F0000-0000-4000-8000-000000000001","peers":[],"schemaVersion":1})", false, false},
        {head +
             R"({"id":"5B7A9C10-1234-4ABC-8DEF-0123456789AB","name":"A","peerID":"F1C20000-0000-4000-8000-000000000002"}],"schemaVersion":1})",
         false, false},
        {"not json", false, false},
    };
    for (const Case& c : cases) {
        write(c.text);
        const auto loaded = RecorderDevices::load(files, path);
        EXPECT_EQ(loaded.has_value(), c.loads) << c.text;
        if (!loaded) {
            EXPECT_EQ(loaded.error() == HandoffError(LocalHandoffError::invalidMessage), c.invalidMessage) << c.text;
        }
    }
    const std::string longName(150, 'q');
    write(head + R"({"id":"5B7A9C10-1234-4ABC-8DEF-0123456789AB","name":")" + longName +
          R"(","pairedAt":1,"peerID":"F1C20000-0000-4000-8000-000000000002"}],"schemaVersion":1})");
    // Reading does not shorten names: the 150 characters stay, although make() would have cut them
    // to 100.
    EXPECT_EQ(RecorderDevices::load(files, path)->peers.at(0).name, longName);
}

TEST_F(RecorderDevicesFile, AFolderWhereTheFileGoesIsAReadFailureAndSaveKeepsTheOldFile) {
    RecorderDevices devices;
    ASSERT_TRUE(devices.save(files, path));
    std::filesystem::create_directories(root / "blocked" / "recorder-devices.json");
    // A folder in the file's place must not pass for a missing file, or the caller would get an
    // empty list with a new device id instead of an error.
    EXPECT_FALSE(RecorderDevices::load(files, root / "blocked" / "recorder-devices.json"));
    EXPECT_FALSE(devices.save(files, root / "blocked" / "recorder-devices.json"));
    EXPECT_EQ(RecorderDevices::load(files, path), devices);
}

}  // namespace
}  // namespace nolt
