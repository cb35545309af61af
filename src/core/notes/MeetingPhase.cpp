/*
 * Turns a phase into its display label by using the enum value as the index into a fixed table.
 */
#include "core/notes/MeetingPhase.h"

#include <array>

namespace nolt {

namespace {

// The order must follow MeetingPhase::Value: `recover` is 6 and finds "Needs attention".
constexpr std::array<std::string_view, 8> kLabels = {
    "Ready to capture", "Recording",       "Audio to process", "Creating notes",
    "Ready to shape",   "Ready to review", "Needs attention",  "No speech detected",
};

}  // namespace

std::string_view MeetingPhase::label() const { return kLabels[static_cast<std::size_t>(value_)]; }

}  // namespace nolt
