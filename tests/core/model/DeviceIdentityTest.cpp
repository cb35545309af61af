/*
 * Checks how the identifier of a device is made, stored in local/device.json and found again.
 * DeviceIdentity::read only looks and reports a new identity as unkept; DeviceIdentity::keep then
 * writes it. The tests run both through a file system that counts calls and can be told to fail.
 * They separate a file with unusable content, which is replaced, from a file that could not be
 * read this time, which must stay untouched.
 */
#include "core/base/ManualClock.h"
#include "core/base/UUID.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"
#include "core/model/DeviceIdentity.h"
#include "ModelTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

class DeviceIdentityTest : public ::testing::Test {
protected:
    std::filesystem::path local() const { return directory / "library" / "local"; }
    std::filesystem::path file() const { return local() / "device.json"; }

    // The identity as the meeting store takes it: read, and a new one kept.
    std::string load() {
        // The identifier is returned whether or not keep managed to store it, so a caller has one
        // for this run even when the folder cannot be written.
        DeviceIdentity::Read identity = DeviceIdentity::read(files, clock, local());
        if (identity.unkept) DeviceIdentity::keep(files, local(), *identity.unkept);
        return identity.deviceID;
    }

    void store(std::string_view content) {
        // Writes past the fault-injecting file system, so preparing a file neither uses up a
        // planned fault nor changes the call counts.
        std::filesystem::create_directories(local());
        test::writeFile(file(), content);
    }

    test::TemporaryDirectory directory;
    // posix must be declared before files, because members are initialised in the order of their
    // declaration and files is built from it.
    PosixFileSystem posix;
    FaultInjectingFileSystem files{posix};
    // The half second shows that createdAt is stored with its fraction.
    ManualClock clock{Timestamp(800'000'000.5)};
};

TEST_F(DeviceIdentityTest, FirstUseMakesAndStoresAnIdentity) {
    const std::string identifier = load();
    const std::optional<UUID> parsed = UUID::parse(identifier);
    ASSERT_TRUE(parsed);
    // Parsing and printing again gives upper-case text, so equality proves that the new identifier
    // was already upper-case.
    EXPECT_EQ(parsed->text(), identifier) << "upper-case";
    EXPECT_EQ(parsed->version(), 4);
    EXPECT_EQ(
        test::jsonValue(test::readFile(file())),
        JSONValue(JSONValue::Object{{"deviceID", JSONValue(identifier)}, {"createdAt", JSONValue(800'000'000.5)}}));
    // The second load finds the stored file and must not make another identity.
    EXPECT_EQ(load(), identifier);
}

TEST_F(DeviceIdentityTest, ReadingWritesNothingAndLeavesANewIdentityToKeep) {
    const DeviceIdentity::Read fresh = DeviceIdentity::read(files, clock, local());
    ASSERT_TRUE(fresh.unkept);
    EXPECT_FALSE(std::filesystem::exists(local())) << "a read makes no folder";
    EXPECT_EQ(files.calls(FileOperation::rename), 0);
    DeviceIdentity::keep(files, local(), *fresh.unkept);
    const DeviceIdentity::Read kept = DeviceIdentity::read(files, clock, local());
    EXPECT_EQ(kept.deviceID, fresh.deviceID);
    EXPECT_FALSE(kept.unkept) << "a kept identity is not kept again";
}

TEST_F(DeviceIdentityTest, AStoredIdentifierIsUsedAsItIs) {
    // The identifier need not be a UUID, a lower-case one is not changed to upper case, and
    // neither key order nor an extra key matters.
    for (std::string_view content : {R"({"deviceID":"my-mac","createdAt":1})",
                                     R"({"deviceID":"ba7816bf-8f01-5fea-8141-40de5dae2223","createdAt":1})",
                                     R"({"createdAt":1.5,"deviceID":"x","extra":{"a":1}})"}) {
        store(content);
        // The counter runs on through the loop, so it is compared with its value just before this
        // load.
        const int renames = files.calls(FileOperation::rename);
        const std::string expected = *test::jsonValue(content).object()->at("deviceID").string();
        EXPECT_EQ(load(), expected) << content;
        EXPECT_EQ(test::readFile(file()), content) << "the file is not rewritten";
        EXPECT_EQ(files.calls(FileOperation::rename), renames);
    }
}

TEST_F(DeviceIdentityTest, AnUnusableFileIsReplacedByANewIdentity) {
    // In turn: an empty identifier, no createdAt, a createdAt that is text, an identifier that is
    // a number, text that is not JSON, and an empty file.
    for (std::string_view content :
         {R"({"deviceID":"","createdAt":1})", R"({"deviceID":"mac"})", R"({"deviceID":"mac","createdAt":"today"})",
          R"({"deviceID":7,"createdAt":1})", "not json", ""}) {
        store(content);
        const std::string identifier = load();
        EXPECT_TRUE(UUID::parse(identifier)) << content;
        EXPECT_EQ(*test::jsonValue(test::readFile(file())).object()->at("deviceID").string(), identifier) << content;
    }
}

TEST_F(DeviceIdentityTest, APassingReadFailureDoesNotReplaceTheIdentity) {
    store(R"({"deviceID":"KEPT","createdAt":1})");
    for (int errorNumber : {EIO, EACCES}) {
        // Only the next open fails. The file behind it may still be good, so load must hand out a
        // temporary identifier without storing it; storing it would lose "KEPT" for good. The load
        // after that succeeds and finds the old identifier.
        files.failNth(FileOperation::open, 1, errorNumber);
        const std::string forThisRun = load();
        EXPECT_NE(forThisRun, "KEPT");
        EXPECT_TRUE(UUID::parse(forThisRun));
        EXPECT_EQ(test::readFile(file()), R"({"deviceID":"KEPT","createdAt":1})");
        EXPECT_EQ(load(), "KEPT");
    }
    // The same rule holds when the file opens but reading its content fails.
    files.failNth(FileOperation::read, 1, EIO);
    EXPECT_NE(load(), "KEPT");
    EXPECT_EQ(load(), "KEPT");
}

TEST_F(DeviceIdentityTest, AnUnwritableFolderGivesANewIdentityEachTime) {
    // This fault lasts, so nothing is ever stored and each load has to make another identifier.
    files.failFrom(FileOperation::createFolder, 1, EACCES);
    const std::string first = load();
    const std::string second = load();
    EXPECT_NE(first, second);
    EXPECT_FALSE(std::filesystem::exists(file()));

    // The folder can be made again now, so the next fault tests the rename alone. When it fails,
    // no device.json may be left behind.
    files.clearFaults();
    files.failFrom(FileOperation::rename, 1, EROFS);
    EXPECT_NE(load(), load());
    EXPECT_FALSE(std::filesystem::exists(file()));
}

}  // namespace
}  // namespace nolt
