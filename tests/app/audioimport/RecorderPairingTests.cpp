// The takes of multi-track recorders: how names are read (Zoom- and Tascam-style tracks,
// wireless-microphone transmitters and variants) and which files form one take.
#include <gtest/gtest.h>

#include "app/audioimport/RecorderPairing.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;
using namespace RecorderPairing;

// Stands in for the real naming function that the grouping calls. The prefix and the stem in the
// title show which file of a group it was given.
ImportName named(const fs::path& first) { return ImportName{"Named " + first.stem().string()}; }

// Keeps the order of the names, so a test can list the tracks of a take out of order and check
// that the result is sorted.
std::vector<fs::path> in(const std::string& folder, std::vector<std::string> names) {
    std::vector<fs::path> files;
    for (const std::string& name : names) files.push_back(fs::path(folder) / name);
    return files;
}

TEST(RecorderPairingTest, GroupsTransmittersWithTheirEnhancedCompanions) {
    const std::vector<Group> found = groups(
        in("/card", {"Talk_TX1_raw.wav", "Talk_TX2_enhanced.wav", "Talk_TX1_enhanced.wav", "Talk_TX2_raw.wav"}), named);
    ASSERT_EQ(found.size(), 1u);
    // Where a transmitter has both a raw and an enhanced file, the raw one is the track, and the
    // enhanced one becomes a companion that points to it. The input lists TX2's enhanced file
    // before its raw one, so the choice can't depend on which comes first.
    EXPECT_EQ(found[0].tracks,
              (std::vector<ImportTrack>{{"/card/Talk_TX1_raw.wav", "Mic 1"}, {"/card/Talk_TX2_raw.wav", "Mic 2"}}));
    EXPECT_EQ(found[0].companions,
              (std::vector<RecorderCompanion>{{"/card/Talk_TX1_enhanced.wav", "/card/Talk_TX1_raw.wav"},
                                              {"/card/Talk_TX2_enhanced.wav", "/card/Talk_TX2_raw.wav"}}));
    EXPECT_EQ(found[0].name.title, "Named Talk_TX1_raw");
}

TEST(RecorderPairingTest, GroupsTheTracksOfOneTakeWhateverTheirCaseAndSeparators) {
    // Channel tokens ("_CH1"), transmitter tokens ("TX01") and bare channels after a short
    // prefix ("Rec_2_0031") mark the tracks of one take.
    const std::vector<Group> found =
        groups(in("/card", {"Talk TX2.WAV", "talk-tx01.wav", "ZOOM0004_Tr1.WAV", "ZOOM0004_Tr2.WAV", "Rec_2_0031.wav",
                            "Rec_1_0031.wav", "DR0001_CH1.wav", "DR0001_CH2.wav"}),
               named);
    // Eight files give three pairs, and the two ZOOM0004 files belong to none. The groups stand in
    // the order their first files were listed, here Talk, Rec and DR0001, not in alphabetical
    // order.
    ASSERT_EQ(found.size(), 3u);
    // Tracks are ordered by transmitter number, not by input order: "Talk TX2.WAV" was listed
    // first but comes second. TX01 and TX1 are the same number, so the leading zero doesn't reach
    // the label.
    EXPECT_EQ(found[0].tracks,
              (std::vector<ImportTrack>{{"/card/talk-tx01.wav", "Mic 1"}, {"/card/Talk TX2.WAV", "Mic 2"}}));
    EXPECT_EQ(found[1].tracks,
              (std::vector<ImportTrack>{{"/card/Rec_1_0031.wav", "Mic 1"}, {"/card/Rec_2_0031.wav", "Mic 2"}}));
    EXPECT_EQ(found[2].tracks,
              (std::vector<ImportTrack>{{"/card/DR0001_CH1.wav", "Mic 1"}, {"/card/DR0001_CH2.wav", "Mic 2"}}));
    // A "_Tr1" track name carries no transmitter token, so those files stay single imports.
    EXPECT_EQ(parse("/card/ZOOM0004_Tr1.WAV").transmitter, std::nullopt);
}

struct NoGroupCase {
    std::vector<std::string> files;
};

class RecorderPairingNoGroupTest : public ::testing::TestWithParam<NoGroupCase> {};

TEST_P(RecorderPairingNoGroupTest, LeavesAmbiguousAndUnrelatedFilesAlone) {
    std::vector<fs::path> files;
    for (const std::string& file : GetParam().files) files.emplace_back(file);
    EXPECT_TRUE(groups(files, named).empty());
}

