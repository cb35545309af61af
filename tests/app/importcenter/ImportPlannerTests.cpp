// What the planner makes of the files and folders a person brings in, on a real folder tree:
// one plan per recording with a transcript named like it, the items left out with their
// sentences, bundles by extension, folders opened one level deep, files taken once.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/audioimport/ImportFileTypes.h"
#include "app/importcenter/ImportPlanner.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

namespace fs = std::filesystem;

// Builds small trees under scratch and plans them in UTC. Files hold a single "x" unless a test
// says otherwise, so these plans rest on names and places and not on readable media. names() keeps
// the order of the plans, so comparing its result checks the order too.
class ImportPlannerTest : public ::testing::Test {
protected:
    fs::path file(const std::string& relative, const std::string& bytes = "x") {
        const fs::path path = scratch / relative;
        fs::create_directories(path.parent_path());
        writeFile(path, bytes);
        return path;
    }
    ImportPlanResult plan(const std::vector<fs::path>& urls) {
        return ImportPlanner::plan(urls, TimeZone::utc(), files);
    }
    static std::vector<std::string> names(const ImportPlanResult& result) {
        std::vector<std::string> shown;
        for (const ImportPlan& plan : result.plans) shown.push_back(plan.displayName);
        return shown;
    }

    TemporaryDirectory scratch;
    FileSystem& files = diskFiles();
};

TEST_F(ImportPlannerTest, FilesAreClassifiedByTheirExtensionInAnyCase) {
    using Kind = ImportFileTypes::MediaKind::Kind;
    // The leading dot outweighs the extension: .hidden.wav is ignored although .wav is audio. A
    // .DS2 file is unsupported rather than ignored, and carries a reason that can be shown.
    const struct {
        const char* name;
        Kind kind;
    } cases[] = {{"a.WAV", Kind::audio},   {"a.flac", Kind::audio},     {"a.mp4", Kind::video},
                 {"a.webm", Kind::video},  {"a.SRT", Kind::transcript}, {".hidden.wav", Kind::ignored},
                 {"a.pdf", Kind::ignored}, {"a.DS2", Kind::unsupported}};
    for (const auto& row : cases) EXPECT_EQ(ImportFileTypes::kind(row.name).kind, row.kind) << row.name;
    EXPECT_TRUE(
        ImportFileTypes::kind("memo.DS2").reason.starts_with("Olympus/OM System DSS Pro (.ds2) is a dictation"));
}

TEST_F(ImportPlannerTest, ARecordingTakesTheTranscriptNamedLikeItGivenOrBesideIt) {
    const fs::path audio = file("in/Standup.wav");
    const fs::path given = file("in/Standup.SRT");
    ImportPlanResult together = plan({audio, given});
    ASSERT_EQ(together.plans.size(), 1u);
    EXPECT_EQ(together.plans[0].transcript, given);
    EXPECT_EQ(together.plans[0].title, "Standup");
    EXPECT_TRUE(together.skips.empty());

    // Only the recording is given this time, but the transcript is still on disk beside it and is
    // found there.
    ImportPlanResult alone = plan({audio});
    ASSERT_EQ(alone.plans.size(), 1u);
    EXPECT_EQ(alone.plans[0].transcript, given);
}

TEST_F(ImportPlannerTest, ItemsThatAreNotRecordingsAreLeftOutWithTheirSentences) {
    const fs::path pdf = file("in/agenda.pdf");
    const fs::path hidden = file("in/.DS_Store");
    const fs::path transcript = file("other/lonely.vtt");
    ImportPlanResult result = plan({pdf, hidden, transcript});
    EXPECT_TRUE(result.plans.empty());
    // Three items go in and two sentences come out: the hidden file is passed over without a word.
    ASSERT_EQ(result.skips.size(), 2u);
    EXPECT_EQ(result.skips[0], (ImportSkip{"agenda.pdf", std::string(ImportPlanner::notMedia)}));
    EXPECT_EQ(result.skips[1], (ImportSkip{"lonely.vtt", std::string(ImportPlanner::transcriptAlone)}));
}

TEST_F(ImportPlannerTest, AFolderIsOpenedOneLevelInNameOrderAndFilesAreTakenOnce) {
    const fs::path b = file("card/b.mp3");
    file("card/A.wav");
    file("card/agenda.pdf");
    file("card/deeper/c.wav");
    fs::create_directories(scratch / "card" / "Old.nolt");
    ImportPlanResult result = plan({b, scratch / "card", b});
    // The file b.mp3 is given by itself, through its folder and once more, but is planned once, at
    // its first mention. That puts it before A.wav, which would lead by name.
    EXPECT_EQ(names(result), (std::vector<std::string>{"b.mp3", "A.wav"}));
    // Inside an opened folder the PDF, the deeper folder and the .nolt bundle are passed over
    // silently. Given directly, a PDF is named as left out and a bundle is listed.
    EXPECT_TRUE(result.skips.empty());
    EXPECT_TRUE(result.meetingBundles.empty());
}

TEST_F(ImportPlannerTest, BundlesGoApartAndAnEmptyFolderIsSaid) {
    fs::create_directories(scratch / "Team.nolt");
    fs::create_directories(scratch / "empty");
    file("hidden-only/.x.wav");
    ImportPlanResult result = plan({scratch / "Team.nolt", scratch / "X.noltcapture", scratch / "X.noltcapture",
                                    scratch / "empty", scratch / "hidden-only"});
    EXPECT_EQ(result.meetingBundles, (std::vector<fs::path>{scratch / "Team.nolt"}));
    // The path X.noltcapture does not exist and is given twice, yet both mentions are listed: the
    // extension decides, and capture bundles are not reduced to one.
    EXPECT_EQ(result.captureBundles.size(), 2u);
    ASSERT_EQ(result.skips.size(), 2u);
    EXPECT_EQ(result.skips[0], (ImportSkip{"empty", std::string(ImportPlanner::emptyFolder)}));
    // A folder with only a hidden file in it yields no plan, and is reported by its name like the
    // empty one.
    EXPECT_EQ(result.skips[1].name, "hidden-only");
}

TEST_F(ImportPlannerTest, ARecorderTakeIsOnePlanNamedAfterItsFirstTrack) {
    file("rec/Talk_TX1_raw.wav");
    file("rec/Talk_TX2_raw.wav");
    file("rec/Talk_TX1_enhanced.wav");
    ImportPlanResult result = plan({scratch / "rec"});
    ASSERT_EQ(result.plans.size(), 1u) << ::testing::PrintToString(names(result));
    // Three files make one take, shown as its first track and the count of the other two. By name,
    // Talk_TX1_enhanced.wav would come before Talk_TX1_raw.wav, so the first track is not simply
    // the first name in order.
    EXPECT_EQ(result.plans[0].displayName, "Talk_TX1_raw.wav + 2 files");
    EXPECT_EQ(result.plans[0].transcript, std::nullopt);
}

TEST_F(ImportPlannerTest, NothingGivenPlansNothing) {
    ImportPlanResult result = plan({});
    EXPECT_TRUE(result.plans.empty() && result.skips.empty() && result.meetingBundles.empty() &&
                result.captureBundles.empty());
}

}  // namespace
}  // namespace nolt::test
