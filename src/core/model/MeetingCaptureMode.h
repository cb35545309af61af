// How a meeting's audio is captured: as a call on this machine, or playing on another device
// while this machine's microphone hears everyone. Stored as its text.
//
// As a JSON value of its own a text that names no mode fails; the meeting reads "captureMode"
// itself and falls back to thisComputer. A plain value: any thread.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <expected>
#include <optional>
#include <span>
#include <string_view>

namespace nolt {

class MeetingCaptureMode {
public:
    enum Value {
        thisComputer,  // "macCall": a call or other audio that plays on this machine
        otherDevice,   // "otherDevice": the meeting plays on another device
    };

    constexpr MeetingCaptureMode(Value value) : value_(value) {}

    // The mode whose stored text equals `text` exactly.
    static std::optional<MeetingCaptureMode> fromText(std::string_view text);
    // Both modes, in the order above.
    static std::span<const MeetingCaptureMode> all();

    constexpr Value value() const { return value_; }
    std::string_view text() const { return value_ == thisComputer ? "macCall" : "otherDevice"; }

    [[nodiscard]] static std::expected<MeetingCaptureMode, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const { writer.string(text()); }

    friend constexpr bool operator==(MeetingCaptureMode, MeetingCaptureMode) = default;

private:
    Value value_;
};

}  // namespace nolt
