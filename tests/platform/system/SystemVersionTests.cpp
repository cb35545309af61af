/*
 * Checks how a version and a readable name are taken from the text of an os-release file. Fixed
 * texts cover quoting, missing entries and odd values, each with its expected result. The last
 * checks ask the running system, where only the form of the answer can be known beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/system/SystemVersion.h"

namespace nolt {
namespace {

TEST(SystemVersion, ReadsVersionIDAsThreeNumbers) {
    struct Case {
        const char* text;
        const char* version;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\nVERSION=\"12 (bookworm)\"\n", "12.0.0"},
             {"VERSION_ID=22.04\n", "22.04.0"},
             {"ID=alpine\nVERSION_ID='3.19.1_alpha20240101'\n", "3.19.1"},
             {"VERSION_ID=\"40.1.2.7\"", "40.1.2"},
             {"ID=arch\nBUILD_ID=rolling\n", "0.0.0"},
             {"VERSION_ID=\"\"\n", "0.0.0"},
             {"VERSION_ID=rolling\n", "0.0.0"},
             {"", "0.0.0"},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SystemVersion::fromOSRelease(c.text), c.version);
    }
}

TEST(SystemVersion, ReadsPrettyNameForPeople) {
    struct Case {
        const char* text;
        const char* name;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
              "Debian GNU/Linux 12 (bookworm)"},
             {"PRETTY_NAME='Alpine Linux v3.19'\n", "Alpine Linux v3.19"},
             {"PRETTY_NAME=Arch\n", "Arch"},
             {"NAME=\"Debian GNU/Linux\"\n", "Linux"},
             {"", "Linux"},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SystemVersion::nameFromOSRelease(c.text), c.name);
    }
    // The name differs between machines, so only its presence is checked.
    EXPECT_FALSE(SystemVersion::currentName().empty());
}

TEST(SystemVersion, ThisSystemHasOne) {
    const std::string version = SystemVersion::current();
    EXPECT_EQ(std::ranges::count(version, '.'), 2) << version;
    EXPECT_TRUE(std::ranges::all_of(version, [](char c) { return c == '.' || (c >= '0' && c <= '9'); })) << version;
    // A version already in three parts has to come through the parser unchanged.
    EXPECT_EQ(SystemVersion::fromOSRelease("VERSION_ID=" + version), version);
}

}  // namespace
}  // namespace nolt
