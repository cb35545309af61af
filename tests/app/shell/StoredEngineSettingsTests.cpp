// This computer's settings as its engines read and change them, over a real store: the device
// preferences as they are now, and a speech model's arrival, which becomes the transcription
// choice only while the system's speech engine is chosen.
#include <gtest/gtest.h>

#include "app/shell/StoredEngineSettings.h"
#include "app/speech/TranscriptionDefaults.h"
#include "support/TestSupport.h"
#include "support/app/StoreServices.h"

namespace nolt::test {
namespace {

TEST(StoredEngineSettings, AnArrivedSpeechModelReplacesOnlyTheSystemsSpeechEngine) {
    TemporaryDirectory scratch;
    StoreServices services{scratch / "Trash"};
    std::unique_ptr<MeetingStore> store = services.open(scratch / "library");
    ASSERT_TRUE(store);
    StoredEngineSettings settings(*store);
    AppSettings chosen = store->settings().get();
    chosen.device.transcription = TranscriptionDefaults::pocketSphinx();
    chosen.device.whisperVocabularyBoosting = !chosen.device.whisperVocabularyBoosting;
    store->setSettings(chosen);
    EXPECT_TRUE(settings.devicePreferences() == chosen.device);

    settings.speechModelArrived("v2");
    EXPECT_EQ(store->settings().get().device.transcription, ModelChoice(AIProvider::whisper, "v2"));

    // The neural model chosen now stays, and the settings are not written again.
    const int writes = services.faults.calls(FileOperation::rename);
    settings.speechModelArrived("v3");
    EXPECT_EQ(store->settings().get().device.transcription, ModelChoice(AIProvider::whisper, "v2"));
    EXPECT_EQ(services.faults.calls(FileOperation::rename), writes);
}

}  // namespace
}  // namespace nolt::test
