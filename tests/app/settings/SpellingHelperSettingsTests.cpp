// The spelling helper's switch over a real meeting store: on the Recording tab it stays in the
// window's draft until the window is saved; on the recording setup page it is stored at once.
// Each reads the transcription choice from where its switch lives.
#include <gtest/gtest.h>

#include "app/settings/SettingsDraft.h"
#include "app/settings/SpellingHelperSettings.h"
#include "app/store/StoreFixture.h"

namespace nolt {
namespace {

class SpellingHelperSettingsTest : public test::StoreFixture {
protected:
    void SetUp() override {
        open();
        waitForLoad();
        draft = std::make_unique<SettingsDraft>(*store);
    }

    bool storedSwitch() const { return store->settings().get().device.whisperVocabularyBoosting; }

    std::unique_ptr<SettingsDraft> draft;
};

TEST_F(SpellingHelperSettingsTest, theTabsSwitchWaitsForTheSaveAndTheSetupPagesIsStoredAtOnce) {
    const bool before = storedSwitch();
    DraftSpellingHelper tab(*draft);
    tab.setEnabled(!before);
    EXPECT_EQ(tab.enabled(), !before);
    EXPECT_EQ(storedSwitch(), before);
    draft->save();
    EXPECT_EQ(storedSwitch(), !before);

    StoredSpellingHelper setupPage(*store);
    setupPage.setEnabled(before);
    EXPECT_EQ(storedSwitch(), before);
    EXPECT_EQ(setupPage.enabled(), before);
}

TEST_F(SpellingHelperSettingsTest, eachFollowsTheTranscriptionWhereItsSwitchLives) {
    const ModelChoice stored = store->settings().get().device.transcription;
    const ModelChoice drafted(AIProvider::whisper, "v2");
    ASSERT_NE(stored, drafted);
    draft->edit([&](AppSettings& settings) { settings.device.transcription = drafted; });
    EXPECT_EQ(DraftSpellingHelper(*draft).transcription(), drafted);
    EXPECT_EQ(StoredSpellingHelper(*store).transcription(), stored);
}

}  // namespace
}  // namespace nolt
