// The two places the spelling helper's switch lives: the Settings window's draft, kept until the
// window is saved (the Recording tab), and the stored settings, written at once (the recording
// setup page). Each reads the transcription choice from the same place.
//
// Threads: main thread; the draft and the store must outlive them.
#pragma once

#include "app/speech/SpellingHelperSetting.h"

namespace nolt {

class MeetingStore;
class SettingsDraft;

class DraftSpellingHelper final : public SpellingHelperSetting {
public:
    explicit DraftSpellingHelper(SettingsDraft& draft) : draft_(draft) {}

    ModelChoice transcription() const override;
    bool enabled() const override;
    void setEnabled(bool on) override;

private:
    SettingsDraft& draft_;
};

class StoredSpellingHelper final : public SpellingHelperSetting {
public:
    explicit StoredSpellingHelper(MeetingStore& store) : store_(store) {}

    ModelChoice transcription() const override;
    bool enabled() const override;
    void setEnabled(bool on) override;

private:
    MeetingStore& store_;
};

}  // namespace nolt
