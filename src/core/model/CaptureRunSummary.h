// The stored summary of one finished or recovered recording run, an element of the meeting's
// "captureRuns": when it ran, buffers and saved files per source, drops, clock restarts, the
// stream error, each source's peak level, the run's timeline and how system audio was
// recorded. The capture layer makes it from the run's last health snapshot and its saved files
// (CaptureRunSummaries.h), and turns it into what the user reads.
//
// JSON: the keys are the field names; absent optionals are left out; `id` is upper-case UUID
// text and dates are seconds since 2001. The eight required keys must be present with the
// right types and an optional one must be of its type, or the element is unreadable (the
// meeting then keeps it raw). Unknown keys are dropped. A plain value: any thread.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/model/CaptureTimeline.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/model/AudioArtifact.h"

namespace nolt {

struct CaptureRunSummary {
    // The run: its session identifier read as a UUID (either letter case). A session that is
    // no UUID gets the identifier derived from its text, so the same run always has the same
    // one and recovery knows it once summarised.
    UUID id;
    Timestamp startedAt;
    Timestamp endedAt;
    std::int64_t microphoneBuffers = 0;
    std::int64_t systemBuffers = 0;
    // Saved files of the run per source.
    std::int64_t microphoneFiles = 0;
    std::int64_t systemFiles = 0;
    std::int64_t droppedBuffers = 0;
    std::optional<std::int64_t> clockRestarts;
    std::optional<std::string> streamError;
    // Largest levels (0 to 1 root-mean-square); absent when never measured.
    std::optional<double> microphonePeak;
    std::optional<double> systemPeak;
    std::optional<CaptureTimeline> timeline;
    // "coreAudioTap" or "screenCaptureKit".
    std::optional<std::string> systemAudioEngine;
    std::optional<std::string> systemAudioFallback;
    std::optional<bool> echoReduction;
    // True or absent, never false, as the makers store it.
    std::optional<bool> microphoneOnly;

    // The run identifier of a session text: the text read as a UUID (either letter case), or
    // the identifier derived from it when it is no UUID.
    static UUID identifierOf(std::string_view session);

    [[nodiscard]] static std::expected<CaptureRunSummary, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const CaptureRunSummary&) const = default;
};

}  // namespace nolt
