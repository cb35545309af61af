// Defaults in their INI file in temporary XDG folders: each type read back by a new instance,
// types asked for that the value does not read as, removal, and where the file lives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include <sys/stat.h>

#include "core/diagnostics/DiagnosticLog.h"
#include "platform/defaults/qt/SettingsDefaults.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

class SettingsDefaultsTest : public testing::Test {
protected:
    test::TemporaryDirectory home;
    std::filesystem::path folder = home / "config" / "Nolt";
};

TEST_F(SettingsDefaultsTest, EachTypeReadsBackAfterARestart) {
    const std::pair<const char*, Defaults::Value> values[] = {
        {"recordingSetupSeen", true},
        {"echoReduction", false},
        {"window/width", std::int64_t{1280}},
        {"limits/largest", std::numeric_limits<std::int64_t>::max()},
        {"limits/negative", std::int64_t{-42}},
        {"playbackRate", 1.25},
        {"tiny", 1e-300},
        {"audioCheck/receipt", std::string(R"({"route":"Built-in; USB = yes","build":"311"})")},
        {"lastFolder", std::string("/home/sam/Réunions\nnotes @ work, \"quoted\" #1")},
        {"atSign", std::string("@Variant(not one)")},
        {"empty", std::string()},
    };
    {
        SettingsDefaults defaults(folder);
        for (const auto& [key, value] : values) defaults.set(key, value);
    }
    SettingsDefaults reopened(folder);
    for (const auto& [key, value] : values) {
        std::optional<Defaults::Value> read;
        std::visit(
            [&](const auto& expected) {
                using T = std::decay_t<decltype(expected)>;
                if (std::optional<T> got = reopened.get<T>(key)) read = *got;
            },
            value);
        EXPECT_EQ(read, value) << key;
    }
}

