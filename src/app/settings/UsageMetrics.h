// The opt-in anonymous usage counts: once the person has switched sharing on, each event is one
// HTTPS POST of a small JSON object to the usage server's "/api/usage" (5 s time-out, no retry,
// no queue). The object holds only the keys of its event: "event", "version", "build", and one
// or two coarse results in fixed words ("outcome", "engine", "writer", "osMajor"); nothing
// about any meeting. Off by default; with sharing off nothing is built or sent, and switching
// it off cancels the sends under way. The first switch-on sends one "installation_opted_in".
// Only a 204 answer counts as accepted; the last accepted event and its time are shown.
//
// The server is a setting of this computer ("usageServer", an "https" address, or "http" to
// this computer's own loopback address); without it nothing is sent. The switch and the texts
// live in defaults: "shareAnonymousUsageCounts", "anonymousInstallCountAttempted",
// "anonymousUsageLastSent".
//
// Threads: the main loop's thread; the transfers run on the transport's thread.
#pragma once

#include <expected>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/base/Published.h"
#include "app/pipeline/UsageCounter.h"
#include "app/pipeline/UsageMetricEvent.h"
#include "core/async/MainLoop.h"
#include "core/async/TaskScope.h"
#include "core/json/JSONError.h"
#include "core/json/JSONStyle.h"
#include "platform/http/HTTPRequest.h"

namespace nolt {

class Defaults;
class HTTPTransport;

class UsageMetrics final : public UsageCounter {
public:
    struct Build {
        std::string version;
        std::string build;
        int osMajor = 0;
    };
    using Payload = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::string_view serverKey = "usageServer";
    static constexpr std::string_view enabledKey = "shareAnonymousUsageCounts";
    static constexpr std::string_view attemptedKey = "anonymousInstallCountAttempted";
    static constexpr std::string_view lastSentKey = "anonymousUsageLastSent";
    static constexpr double timeout = 5;
    // The product's privacy page, at its part on these counts.
    static constexpr std::string_view privacyURL = "https://nolt.app/privacy#usage-metrics";

    // `locale` formats the last-sent time.
    UsageMetrics(MainLoop& loop, Defaults& defaults, HTTPTransport& transport, Build build, std::string locale);

    Published<bool> enabled{false};
    Published<std::optional<std::string>> lastSent;

    void record(const UsageMetricEvent& event) override;
    void setEnabled(bool on);
    // What each body says of this app.
    const Build& build() const { return build_; }

    // The body's keys and texts, in the order written.
    static Payload payload(const UsageMetricEvent& event, const Build& build);
    static Payload installPayload(const Build& build);
    static std::string eventName(const UsageMetricEvent& event);
    // The body as JSON text in `style`: compact for sending, pretty and sorted to show.
    [[nodiscard]] static std::expected<std::string, JSONError> body(const Payload& payload, const JSONStyle& style);
    // The endpoint for the configured server; none when it is not usable.
    std::optional<std::string> endpoint() const;

private:
    void send(std::string name, const Payload& payload);
    Task<void> deliver(std::string name, HTTPRequest request);

    MainLoop& loop_;
    Defaults& defaults_;
    HTTPTransport& transport_;
    Build build_;
    std::string locale_;
    TaskScope sends_;
};

}  // namespace nolt
