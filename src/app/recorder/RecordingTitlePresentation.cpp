#include "app/recorder/RecordingTitlePresentation.h"

#include "core/text/Locales.h"
#include "handoff/RecordingNames.h"

namespace nolt::RecordingTitlePresentation {

namespace {

constexpr std::string_view phoneTitle = "iPhone recording";
constexpr std::string_view watchTitle = "Watch recording";

bool isPlainDefault(const std::string& title) { return title == phoneTitle || title == watchTitle; }

}  // namespace

bool isDefault(const Meeting& meeting) {
    if (!meeting.recorderCapture.has_value()) return false;
    const std::string& title = meeting.title;
    return isPlainDefault(title) || title.starts_with("iPhone · ") || title.starts_with("Watch · ");
}

std::string displayTitle(const Meeting& meeting, std::string_view locale, const TimeZone& zone) {
    const std::optional<RecorderCaptureOrigin> origin = meeting.recorderCapture.optional();
    if (!origin || !isPlainDefault(meeting.title)) return meeting.title;
    const CaptureSidecar::DeviceKind kind =
        origin->deviceKind == "watch" ? CaptureSidecar::DeviceKind::watch : CaptureSidecar::DeviceKind::iphone;
    return RecordingNames::defaultTitle(kind, meeting.startedAt.value_or(meeting.createdAt), zone.identifier(), locale);
}

std::string displayTitle(const Meeting& meeting) {
    if (!meeting.recorderCapture.has_value() || !isPlainDefault(meeting.title)) return meeting.title;
    return displayTitle(meeting, Locales::current(), TimeZone::current());
}

}  // namespace nolt::RecordingTitlePresentation
