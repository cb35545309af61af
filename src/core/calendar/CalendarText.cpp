/*
 * Trims a text and turns a blank one into an absent one, so callers have a single empty case to
 * handle.
 */
#include "core/calendar/CalendarText.h"

#include "core/text/Whitespace.h"

namespace nolt::CalendarText {

std::optional<std::string> clean(std::optional<std::string_view> text) {
    if (!text) {
        return std::nullopt;
    }
    const std::string_view trimmed = Whitespace::trimmed(*text);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    return std::string(trimmed);
}

}  // namespace nolt::CalendarText
