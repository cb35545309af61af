/*
 * Tells device-given titles apart by exact text, builds the title shown for them, and filters
 * suggested subjects. isDefault() and displayTitle() both first require a recorder capture, so
 * "Watch recording" as the title of another meeting stays as it is. They differ in reach: prefixed
 * titles count as default, yet keep their stored text on display, because only the plain ones are
 * replaced by a dated title. validatedSuggestion() needs no meeting and judges the text alone.
 */
#include "app/recorder/RecordingTitlePresentation.h"

#include <algorithm>
#include <array>

#include "core/text/CaseMapping.h"
#include "core/text/Graphemes.h"
#include "core/text/Locales.h"
#include "core/text/Whitespace.h"
#include "handoff/RecordingNames.h"
#include "core/text/OutsideText.h"

namespace nolt::RecordingTitlePresentation {

namespace {

constexpr std::array<std::string_view, 2> kPlainDefaults{"iPhone recording", "Watch recording"};
// The titles the importer gives, and those that recordings imported before still carry.
constexpr std::array<std::string_view, 3> kDefaultPrefixes{"Phone \u00b7 ", "Watch \u00b7 ", "iPhone \u00b7 "};
constexpr std::array<std::string_view, 3> kQuotes{"\"", "\u201c", "\u201d"};
constexpr std::array<std::string_view, 4> kGenericLabels{"summary", "meeting notes", "recording", "untitled meeting"};
constexpr std::size_t kMostCharacters = 80;
constexpr std::size_t kFewestWords = 2;
constexpr std::size_t kMostWords = 8;

// `text` without any of the quotation marks at either end, however many there are.
std::string_view unquoted(std::string_view text) {
    // Passes repeat until one removes nothing, because taking off one kind of mark can bare
    // another. With curly marks around straight ones, the first pass takes the curly pair, the
    // second the straight pair, and the third ends the loop.
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        for (std::string_view quote : kQuotes) {
            if (text.starts_with(quote)) {
                text.remove_prefix(quote.size());
                trimmed = true;
            }
            if (text.ends_with(quote)) {
                text.remove_suffix(quote.size());
                trimmed = true;
            }
        }
    }
    return text;
}

bool isPlainDefault(const std::string& title) {
    return std::ranges::find(kPlainDefaults, title) != kPlainDefaults.end();
}

}  // namespace

bool isDefault(const Meeting& meeting) {
    if (!meeting.recorderCapture.has_value()) return false;
    const std::string& title = meeting.title;
    return isPlainDefault(title) ||
           std::ranges::any_of(kDefaultPrefixes, [&](std::string_view prefix) { return title.starts_with(prefix); });
}

std::optional<std::string> validatedSuggestion(std::string_view text) {
    // White space goes first, since a space outside a quotation mark would hide the mark from
    // unquoted().
    const std::optional<std::string> normalized = RecordingNames::normalize(unquoted(Whitespace::trimmed(text)));
    if (!normalized || Graphemes::count(*normalized) > kMostCharacters) return std::nullopt;
    // Normalising leaves single spaces between the words.
    const std::size_t words = static_cast<std::size_t>(std::ranges::count(*normalized, ' ')) + 1;
    // "Budget" has no space, so it counts as one word and is refused; nine words have eight spaces
    // and are refused too.
    if (words < kFewestWords || words > kMostWords) return std::nullopt;
    // A "#" is refused with or without a space after it, but a hyphen only with one, so "-5
    // degrees outside" passes.
    if (normalized->starts_with("#") || normalized->starts_with("- ") || normalized->find("://") != std::string::npos) {
        return std::nullopt;
    }
    const std::string lowered = CaseMapping::lowercased(*normalized);
    // The whole text must match: "Meeting Notes" is refused, "Meeting notes for Friday" is not.
    // The lowered copy serves only this comparison, and the result keeps its letter case.
    if (std::ranges::find(kGenericLabels, lowered) != kGenericLabels.end()) return std::nullopt;
    return normalized;
}

std::string displayTitle(const Meeting& meeting, std::string_view locale, const TimeZone& zone) {
    const std::optional<RecorderCaptureOrigin> origin = meeting.recorderCapture.optional();
    if (!origin || !isPlainDefault(meeting.title)) return OutsideText::cleaned(meeting.title);
    // Any device kind other than "watch" gets the iPhone wording.
    const CaptureSidecar::DeviceKind kind =
        origin->deviceKind == "watch" ? CaptureSidecar::DeviceKind::watch : CaptureSidecar::DeviceKind::iphone;
    // A meeting without a start time is dated by its creation.
    return RecordingNames::defaultTitle(kind, meeting.startedAt.value_or(meeting.createdAt), zone.identifier(), locale);
}

std::string displayTitle(const Meeting& meeting) {
    // The same test as in the longer overload, made here first so that locale and time zone are
    // looked up only when a dated title is needed.
    if (!meeting.recorderCapture.has_value() || !isPlainDefault(meeting.title)) {
        return OutsideText::cleaned(meeting.title);
    }
    return displayTitle(meeting, Locales::forDates(), TimeZone::current());
}

}  // namespace nolt::RecordingTitlePresentation
