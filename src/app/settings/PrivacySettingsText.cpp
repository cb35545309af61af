#include "app/settings/PrivacySettingsText.h"

#include "app/pipeline/UsageMetricEvent.h"

namespace nolt::PrivacySettingsText {

std::string lastSentLine(const std::optional<std::string>& lastSent) {
    if (!lastSent || lastSent->empty()) return {};
    return "Last sent: " + *lastSent;
}

std::string exampleLine(const UsageMetrics::Build& build) {
    const UsageMetricEvent event{.kind = UsageMetricEvent::Kind::notesFinished, .engine = "local", .success = true};
    return "Example: " +
           UsageMetrics::body(UsageMetrics::payload(event, build), JSONStyle{.sortedKeys = true}).value_or("");
}

}  // namespace nolt::PrivacySettingsText
