// The shared log as the app uses it, checked from the outside: its files are read back as bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "EventNamesOfLength.h"
#include "core/base/SystemClock.h"
#include "core/base/Timestamp.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/files/PosixFileSystem.h"
#include "support/FileModes.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

using test::readFile;
using test::TemporaryDirectory;

// One path in the home folder set by the test below, one in another user's home and one on a
// mounted volume, each of which is scrubbed in its own way.
enum class Where { inHome, otherHome, onStick };
// Stands in the namespace of the enum, where argument-dependent lookup can find it from a template
// given a Where.
std::string_view storedText(Where where) {
    switch (where) {
        case Where::inHome: return "/tmp/nolt-files-test/home/alice/Music/a.m4a";
        case Where::otherHome: return "/home/bob/x";
        case Where::onStick: return "/run/media/alice/REC STICK/take.m4a";
    }
    // Reached only by a value outside the three enumerators; it keeps the function from ending
    // without a result.
    return {};
}

// Every line has to end in a newline: "a\nb\n" gives two lines, while "a\nb" fails the test and
// gives only "a".
std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        EXPECT_NE(end, std::string::npos) << "the file ends inside a line";
        // EXPECT_NE does not stop the function. Without this break, npos + 1 would wrap to 0 and
        // the loop would start over from the first line forever.
        if (end == std::string::npos) break;
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Splits `{"t":"<time>",<rest>` and checks the time's form and range.
std::string afterTime(const std::string& line, Timestamp earliest, Timestamp latest) {
    constexpr std::string_view opening = "{\"t\":\"";
    EXPECT_TRUE(line.starts_with(opening)) << line;
    // The opening has 6 characters and a time such as 2026-03-05T14:07:09.042Z has 24. With the
    // closing quote and comma, 26 characters follow the opening, which is where the returned rest
    // begins.
    const std::string time = line.substr(opening.size(), 24);
    EXPECT_EQ(line.substr(opening.size() + 24, 2), "\",");
    const auto parsed = Timestamp::fromISO8601(time, Timestamp::FractionalSeconds::allowed);
    EXPECT_TRUE(parsed.has_value()) << time;
    EXPECT_EQ(time.size(), 24u);
    EXPECT_EQ(time[19], '.');
    EXPECT_EQ(time.back(), 'Z');
    if (parsed) {
        // Compared in whole milliseconds, because the written time has three decimals: a finer
        // `earliest` could otherwise seem later than a line logged right after it.
        EXPECT_GE(parsed->unixMilliseconds(), earliest.unixMilliseconds());
        EXPECT_LE(parsed->unixMilliseconds(), latest.unixMilliseconds());
    }
    return line.substr(opening.size() + 26);
}

TEST(DiagnosticLogFiles, SharedLogWritesExactLinesWithSortedFieldsAndScrubbedPaths) {
    TemporaryDirectory folder;
    const std::filesystem::path logs = folder / "state" / "Nolt" / "logs";
    ::setenv("HOME", "/tmp/nolt-files-test/home/alice/", 1);  // read when the shared log is made
    // The slash at the end of HOME must not matter: the first path below is still expected as
    // ~/Music/a.m4a.
    DiagnosticLog& log = DiagnosticLog::shared();
    ASSERT_EQ(&log, &DiagnosticLog::shared());

    const Timestamp before = SystemClock().now();
    // Logged before there is a folder, and expected to be absent: the file starts with the event
    // after configure().
    DiagnosticLog::event(DiagnosticCategory::app, "before.configure");
    log.configure(logs);
    DiagnosticLog::event(DiagnosticCategory::app, "session.unclean", DiagnosticLevel::warning,
                         {{DiagnosticField::wasRecording, DiagnosticValue::boolean(true)},
                          {DiagnosticField::version, DiagnosticValue::version("1.4.2")},
                          {DiagnosticField::build, DiagnosticValue::version("311")}});
    // Fields are passed out of order and expected sorted by name. No level is given, and none is
    // written. 59.96 seconds becomes 60, rounded to one decimal. Bob's home shortens to ~ as well,
    // and the name of the stick is replaced by a placeholder.
    DiagnosticLog::event(DiagnosticCategory::storage, "audio.removed",
                         {{DiagnosticField::track, DiagnosticValue::name(Where::inHome)},
                          {DiagnosticField::state, DiagnosticValue::name(Where::otherHome)},
                          {DiagnosticField::kind, DiagnosticValue::name(Where::onStick)},
                          {DiagnosticField::bytes, DiagnosticValue::bytes(1'048'576)},
                          {DiagnosticField::durationSeconds, DiagnosticValue::seconds(59.96)}});
    // 0.0625 is written as 0.063, so plain numbers keep three decimals where seconds keep one.
    DiagnosticLog::event(DiagnosticCategory::capture, "capture.health", DiagnosticLevel::error,
                         {{DiagnosticField::systemSegments, DiagnosticValue::integer(2)},
                          {DiagnosticField::micSegments, DiagnosticValue::integer(3)},
                          {DiagnosticField::systemAudioOnlyPermission, DiagnosticValue::boolean(false)},
                          {DiagnosticField::micBuffers, DiagnosticValue::integer(4)},
                          {DiagnosticField::systemBuffers, DiagnosticValue::integer(5)},
                          {DiagnosticField::micPermission, DiagnosticValue::token("granted")},
                          {DiagnosticField::memoryGB, DiagnosticValue::number(0.0625)}});
    // Lines are written from a queue; the file may be read only after this has waited for them.
    log.flush();
    const Timestamp after = SystemClock().now();

    const std::vector<std::string> lines = linesOf(readFile(logs / "nolt.log"));
    const std::vector<std::string> expected = {
        R"("cat":"app","event":"session.unclean","level":"warning","build":"311","version":"1.4.2","wasRecording":true})",
        R"("cat":"storage","event":"audio.removed","bytes":1048576,"durationSeconds":60,"kind":"/Volumes/<volume>/take.m4a","state":"~/x","track":"~/Music/a.m4a"})",
        R"("cat":"capture","event":"capture.health","level":"error","memoryGB":0.063,"micBuffers":4,"micPermission":"granted","micSegments":3,"systemAudioOnlyPermission":false,"systemBuffers":5,"systemSegments":2})",
    };
    ASSERT_EQ(lines.size(), expected.size());
    // The time is cut off and checked against the two clock readings, and what remains must match
    // character by character.
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(afterTime(lines[i], before, after), expected[i]);
}

