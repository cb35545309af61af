#include "core/diagnostics/DiagnosticRedaction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <span>
#include <string>

#include "core/json/JSONDocument.h"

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

TEST(DiagnosticRedaction, JsonIsScrubbedValueByValueAndStaysJson) {
    const Case cases[] = {
        // Slashes escaped as the JSON writer does: the home and a user's home go whole.
        {"/root", R"({"path":"\/root\/project\/bin\/nolt","b":"\/root"})",
         R"({"path":"~\/project\/bin\/nolt","b":"~"})"},
        {"/work", R"({"a":"\/work\/x","b":"\/workshop"})", R"({"a":"~\/x","b":"~shop"})"},
        {"/home/alice", R"(["\/home\/bob\/x","\/media\/bob\/Stick\/y","\/Volumes\/Data"])",
         R"(["~\/x","\/Volumes\/<volume>\/y","\/Volumes\/<volume>"])"},
        // Plain slashes stay plain; a slash spelled \u002f is a slash.
        {"/home/alice", R"({"p":"/home/alice/x","q":"\u002fhome\u002fbob\u002fy"})", R"({"p":"~/x","q":"~/y"})"},
        // Keys, numbers, white space and untouched values keep their spelling.
        {"/home/alice", "{\"\\/home\\/bob\" : 1.50,\n \"a\":\"caf\\u00e9\"}",
         "{\"\\/home\\/bob\" : 1.50,\n \"a\":\"caf\\u00e9\"}"},
        // Escapes around a path survive its scrubbing.
        {"/home/alice", R"({"a":"\/Users\/bob\/say \"hi\"\n","e":"\ud83d\ude00 \/home\/bob"})",
         "{\"a\":\"~\\/say \\\"hi\\\"\\n\",\"e\":\"\xF0\x9F\x98\x80 ~\"}"},
        // A home folder text in the document's own spelling is not a value's.
        {"\"storage", R"({"cat":"storage","x":"a\"storage"})", R"({"cat":"storage","x":"a~"})"},
    };
    for (const Case& c : cases) {
        const std::string scrubbed = DiagnosticRedaction::scrubJSON(c.text, c.home);
        EXPECT_EQ(scrubbed, c.scrubbed) << c.home << " | " << c.text;
        EXPECT_TRUE(JSONDocument::parse(scrubbed)) << scrubbed;
    }
}

TEST(DiagnosticRedaction, JsonThatIsTornOrNotUtf8IsStillScrubbedToItsEnd) {
    // A value that is not UTF-8 is quoted again with U+FFFD for what is not; one with an escape
    // that is not JSON is taken as plain text.
    EXPECT_EQ(DiagnosticRedaction::scrubJSON("{\"a\":\"\xff"
                                             R"( \/home\/bob\/x","b":"\q /home/bob"})",
                                             "/home/alice"),
              "{\"a\":\"\xEF\xBF\xBD"
              R"( ~\/x","b":"\q ~"})");
    EXPECT_EQ(DiagnosticRedaction::scrubJSON("{\"a\":\"/home/bob\"}\n{\"b\":\"/home/carol/x", "/home/alice"),
              "{\"a\":\"~\"}\n{\"b\":\"~/x");
    EXPECT_EQ(DiagnosticRedaction::scrubJSON("{\"a\":\"/home/alice/x\n{\"b\":\"\\/root\"}\n", "/home/alice"),
              "{\"a\":\"~/x\n{\"b\":\"~\"}\n");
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
