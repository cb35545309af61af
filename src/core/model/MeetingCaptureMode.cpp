/*
 * Finds a capture mode by comparing a text with the text of each mode in one constant table, which
 * also backs the list that all() hands out.
 */
#include "core/model/MeetingCaptureMode.h"

#include "core/json/RecordCoding.h"

#include <array>

namespace nolt {

namespace {

// A mode missing here could still be written by toJSON but would not be recognised on reading.
constexpr std::array<MeetingCaptureMode, 2> kAll = {MeetingCaptureMode::thisComputer, MeetingCaptureMode::otherDevice};

}  // namespace

std::optional<MeetingCaptureMode> MeetingCaptureMode::fromText(std::string_view text) {
    for (MeetingCaptureMode mode : kAll) {
        if (mode.text() == text) {
            return mode;
        }
    }
    return std::nullopt;
}

std::span<const MeetingCaptureMode> MeetingCaptureMode::all() { return kAll; }

std::expected<MeetingCaptureMode, JSONError> MeetingCaptureMode::fromJSON(JSONElement element) {
    return RecordCoding::decodeNamedValue<MeetingCaptureMode>(element, fromText, "the name of a capture mode");
}

}  // namespace nolt