// The system log is left out here: a silent mirror takes the lines.
class SilentMirror final : public DiagnosticMirror {
public:
    void send(DiagnosticCategory, DiagnosticLevel, std::string_view) override {}
};

TEST(DiagnosticLogFiles, TheLogFolderAndEveryLogFileAreTheOwnersAloneUnderAnOpenUmask) {
    // This umask by itself would leave new folders and files readable by everyone, so the privacy
    // checked below has to come from the log. Declared first, it is lifted only after the log is
    // gone.
    const test::ScopedUmask open022(022);
    TemporaryDirectory folder;
    const std::filesystem::path state = folder / "state";
    PosixFileSystem disk;
    SystemClock clock;
    // Disk, clock and mirror are declared before the log and so outlive it, which matters because
    // a log still writes its queued lines while it is destroyed.
    SilentMirror mirror;
    DiagnosticLog::Settings settings;
    settings.directory = state / "Nolt" / "logs";
    // Twelve lines of a little over 1000 bytes go well past this limit, so files made by rotation
    // are checked along with the first one.
    settings.maxFileBytes = 4000;
    DiagnosticLog log(std::move(settings), disk, clock, mirror);
    for (int i = 0; i < 12; ++i)
        test::logLineOfSize<1000>(log, {{DiagnosticField::count, DiagnosticValue::integer(i)}});
    log.flush();
    ASSERT_GE(log.logFiles().size(), 2u) << "rotated at least once";
    // Starts at the topmost folder that did not exist before, not at the log folder. Comparing
    // lists makes a failure print the offending entries.
    EXPECT_EQ(test::entriesNotPrivate(state), std::vector<std::string>{});
}

TEST(DiagnosticLogFiles, DefaultLimitsRotateAbove2000000BytesThroughFourNumberedFiles) {
    TemporaryDirectory folder;
    const std::filesystem::path logs = folder / "logs";
    PosixFileSystem disk;
    SystemClock clock;
    SilentMirror mirror;
    DiagnosticLog::Settings settings;
    // Only the folder is set; both limits keep their defaults, which are what this test measures.
    settings.directory = logs;
    DiagnosticLog log(std::move(settings), disk, clock, mirror);
    const Timestamp before = clock.now();

    // About 11 MB of numbered lines: five files' worth and then some.
    constexpr int kLines = 11'000;
    for (int i = 0; i < kLines; ++i) {
        test::logLineOfSize<1000>(log, {{DiagnosticField::count, DiagnosticValue::integer(i)}});
    }
    log.flush();
    const Timestamp end = clock.now();

    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(logs)) names.insert(entry.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"nolt.1.log", "nolt.2.log", "nolt.3.log", "nolt.4.log", "nolt.log"}));
    const std::vector<std::filesystem::path> files = log.logFiles();
    ASSERT_EQ(files, (std::vector<std::filesystem::path>{logs / "nolt.4.log", logs / "nolt.3.log", logs / "nolt.2.log",
                                                         logs / "nolt.1.log", logs / "nolt.log"}));

    // Oldest to newest, the counts run on without a gap up to the last line; the first lines
    // have rotated away.
    std::optional<int> first;
    // Kept outside the loop over the files, so a line lost or doubled at the border between two
    // files also breaks the sequence.
    std::optional<int> previous;
    for (const std::filesystem::path& file : files) {
        const std::string bytes = readFile(file);
        // A rotated file is full to within one line: 1,100 is more than the longest line, so one
        // further line would not have fitted. The current file can have any size and is left out.
        if (file.filename() != "nolt.log") {
            EXPECT_LE(bytes.size(), 2'000'000u) << file;
            EXPECT_GT(bytes.size(), 2'000'000u - 1'100u) << file;
        }
        for (const std::string& line : linesOf(bytes)) {
            const std::string rest = afterTime(line, before, end);
            const std::string opening =
                R"("cat":"app","event":")" + std::string(1000 - test::kBareLine, 'x') + R"(","count":)";
            ASSERT_TRUE(rest.starts_with(opening)) << rest.substr(0, 80);
            const int count = std::stoi(rest.substr(opening.size()));
            // stoi stops at the first character that is not a digit, so this makes sure that just
            // the closing brace follows the number.
            EXPECT_EQ(rest.substr(opening.size()), std::to_string(count) + "}");
            if (previous) {
                EXPECT_EQ(count, *previous + 1);
            } else {
                first = count;
            }
            previous = count;
        }
    }
    EXPECT_EQ(previous, kLines - 1);
    // With no line read at all, value_or(0) makes this fail too.
    EXPECT_GT(first.value_or(0), 0);
    // The last colon of a line stands before its count, so the newest line has to end in
    // ":10999}".
    EXPECT_EQ(log.tail(1).front().substr(log.tail(1).front().rfind(':')), ":" + std::to_string(kLines - 1) + "}");
}

}  // namespace
}  // namespace nolt
