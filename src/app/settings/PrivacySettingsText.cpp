#include "app/settings/PrivacySettingsText.h"

#include "app/pipeline/UsageMetricEvent.h"

namespace nolt::PrivacySettingsText {

std::string lastSentLine(const std::optional<std::string>& lastSent) {
    if (!lastSent || lastSent->empty()) return "Nothing sent yet";
    return "Last sent: " + *lastSent;
}

std::string exampleBody(const UsageMetrics::Build& build) {
    const UsageMetricEvent event{.kind = UsageMetricEvent::Kind::notesFinished, .engine = "local", .success = true};
    return UsageMetrics::body(UsageMetrics::payload(event, build), JSONStyle::prettySorted).value_or("{}");
}

}  // namespace nolt::PrivacySettingsText
