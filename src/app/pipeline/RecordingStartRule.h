// Whether a start request records at once or sends the person through the recording setup:
// at once only with microphone access, remembering on, no review asked for, and either a
// remembered choice that the current one matches, or nothing remembered, the setup seen and a
// valid audio-check receipt. The notice tells the person their audio setup differs from the
// remembered one. Pure: any thread.
#pragma once

#include <optional>
#include <string_view>

#include "app/pipeline/RecordingChoice.h"

namespace nolt::RecordingStartRule {

inline constexpr std::string_view changedSetupNotice =
    "Your audio setup changed. Confirm where the call is playing and recheck the sound.";

struct Facts {
    bool microphoneAuthorized = false;
    bool rememberOn = true;
    bool needsReview = false;
    std::optional<RecordingChoice> remembered;
    std::optional<RecordingChoice> current;
    bool hasSeenSetup = false;
    bool hasReceipt = false;
};

bool startsAtOnce(const Facts& facts);
// The changed-setup notice when a remembered choice differs from the current one (or there is
// no current one).
std::optional<std::string_view> notice(const std::optional<RecordingChoice>& remembered,
                                       const std::optional<RecordingChoice>& current);

}  // namespace nolt::RecordingStartRule
