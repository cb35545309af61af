// How this computer recorded the last time a recording started at once: the meeting's capture
// mode, the two default devices, the system-audio engine, echo reduction, whether the standard
// recorder was allowed, and the operating system's version. A start goes ahead without the
// recording setup only while the current choice matches the remembered one in all six fields.
//
// RecordingChoiceStore keeps it in the recording defaults as compact JSON under
// "rememberedRecordingChoice", read and written only while "rememberRecordingChoice" is on
// (absent or not a flag counts as on). Plain values; the store's functions on the main thread.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "app/capture/AudioRouteIdentity.h"
#include "app/capture/CapturePlan.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/model/MeetingCaptureMode.h"
#include "platform/defaults/Defaults.h"

namespace nolt {

struct RecordingChoice {
    MeetingCaptureMode mode = MeetingCaptureMode::thisComputer;
    AudioRouteIdentity route;
    ResolvedSystemAudioEngine engine = ResolvedSystemAudioEngine::outputMonitor;
    bool reduceEcho = false;
    bool systemAudioAllowed = false;
    // Major, minor and patch joined by full stops.
    std::string osVersion;

    bool matches(const RecordingChoice& other) const { return *this == other; }

    [[nodiscard]] static std::expected<RecordingChoice, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;

    bool operator==(const RecordingChoice&) const = default;
};

namespace RecordingChoiceStore {

inline constexpr std::string_view rememberKey = "rememberRecordingChoice";
inline constexpr std::string_view choiceKey = "rememberedRecordingChoice";
inline constexpr std::string_view needsReviewKey = "recordingChoiceNeedsReview";
inline constexpr std::string_view hasSeenSetupKey = "hasSeenRecordingSetup";

bool isEnabled(const Defaults& defaults);
// The remembered choice while remembering is on and it decodes.
std::optional<RecordingChoice> load(const Defaults& defaults);
// While remembering is on: stores the choice and clears the review flag.
void save(const RecordingChoice& choice, Defaults& defaults);

}  // namespace RecordingChoiceStore

}  // namespace nolt
