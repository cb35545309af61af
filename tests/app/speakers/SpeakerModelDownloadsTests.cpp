// Preparing speaker models from the settings: the texts, one preparation at a time, failures
// and the release and version count that follow every preparation.
#include <gtest/gtest.h>

#include <set>

#include "app/speakers/SpeakerModelDownloads.h"
#include "app/speakers/SpeakerModelProgress.h"
#include "core/async/ManualLoop.h"
#include "core/files/PosixFileSystem.h"
#include "segments/FFmpegAudioFileOpener.h"

namespace nolt {
namespace {

// Checks the texts shown while a speaker model is prepared, then drives SpeakerModelDownloads
// through single preparations. start() publishes a first message in `download`, and the rest
// happens once the test runs the loop. A preparation that succeeds ends with an empty value and
// one that fails ends with its error, and both raise `modelsVersion` by one. A start while
// speakers are being found does nothing.
TEST(SpeakerModelProgress, TextsNameEachEnginesModelAndSize) {
    EXPECT_EQ(SpeakerModelProgress::downloadingMessage(SpeakerEngine::nemotron3),
              "Downloading the NVIDIA Nemotron 3 speaker model (about 200 MB, one time)\u2026");
    EXPECT_EQ(SpeakerModelProgress::downloadingMessage(SpeakerEngine::offlineVBx),
              "Downloading the speaker model (about 21 MB, one time)\u2026");
    EXPECT_EQ(SpeakerModelProgress::loadingMessage(SpeakerEngine::nemotron3),
              "Loading the NVIDIA Nemotron 3 speaker model\u2026");
    EXPECT_EQ(SpeakerModelProgress::modelName(SpeakerEngine::lsEEND), "the LS-EEND speaker model");
    EXPECT_EQ(SpeakerModelProgress::modelName(SpeakerEngine::sortformer), "the NVIDIA Sortformer speaker model");
    EXPECT_EQ(SpeakerModelProgress::failureMessage(SpeakerEngine::offlineVBx, "The network is down."),
              "Could not prepare the speaker model: The network is down.. Check your connection and try again; "
              "nothing in this meeting changed.");
}

class SpeakerModelDownloadsTest : public ::testing::Test {
protected:
    // Runs posted work only when a test tells it to, so each step happens at a known point.
    ManualLoop loop;
    PosixFileSystem disk;
    // The order of these members matters: the opener takes the disk, the diarizer takes the
    // opener, and each must exist before the next is built.
    FFmpegAudioFileOpener audio{disk};
    LocalSpeakerDiarizer diarizer{audio};
    // Read through a callback whenever `downloads` asks, so a test can change it after
    // construction; the same goes for `onDisk`.
    bool finding = false;
    std::set<SpeakerEngine> onDisk;
    // Last, because its callbacks and references reach the members above; it is also destroyed
    // before them.
    SpeakerModelDownloads downloads{{.loop = loop,
                                     .diarizer = diarizer,
                                     .findingSpeakers = [this] { return finding; },
                                     .modelIsDownloaded = [this](SpeakerEngine e) { return onDisk.contains(e); }}};
};

TEST_F(SpeakerModelDownloadsTest, AModelOnDiskLoadsAndIsReleasedAfterwards) {
    // Being on disk is what selects the "Loading" text below rather than the "Downloading" one.
    onDisk = {SpeakerEngine::offlineVBx};
    std::vector<std::optional<SpeakerModelDownload>> shown;
    // Watching starts before the preparation, otherwise its first message would be missed.
    Subscription watch = downloads.download.observe([&](const auto& value) { shown.push_back(value); });
    downloads.start(SpeakerEngine::offlineVBx);
    loop.runUntilIdle();
    ASSERT_EQ(shown.size(), 2U);
    EXPECT_EQ(shown[0]->message, "Loading the speaker model\u2026");
    EXPECT_FALSE(shown[1]);
    EXPECT_FALSE(diarizer.isLoaded(SpeakerEngine::offlineVBx));
    // Counted even though nothing was downloaded.
    EXPECT_EQ(downloads.modelsVersion.get(), 1);
    EXPECT_FALSE(downloads.running());
}

TEST_F(SpeakerModelDownloadsTest, AnEngineThatCannotBePreparedKeepsItsFailureForTheRow) {
    std::vector<std::optional<SpeakerModelDownload>> shown;
    Subscription watch = downloads.download.observe([&](const auto& value) { shown.push_back(value); });
    // Not in `onDisk`, so the download text is expected first.
    downloads.start(SpeakerEngine::sortformer);
    loop.runUntilIdle();
    ASSERT_EQ(shown.size(), 2U);
    EXPECT_EQ(shown[0]->message, SpeakerModelProgress::downloadingMessage(SpeakerEngine::sortformer));
    const SpeakerDiarizationError unavailable{.engine = SpeakerEngine::sortformer};
    // The last value is not empty as after a success: it keeps the engine and the error, with no
    // message, so the failure stays visible.
    EXPECT_EQ(shown[1], (SpeakerModelDownload{.engine = SpeakerEngine::sortformer,
                                              .error = SpeakerModelProgress::failureMessage(SpeakerEngine::sortformer,
                                                                                            unavailable.message())}));
    EXPECT_EQ(downloads.modelsVersion.get(), 1);
}

TEST_F(SpeakerModelDownloadsTest, NothingStartsWhileFindSpeakersRuns) {
    finding = true;
    downloads.start(SpeakerEngine::offlineVBx);
    loop.runUntilIdle();
    EXPECT_FALSE(downloads.download.get());
    // A refused start is no preparation, so the count stays at zero.
    EXPECT_EQ(downloads.modelsVersion.get(), 0);
}

}  // namespace
}  // namespace nolt
