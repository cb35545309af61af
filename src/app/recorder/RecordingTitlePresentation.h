// The titles of meetings that a recorder device handed over: whether a meeting still carries
// the device's default title, how such a title is shown, and whether a writer's answer is an
// acceptable subject for it. Characters are user-perceived characters; words are runs of
// characters that are not white space. Pure functions: any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/model/Meeting.h"
#include "core/text/TimeZone.h"

namespace nolt::RecordingTitlePresentation {

// The meeting came from a recorder capture and its title is still "iPhone recording" or
// "Watch recording" (exact letter case), or begins with "Phone · ", "Watch · " or, as earlier
// imports were titled, "iPhone · ".
bool isDefault(const Meeting& meeting);

// The stored title cleaned of controls (a title stored before imports cleaned them may hold
// some), except that a plain default title of a recorder meeting ("iPhone
// recording", "Watch recording") is shown as the device word and the start time in the
// person's locale and time zone.
std::string displayTitle(const Meeting& meeting, std::string_view locale, const TimeZone& zone);
std::string displayTitle(const Meeting& meeting);

// The answer as a subject: trimmed, stripped of enclosing straight and curly double quotation
// marks, its white space runs made single spaces; none when that leaves more than 80
// characters, fewer than two or more than eight words, a heading or list mark at the start, a
// web address, or a generic label ("Summary", "Meeting notes", ...).
std::optional<std::string> validatedSuggestion(std::string_view text);

}  // namespace nolt::RecordingTitlePresentation
