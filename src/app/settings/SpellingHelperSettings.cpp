/*
 * Both classes read and write the same two device settings; they differ in where a change goes.
 * One passes an edit function to the draft, the other hands the store a complete settings value.
 */
#include "app/settings/SpellingHelperSettings.h"

#include <utility>

#include "app/settings/SettingsDraft.h"
#include "app/store/MeetingStore.h"

namespace nolt {

ModelChoice DraftSpellingHelper::transcription() const { return draft_.draft().get().device.transcription; }

bool DraftSpellingHelper::enabled() const { return draft_.draft().get().device.whisperVocabularyBoosting; }

void DraftSpellingHelper::setEnabled(bool on) {
    draft_.edit([on](AppSettings& settings) { settings.device.whisperVocabularyBoosting = on; });
}

ModelChoice StoredSpellingHelper::transcription() const { return store_.settings().get().device.transcription; }

bool StoredSpellingHelper::enabled() const { return store_.settings().get().device.whisperVocabularyBoosting; }

void StoredSpellingHelper::setEnabled(bool on) {
    // Works on a copy of the whole settings, so the other fields go back as they were read.
    AppSettings settings = store_.settings().get();
    settings.device.whisperVocabularyBoosting = on;
    store_.setSettings(std::move(settings));
}

}  // namespace nolt
