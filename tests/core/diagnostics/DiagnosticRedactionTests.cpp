#include "core/diagnostics/DiagnosticRedaction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <span>
#include <string>

namespace nolt {
namespace {

struct Case {
    const char* home;
    std::string text;
    std::string scrubbed;
};

void expectScrubbed(std::span<const Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(DiagnosticRedaction::scrub(c.text, c.home), c.scrubbed) << c.home << " | " << c.text;
    }
}


TEST(DiagnosticRedaction, ReplacesTheHomeFolderAndEveryUsersFolder) {
    const Case cases[] = {
        {"/Users/alice/", "/Users/alice/Music/a.m4a", "~/Music/a.m4a"},
        {"/Users/alice/", "/Users/bob/x", "~/x"},
        // The own home is a plain replacement: it does not look at what follows.
        {"/Users/alice/", "/Users/alice2/x", "~2/x"},
        {"/Users/alice", "open /Users/alice and /Users/alice/x", "open ~ and ~/x"},
        {"/Users/alice/", "/Users/Shared/file", "~/file"},
        {"/Users/alice/", "/Users//x", "/Users//x"},
        // A home of "/" or nothing is skipped; the other rules still apply.
        {"/", "/tmp/x /Users/bob/y", "/tmp/x ~/y"},
        {"", "/tmp/x /Users/bob/y", "/tmp/x ~/y"},
        {"/home/alice", "/home/alice/notes/a.txt", "~/notes/a.txt"},
        {"/home/alice", "/home/bob/x and /home/carol", "~/x and ~"},
        {"/home/alice", "file:///home/bob/x", "file://~/x"},
        {"/home/alice", "/root/.config and /root", "~/.config and ~"},
        // Atomic desktops keep homes under /var/home, /home being a link to it.
        {"/var/home/alice", "/var/home/bob/x and /var/home/alice/y", "~/x and ~/y"},
        {"/home/alice", "\"/var/home/bob\"", "\"~\""},
        {"/home/alice", "/rootfs/x /home/", "/rootfs/x /home/"},
        // A folder called "home" inside another path is not a user's home.
        {"/tmp", "/srv/backup/home/bob/x", "/srv/backup/home/bob/x"},
    };
    expectScrubbed(cases);
}

TEST(DiagnosticRedaction, ReplacesVolumeNames) {
    const Case cases[] = {
        {"/Users/alice/", "/Volumes/Backup Disk/rec.m4a", "/Volumes/<volume>/rec.m4a"},
        {"/home/alice", "/media/alice/USB STICK/rec.m4a", "/Volumes/<volume>/rec.m4a"},
        {"/home/alice", "/run/media/bob/Card/a/b.m4a", "/Volumes/<volume>/a/b.m4a"},
        {"/home/alice", "/media/usb0", "/Volumes/<volume>"},
        {"/home/alice", "/mnt/Archive/2024/x", "/Volumes/<volume>/2024/x"},
        {"/home/alice", "/run/media/root/Card/x", "/Volumes/<volume>/x"},
        // Folders of those names inside a home stay folders.
        {"/home/alice", "/home/alice/media/clip.m4a", "~/media/clip.m4a"},
        {"/home/alice", "/home/alice/mnt/x", "~/mnt/x"},
        {"/home/alice", "/mnt/", "/mnt/"},
    };
    expectScrubbed(cases);
}

TEST(DiagnosticRedaction, NamesEndAtQuotesBackslashesAndLineFeedsSoJsonStaysIntact) {
    const std::string line =
        R"({"a":"/Users/bob","b":"/home/carol","c":"/media/dave/Stick","d":"/Volumes/Data\u000a/x","e":"/root"})";
    EXPECT_EQ(DiagnosticRedaction::scrub(line, "/home/alice"),
              R"({"a":"~","b":"~","c":"/Volumes/<volume>","d":"/Volumes/<volume>\u000a/x","e":"~"})");
    EXPECT_EQ(DiagnosticRedaction::scrub("/Users/bob\n/Volumes/X\\y", "/"), "~\n/Volumes/<volume>\\y");
}

TEST(DiagnosticRedaction, CurrentHomeComesFromHomeVariable) {
    const char* saved = std::getenv("HOME");
    const std::string restore = saved != nullptr ? saved : "";
    ::setenv("HOME", "/home/tester", 1);
    EXPECT_EQ(DiagnosticRedaction::currentHomeDirectory(), "/home/tester");
    EXPECT_EQ(DiagnosticRedaction::scrub("/home/tester/x"), "~/x");
    // Without it, the user database answers.
    ::unsetenv("HOME");
    EXPECT_FALSE(DiagnosticRedaction::currentHomeDirectory().empty());
    if (saved != nullptr) ::setenv("HOME", restore.c_str(), 1);
}

}  // namespace
}  // namespace nolt