// In order: a file without a transmitter beside one that has it, the same transmitter twice with
// no enhanced copy among them, two file types, two folders, and a lone transmitter with nothing to
// pair. The folder and the extension are part of the key that parse returns, so files differing in
// either never share a take.
INSTANTIATE_TEST_SUITE_P(Cases, RecorderPairingNoGroupTest,
                         ::testing::Values(NoGroupCase{{"/a/Talk.wav", "/a/Talk_TX2.wav"}},
                                           NoGroupCase{{"/a/Talk_TX1.wav", "/a/Talk_TX1_raw.wav"}},
                                           NoGroupCase{{"/a/Talk_TX1.wav", "/a/Talk_TX2.mp3"}},
                                           NoGroupCase{{"/a/Talk_TX1.wav", "/b/Talk_TX2.wav"}},
                                           NoGroupCase{{"/a/Talk_TX1.wav"}}));

TEST(RecorderPairingTest, OneTransmitterWithItsDenoisedCopyOrTwoEnhancedTracks) {
    const std::vector<Group> single = groups(in("/a", {"Talk_TX1.wav", "Talk_TX1_denoised.wav"}), named);
    ASSERT_EQ(single.size(), 1u);
    // With a single transmitter there is nothing to tell apart, so the track has no "Mic 1" label.
    // The group exists only because of the denoised companion.
    EXPECT_EQ(single[0].tracks, (std::vector<ImportTrack>{{"/a/Talk_TX1.wav", std::nullopt}}));
    EXPECT_EQ(single[0].companions, (std::vector<RecorderCompanion>{{"/a/Talk_TX1_denoised.wav", "/a/Talk_TX1.wav"}}));

    const std::vector<Group> enhanced = groups(in("/a", {"Talk_TX1_enh.wav", "Talk_TX2_enh.wav"}), named);
    ASSERT_EQ(enhanced.size(), 1u);
    // Enhanced files become the tracks themselves when no raw file exists for them, and then there
    // is nothing to list as a companion.
    EXPECT_EQ(enhanced[0].tracks.size(), 2u);
    EXPECT_TRUE(enhanced[0].companions.empty());
}

TEST(RecorderPairingTest, ReadsTransmittersOnlyWhereTheConventionIsClear) {
    // The first field is the key that files of one take share: the path in lower case with the
    // transmitter token cut out. Rec_1_0031.wav gives the same "/a/rec_0031.wav" with number 1.
    EXPECT_EQ(parse("/a/Rec_2_0031.wav"), (ParsedName{"/a/rec_0031.wav", 2, std::nullopt}));
    // A bare number counts as a channel only between a short prefix and a further number. This
    // name has nothing after the 2, and the next one has too long a prefix.
    EXPECT_EQ(parse("/a/Rec_2.wav").transmitter, std::nullopt);
    EXPECT_EQ(parse("/a/Recording_2_0031.wav").transmitter, std::nullopt);
    // Two transmitter tokens in one name are ambiguous, so neither is read and the key keeps both.
    EXPECT_EQ(parse("/a/TX1_TX2_mix.wav"), (ParsedName{"/a/tx1_tx2_mix.wav", std::nullopt, std::nullopt}));
    EXPECT_EQ(parse("/a/MIC5_take.wav").transmitter, std::nullopt);
    // A variant word that is the whole name is not taken as a variant, or the key would lose its
    // stem.
    EXPECT_EQ(parse("/a/raw.wav"), (ParsedName{"/a/raw.wav", std::nullopt, std::nullopt}));
    // Here both tokens are read and removed, which leaves an empty stem. The key is still usable,
    // because the folder and extension remain.
    EXPECT_EQ(parse("/a/Mic02_Orig.WAV"), (ParsedName{"/a/.wav", 2, Variant::original}));
}

TEST(RecorderPairingTest, StripsRecorderWordsFromTitles) {
    // This one drops recorder words wherever they stand, at the start as well as the end. The
    // suffix function below it looks only at the end, keeps a title that consists of nothing but
    // the word, and leaves endings it doesn't know, such as "-final".
    EXPECT_EQ(strippingTokens("Raw Interview TX1 enhanced"), "Interview");
    EXPECT_EQ(strippingVariantSuffix("Interview_raw"), "Interview");
    EXPECT_EQ(strippingVariantSuffix("raw"), "raw");
    EXPECT_EQ(strippingVariantSuffix("Interview-final"), "Interview-final");
}

}  // namespace
}  // namespace nolt
