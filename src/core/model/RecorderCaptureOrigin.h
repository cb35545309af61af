// Where a meeting made from a paired recorder device's capture came from: the capture, its
// content digest, the kind and name of the device, how the capture travelled and whether its
// timing was estimated. The meeting's `recorderCapture`.
//
// Read strictly: the first four keys are required texts (an identifier for "captureID");
// "handoffPath" and "timingEstimated" may be absent or null (a stored false stays false);
// other keys are dropped. A plain value: any thread.
#pragma once

#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <expected>
#include <optional>
#include <string>

namespace nolt {

struct RecorderCaptureOrigin {
    UUID captureID;
    // SHA-256 of the delivered capture in hexadecimal, as the handoff computed it.
    std::string payloadSHA256;
    // "iphone" or "watch".
    std::string deviceKind;
    std::string deviceName;
    // "local", "airdrop" or "icloud"; absent when the capture did not say.
    std::optional<std::string> handoffPath;
    // True when the capture's segment times are estimated rather than recorded.
    std::optional<bool> timingEstimated;

    [[nodiscard]] static std::expected<RecorderCaptureOrigin, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const RecorderCaptureOrigin&) const = default;
};

}  // namespace nolt
