// The access states the diagnostic log and the feedback report print, and how this computer's
// are read without asking anything. Linux asks no permission to record: the microphone reads as
// allowed while the sound server offers a default input, the system audio while it offers a
// default output (whose sound is recorded), and "unknown" otherwise; recording only other apps'
// audio reads the sound server's last answer to the permission probe, never running one; speech
// recognition is on-device and asks nothing. Plain values and reads of cached state; any thread.
#pragma once

#include <optional>
#include <string_view>

#include "app/capture/AudioRouteSnapshot.h"

namespace nolt {

enum class FeedbackPermission { allowed, denied, restricted, notAsked, notGranted, unknown };

namespace FeedbackPermissions {

// "allowed", "denied", "restricted", "not asked yet", "not granted", "unknown".
std::string_view text(FeedbackPermission permission);
// Exactly those six texts.
std::optional<FeedbackPermission> parse(std::string_view text);

FeedbackPermission systemAudioOnly();

}  // namespace FeedbackPermissions

// The four states the log and the report print, read together.
struct FeedbackAccess {
    FeedbackPermission microphone = FeedbackPermission::unknown;
    FeedbackPermission systemAudio = FeedbackPermission::unknown;
    FeedbackPermission speech = FeedbackPermission::unknown;
    FeedbackPermission systemAudioOnly = FeedbackPermission::unknown;

    static FeedbackAccess read(const AudioRouteSnapshot& route);

    bool operator==(const FeedbackAccess&) const = default;
};

}  // namespace nolt