// A file damaged by hand or by another program: a value Qt cannot decode reads as none (its
// default), is logged once by its key without its value, and later values are still saved.
TEST_F(SettingsDefaultsTest, AValueThatFailsToParseReadsAsNoneIsLoggedByKeyAndLaterSavesHold) {
    std::filesystem::create_directories(folder);
    test::writeFile(folder / "Nolt.conf",
                    "[General]\nhasSeenRecordingSetup=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x12NoSuchType\\0secret)\n"
                    "kept=true\n");
    test::TemporaryDirectory logs;
    DiagnosticLog::shared().configure(logs.path());
    {
        SettingsDefaults defaults(folder);
        EXPECT_EQ(defaults.get<bool>("hasSeenRecordingSetup"), std::nullopt);
        EXPECT_EQ(defaults.get<bool>("hasSeenRecordingSetup"), std::nullopt);
        EXPECT_EQ(defaults.get<bool>("kept"), true);
        defaults.set("hasSeenRecordingSetup", true);
        EXPECT_EQ(defaults.get<bool>("hasSeenRecordingSetup"), true);
    }
    const std::vector<std::string> lines = DiagnosticLog::shared().tail(20);
    DiagnosticLog::shared().configure(std::nullopt);
    SettingsDefaults reopened(folder);
    EXPECT_EQ(reopened.get<bool>("hasSeenRecordingSetup"), true);
    EXPECT_EQ(reopened.get<bool>("kept"), true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(R"("event":"defaults.unreadable")"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("hasSeenRecordingSetup"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("secret"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("NoSuchType"), std::string::npos) << lines[0];
}

TEST_F(SettingsDefaultsTest, AValueThatDoesNotReadAsTheTypeAskedIsNone) {
    SettingsDefaults defaults(folder);
    defaults.set("flag", true);
    defaults.set("count", std::int64_t{7});
    defaults.set("rate", 0.5);
    defaults.set("name", std::string("seven"));
    SettingsDefaults reopened(folder);
    EXPECT_EQ(reopened.get<std::int64_t>("flag"), std::nullopt);
    EXPECT_EQ(reopened.get<bool>("count"), std::nullopt);
    EXPECT_EQ(reopened.get<std::int64_t>("rate"), std::nullopt);
    EXPECT_EQ(reopened.get<double>("count"), 7.0);
    EXPECT_EQ(reopened.get<double>("name"), std::nullopt);
    EXPECT_EQ(reopened.get<std::string>("count"), "7");
    EXPECT_EQ(reopened.get<bool>("missing"), std::nullopt);
    EXPECT_EQ(reopened.get<std::string>("missing"), std::nullopt);
}

TEST_F(SettingsDefaultsTest, RemoveForgetsTheKeyOnDisk) {
    SettingsDefaults defaults(folder);
    defaults.set("keep", std::int64_t{1});
    defaults.set("drop", std::int64_t{2});
    defaults.remove("drop");
    defaults.remove("never/there");
    EXPECT_EQ(defaults.get<std::int64_t>("drop"), std::nullopt);
    SettingsDefaults reopened(folder);
    EXPECT_EQ(reopened.get<std::int64_t>("drop"), std::nullopt);
    EXPECT_EQ(reopened.get<std::int64_t>("keep"), 1);
    EXPECT_EQ(test::readFile(folder / "Nolt.conf").find("drop"), std::string::npos);
}

TEST_F(SettingsDefaultsTest, TheFileLivesInTheConfigHome) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string kept = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    EXPECT_EQ(SettingsDefaults::defaultFolder(), folder);
    {
        SettingsDefaults defaults;
        defaults.set("seen", true);
        EXPECT_EQ(defaults.file(), folder / "Nolt.conf");
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "Nolt.conf"));
    EXPECT_EQ(SettingsDefaults(folder).get<bool>("seen"), true);

    // A relative config home is ignored, as the base-directory rules say.
    ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
    const char* userHome = std::getenv("HOME");
    const std::string keptHome = userHome ? userHome : "";
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(SettingsDefaults::defaultFolder(), std::filesystem::path("/home/someone/.config/Nolt"));
    ::setenv("HOME", keptHome.c_str(), 1);
    if (saved)
        ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

// The file says what the person chose (folders, devices, names): theirs alone whatever the umask,
// as everything else Nolt keeps, also a file an older version left readable by others.
TEST_F(SettingsDefaultsTest, TheFileAndTheFolderItMakesAreTheOwnersAlone) {
    const mode_t umask = ::umask(022);
    struct Case {
        const char* name;
        bool olderFile;  // a Nolt.conf of 0644 with a value, in a folder of 0755
        mode_t folderMode;
    };
    const Case cases[] = {
        {"made anew", false, 0700},
        {"left by an older version", true, 0755},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(home / "config");
        if (c.olderFile) {
            std::filesystem::create_directories(folder);
            // Longer than the file the case before left: Qt reads a file it has parsed again only
            // when its size or time differs, and the time can be the same clock tick.
            test::writeFile(folder / "Nolt.conf", "[General]\nkept=true\nolder=1\n");
            std::filesystem::permissions(folder, static_cast<std::filesystem::perms>(0755));
            std::filesystem::permissions(folder / "Nolt.conf", static_cast<std::filesystem::perms>(0644));
        }
        const auto mode = [](const std::filesystem::path& path) {
            struct stat status {};
            return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
        };
        {
            SettingsDefaults defaults(folder);
            EXPECT_EQ(mode(folder / "Nolt.conf"), 0600u);
            defaults.set("seen", true);
        }
        EXPECT_EQ(mode(folder / "Nolt.conf"), 0600u);
        EXPECT_EQ(mode(folder), c.folderMode);
        SettingsDefaults reopened(folder);
        EXPECT_EQ(reopened.get<bool>("seen"), true);
        EXPECT_EQ(reopened.get<bool>("kept"), c.olderFile ? std::optional(true) : std::nullopt);
    }
    ::umask(umask);
}

}  // namespace
}  // namespace nolt
