/*
 * Looks up an action's title and symbol name in one constant table, using the enum value as the
 * row index.
 */
#include "core/notes/MeetingPrimaryAction.h"

#include <array>

namespace nolt {

namespace {

// Rows of this type must stand in the order of MeetingPrimaryAction::Value, since `reviewClaims`,
// value 5, reads row 5 for both texts.
struct Texts {
    std::string_view title;
    std::string_view systemImage;
};

// The three note actions share the symbol of sparkling stars.
constexpr std::array<Texts, 7> kTexts = {{
    {"Stop recording", "stop.circle.fill"},
    {"Process audio", "sparkles"},
    {"Create notes", "sparkles"},
    {"Update notes", "sparkles"},
    {"Start recording", "record.circle"},
    {"Review decisions & actions", "checklist"},
    {"Copy recap", "doc.on.clipboard"},
}};

}  // namespace

std::string_view MeetingPrimaryAction::title() const { return kTexts[static_cast<std::size_t>(value_)].title; }

std::string_view MeetingPrimaryAction::systemImage() const {
    return kTexts[static_cast<std::size_t>(value_)].systemImage;
}

}  // namespace nolt
