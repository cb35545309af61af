// Sends one piece of feedback to the product's feedback server as one JSON POST to
// "<server>/api/feedback", over HTTPS only, without following redirects, with a 25 s time-out and
// at most 16,384 bytes of answer read. One report per draft: the first send of a draft fixes a
// random report id and the exact submission; a retry of the unchanged draft, within 23 hours of
// its preparation, posts that same submission again, so the server can tell a repeat. Every
// failure ends in one sentence that says the draft is kept; the caller's draft is never changed.
//
// Main thread: send() runs as a task on the app's loop; the transport must outlive the sender.
#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "app/base/Published.h"
#include "app/feedback/FeedbackSubmission.h"
#include "core/async/Task.h"
#include "core/base/Clock.h"
#include "core/base/UUID.h"
#include "platform/http/HTTPTransport.h"

namespace nolt {

class FeedbackSender {
public:
    static constexpr std::string_view path = "/api/feedback";
    static constexpr std::size_t messageLimit = 32'000;
    static constexpr std::size_t replyLimit = 254;
    static constexpr std::size_t archiveLimit = 524'288;
    static constexpr std::size_t bodyLimit = 786'432;
    static constexpr std::size_t answerLimit = 16'384;
    static constexpr double retryWindowSeconds = 82'800;

    // The refusal of an empty or longer message, which states messageLimit.
    static std::string messageSentence();
    static constexpr std::string_view replySentence =
        "Check the reply email address, or leave it blank. Your draft is kept.";
    static constexpr std::string_view noDiagnosticsSentence =
        "Could not prepare the selected diagnostics. Try again or turn off Attach diagnostic log. Your draft is kept.";
    static constexpr std::string_view badArchiveSentence =
        "The diagnostics file is too large or could not be read. Turn off Attach diagnostic log to send the message; "
        "the draft is kept.";
    static constexpr std::string_view tooOldSentence =
        "This report is too old to retry safely. It may already have arrived. Your draft is kept; contact support "
        "using Open Email and mention the previous send attempt.";
    static constexpr std::string_view tooLargeSentence =
        "This report is too large. Shorten the message or turn off the diagnostic attachment. Your draft is kept.";
    static constexpr std::string_view unavailableSentence =
        "In-app feedback is not available on the server yet. Your draft is kept; use Open Email or Copy to Clipboard "
        "for now.";
    static constexpr std::string_view retryRejectedSentence =
        "This report's retry was rejected. Copy your report or change the message before sending again. Your draft "
        "is kept.";
    static constexpr std::string_view tooManySentence =
        "Too many reports were sent recently. Wait a minute and try again. Your draft is kept.";
    static constexpr std::string_view notSentSentence =
        "The report could not be sent. Your draft is kept. Try again or use Open Email.";
    static constexpr std::string_view unconfirmedSentence =
        "Could not confirm that the report was sent. Your draft is kept; retry uses the same report ID to avoid "
        "duplicates.";

    // The archive's bytes, none when it could not be prepared, or a failure (any text).
    using Diagnostics = std::function<Task<std::expected<std::optional<std::string>, std::string>>()>;

    // `server` is the feedback server's origin, such as "https://feedback.nolt.app".
    FeedbackSender(HTTPTransport& transport, const Clock& clock, std::string server);

    Published<bool> sending{false};
    // The report id the server accepted in the last send.
    Published<std::optional<UUID>> receipt{std::nullopt};
    // Why the last send failed.
    Published<std::optional<std::string>> error{std::nullopt};

    // Does nothing while a send runs. `diagnostics` is asked at most once, only when a new
    // submission is prepared for a draft that includes them.
    Task<void> send(FeedbackDraft draft, Diagnostics diagnostics);

private:
    // The sentence of a failure; none on success.
    Task<std::optional<std::string>> attempt(FeedbackDraft draft, Diagnostics diagnostics);
    std::optional<std::string> answerOf(const std::expected<HTTPResponse, HTTPError>& answer) const;

    HTTPTransport& transport_;
    const Clock& clock_;
    std::string server_;
    std::optional<FeedbackDraft> pendingDraft_;
    std::optional<FeedbackSubmission> pending_;
    std::optional<Timestamp> pendingCreatedAt_;
};

}  // namespace nolt
