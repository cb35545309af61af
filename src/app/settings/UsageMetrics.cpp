/*
 * Turns usage events into small JSON bodies and posts them from tasks held in one scope. An event
 * passes through record, payload and send, which works out the address, writes the body and spawns
 * deliver; the first switch-on joins that path at send with its own payload. The enabled flag is
 * tested when an event is recorded, when its task starts and after the answer arrives, so a
 * switch-off in between leaves the last-sent text unchanged. Failures along the way end quietly,
 * with no error passed to the caller.
 */
#include "app/settings/UsageMetrics.h"

#include "app/settings/UpdateAvailability.h"
#include "app/settings/UpdateSettings.h"
#include "core/async/Awaitables.h"
#include "core/json/JSONWriter.h"
#include "core/text/DateFormatter.h"
#include "core/text/TimeZone.h"
#include "platform/defaults/Defaults.h"
#include "platform/http/HTTPTransport.h"

namespace nolt {

namespace {
constexpr std::string_view installEvent = "installation_opted_in";
}  // namespace

UsageMetrics::UsageMetrics(MainLoop& loop, Defaults& defaults, HTTPTransport& transport, Build build,
                           std::string locale)
    : loop_(loop), defaults_(defaults), transport_(transport), build_(std::move(build)), locale_(std::move(locale)),
      sends_(loop) {
    // Sharing counts as off until the switch has been stored as on, so a missing value sends
    // nothing.
    enabled.set(defaults_.get<bool>(enabledKey).value_or(false));
    lastSent.set(defaults_.get<std::string>(lastSentKey));
}

std::string UsageMetrics::eventName(const UsageMetricEvent& event) {
    switch (event.kind) {
        case UsageMetricEvent::Kind::recordingFinished: return "recording_finished";
        case UsageMetricEvent::Kind::transcriptionFinished: return "transcription_finished";
        case UsageMetricEvent::Kind::notesFinished: return "notes_finished";
        case UsageMetricEvent::Kind::calendarConnection: return "calendar_connection";
    }
    return {};
}

// The event, version and build come first in every body, with "0.0.0" and "0" in place of empty
// build texts. The same engine field is then written as "engine", "writer" or "provider",
// depending on the kind.
UsageMetrics::Payload UsageMetrics::payload(const UsageMetricEvent& event, const Build& build) {
    Payload body{{"event", eventName(event)},
                 {"version", build.version.empty() ? "0.0.0" : build.version},
                 {"build", build.build.empty() ? "0" : build.build}};
    const std::string outcome = event.success ? "success" : "failure";
    switch (event.kind) {
        // A finished recording reports needsAttention and ignores success; a calendar connection
        // passes on the event's own outcome text.
        case UsageMetricEvent::Kind::recordingFinished:
            body.emplace_back("outcome", event.needsAttention ? "needs_attention" : "ready");
            break;
        case UsageMetricEvent::Kind::transcriptionFinished:
            body.emplace_back("engine", std::string(event.engine));
            body.emplace_back("outcome", outcome);
            break;
        case UsageMetricEvent::Kind::notesFinished:
            body.emplace_back("writer", std::string(event.engine));
            body.emplace_back("outcome", outcome);
            break;
        case UsageMetricEvent::Kind::calendarConnection:
            body.emplace_back("provider", std::string(event.engine));
            body.emplace_back("outcome", std::string(event.outcome));
            break;
    }
    return body;
}

UsageMetrics::Payload UsageMetrics::installPayload(const Build& build) {
    return {{"event", std::string(installEvent)},
            {"version", build.version.empty() ? "0.0.0" : build.version},
            {"build", build.build.empty() ? "0" : build.build},
            {"osMajor", std::to_string(build.osMajor)}};
}

std::optional<std::string> UsageMetrics::endpoint() const {
    std::string server = defaults_.get<std::string>(serverKey).value_or("");
    while (server.ends_with('/')) server.pop_back();
    // The same address rule as the update feed's.
    if (!UpdateAvailability::of(UpdateSettings{server, std::string(64, '0')}).isOn()) return std::nullopt;
    const std::size_t hostStart = server.find("://") + 3;
    if (server.find_first_of("/?#", hostStart) != std::string::npos) return std::nullopt;
    return server + "/api/usage";
}

void UsageMetrics::record(const UsageMetricEvent& event) {
    if (!enabled.get()) return;
    send(eventName(event), payload(event, build_));
}

std::expected<std::string, JSONError> UsageMetrics::body(const Payload& payload, const JSONStyle& style) {
    JSONWriter writer(style);
    writer.beginObject();
    for (const auto& [key, value] : payload) {
        writer.key(key);
        writer.string(value);
    }
    writer.endObject();
    return std::move(writer).finish();
}

void UsageMetrics::send(std::string name, const Payload& payload) {
    const std::optional<std::string> url = endpoint();
    if (!url) return;
    // The class name is needed here: the new local variable hides the function of the same name,
    // even in its own initializer.
    std::expected<std::string, JSONError> body = UsageMetrics::body(payload, JSONStyle::compact);
    if (!body) return;
    HTTPRequest request;
    request.method = "POST";
    request.url = *url;
    request.headers.add("Content-Type", "application/json");
    request.headers.add("Cache-Control", "no-store");
    request.body = HTTPBody::bytes(std::move(*body));
    request.requestTimeout = timeout;
    request.resourceTimeout = timeout;
    sends_.spawn(deliver(std::move(name), std::move(request)));
}

// Both parameters are taken by value because the coroutine can still run after send has returned
// and its locals are gone.
Task<void> UsageMetrics::deliver(std::string name, HTTPRequest request) {
    const bool stoppedEarly = co_await cancelled();
    if (stoppedEarly || !enabled.get()) co_return;
    std::expected<HTTPResponse, HTTPError> response = co_await transport_.send(std::move(request));
    const bool stopped = co_await cancelled();
    // Both tests are repeated because sharing may have been switched off during the transfer. A
    // transport error or another status, such as 200, also leaves the previous text in place.
    if (stopped || !enabled.get() || !response || response->status != 204) co_return;
    const std::string when =
        DateFormatter::forUse(DateFormatter::Use::dayAndTime, locale_, TimeZone::current()).format(loop_.clock().now());
    const std::string text = name + " · " + when;
    lastSent.set(text);
    defaults_.set(lastSentKey, text);
}

void UsageMetrics::setEnabled(bool on) {
    if (on == enabled.get()) return;
    // The flag must be set before the install event is sent, since deliver gives up while it is
    // off.
    enabled.set(on);
    defaults_.set(enabledKey, on);
    if (!on) {
        sends_.stopAll();
        return;
    }
    if (defaults_.get<bool>(attemptedKey).value_or(false)) return;
    // Marked before sending, so the install event is not repeated at a later switch-on, even when
    // this send fails or there is no endpoint.
    defaults_.set(attemptedKey, true);
    send(std::string(installEvent), installPayload(build_));
}

}  // namespace nolt
