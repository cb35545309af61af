/*
 * Builds the privacy tab's texts that depend on values: the material limit, the last send and a
 * sample count. The sample goes through UsageMetrics' own payload and body functions, so it
 * follows changes to them.
 */
#include "app/settings/PrivacySettingsText.h"

#include "app/documents/MeetingMaterialText.h"
#include "app/pipeline/UsageMetricEvent.h"
#include "core/text/CountText.h"

namespace nolt::PrivacySettingsText {

std::string materialsCaption() {
    return "Off by default. When enabled, Nolt includes up to " +
           CountText::grouped(MeetingMaterialText::promptBudgetCharacters) +
           " characters of locally indexed file text in the selected writing provider's request. On-device writing "
           "stays on this computer; API and subscription providers receive that text.";
}

std::string lastSentLine(const std::optional<std::string>& lastSent) {
    // A missing value and an empty one are treated alike, so the label never appears with nothing
    // after it.
    if (!lastSent || lastSent->empty()) return {};
    return "Last sent: " + *lastSent;
}

std::string exampleLine(const UsageMetrics::Build& build) {
    const UsageMetricEvent event{.kind = UsageMetricEvent::Kind::notesFinished, .engine = "local", .success = true};
    return "Example: " +
           UsageMetrics::body(UsageMetrics::payload(event, build), JSONStyle{.sortedKeys = true}).value_or("");
}

}  // namespace nolt::PrivacySettingsText
