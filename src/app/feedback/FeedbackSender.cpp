/*
 * Takes a draft through checks, preparation and posting, and publishes how that ended. send()
 * guards against a second run, clears the old outcome, awaits attempt(), then sets error or
 * receipt. attempt() refuses a bad draft, prepares a submission or reuses the pending one, and
 * leaves the reading of the server's answer to answerOf(). The pending fields outlive a send,
 * which is how an equal draft finds its earlier id again.
 */
#include "app/feedback/FeedbackSender.h"

#include <regex>

#include "core/base/Base64.h"
#include "core/json/JSONDocument.h"
#include "core/text/CountText.h"
#include "core/text/Graphemes.h"
#include "core/text/Whitespace.h"

namespace nolt {

namespace {

bool validReply(std::string_view address) {
    static const std::regex pattern(R"(^[^\s@<>]{1,64}@[^\s@<>]{1,190}\.[^\s@<>]{2,30}$)");
    return address.size() <= FeedbackSender::replyLimit && std::regex_match(address.begin(), address.end(), pattern);
}

}  // namespace

FeedbackSender::FeedbackSender(HTTPTransport& transport, const Clock& clock, std::string server)
    : transport_(transport), clock_(clock), server_(std::move(server)) {}

std::string FeedbackSender::messageSentence() {
    return "Write a message of at most " + CountText::grouped(messageLimit) + " characters. Your draft is kept.";
}

Task<void> FeedbackSender::send(FeedbackDraft draft, Diagnostics diagnostics) {
    if (sending.get()) co_return;
    sending.set(true);
    receipt.set(std::nullopt);
    error.set(std::nullopt);
    std::optional<std::string> failure = co_await attempt(std::move(draft), std::move(diagnostics));
    if (failure) {
        error.set(std::move(*failure));
    } else {
        // attempt() reports no failure only after matching the answer to pending_, so it is set
        // here.
        receipt.set(pending_->id);
    }
    // Falls last, so whoever sees the send end already finds its outcome.
    sending.set(false);
}

Task<std::optional<std::string>> FeedbackSender::attempt(FeedbackDraft draft, Diagnostics diagnostics) {
    const std::string_view message = Whitespace::trimmed(draft.message);
    // Trimming only decides whether there is a message; the count takes in the blanks around it.
    // Exactly 32,000 characters pass.
    if (message.empty() || Graphemes::count(draft.message) > messageLimit) co_return messageSentence();
    // Points into the draft held by this coroutine, so it stays valid across the wait for
    // diagnostics.
    const std::string_view reply = Whitespace::trimmed(draft.replyTo);
    if (!reply.empty() && !validReply(reply)) co_return std::string(replySentence);

    // Any changed field, even a blank in the reply address, makes a new submission with a new id.
    // A return before it is stored leaves the older one in place.
    if (!pending_ || pendingDraft_ != draft) {
        std::optional<std::string> archive;
        if (draft.includeDiagnostics) {
            if (!diagnostics) co_return std::string(noDiagnosticsSentence);
            std::expected<std::optional<std::string>, std::string> taken = co_await diagnostics();
            if (!taken) co_return std::string(unconfirmedSentence);
            if (!*taken) co_return std::string(noDiagnosticsSentence);
            // Checked before Base64 adds a third: 524,288 bytes become 699,052 characters, which
            // leaves 87,380 of bodyLimit for the rest.
            if ((*taken)->size() > archiveLimit || !(*taken)->starts_with(std::string_view("PK\x03\x04", 4))) {
                co_return std::string(badArchiveSentence);
            }
            archive = Base64::encode(**taken);
        }
        pending_ = FeedbackSubmission{.id = UUID::random(),
                                      .kind = draft.kind,
                                      .version = draft.version,
                                      .build = draft.build,
                                      .message = draft.message,
                                      .replyTo = reply.empty() ? std::nullopt : std::optional<std::string>(reply),
                                      .diagnostics = std::move(archive)};
        pendingDraft_ = draft;
        pendingCreatedAt_ = clock_.now();
    }
    // A fresh submission has age zero and passes; at exactly 82,800 seconds a retry is refused.
    if (!pendingCreatedAt_ || clock_.now() - *pendingCreatedAt_ >= retryWindowSeconds) {
        co_return std::string(tooOldSentence);
    }
    std::string body = pending_->json();
    if (body.empty()) co_return std::string(unconfirmedSentence);
    // Both earlier limits can pass and this one still fail: 32,000 four-byte characters are
    // 128,000 bytes, too many beside the largest archive.
    if (body.size() > bodyLimit) co_return std::string(tooLargeSentence);
    // Only an https origin is ever sent to, whatever the setting says.
    if (!server_.starts_with("https://")) co_return std::string(unconfirmedSentence);

    HTTPRequest request{.method = "POST", .url = server_ + std::string(path)};
    request.headers.add("Content-Type", "application/json");
    request.body = HTTPBody::bytes(std::move(body));
    request.requestTimeout = 25;
    request.resourceTimeout = 30;
    request.followRedirects = false;
    request.httpsOnly = true;
    request.maximumResponseBytes = answerLimit;
    std::expected<HTTPResponse, HTTPError> answer = co_await transport_.send(std::move(request));
    co_return answerOf(answer);
}

// Success needs status 202, a JSON object, "accepted" and the pending id. Where the report may
// have arrived all the same, the answer is unconfirmedSentence, whose advice is to retry under the
// same id.
std::optional<std::string> FeedbackSender::answerOf(const std::expected<HTTPResponse, HTTPError>& answer) const {
    if (!answer || answer->body.size() > answerLimit) return std::string(unconfirmedSentence);
    switch (answer->status) {
        case 202: {
            std::expected<JSONDocument, JSONError> document = JSONDocument::parse(answer->body);
            if (!document) return std::string(unconfirmedSentence);
            std::expected<JSONObject, JSONError> object = document->root().object();
            if (!object) return std::string(unconfirmedSentence);
            std::expected<std::string_view, JSONError> id = object->required<std::string_view>("reportID");
            std::expected<std::string_view, JSONError> status = object->required<std::string_view>("status");
            if (!id || !status || *status != "accepted") return std::string(unconfirmedSentence);
            const std::optional<UUID> accepted = UUID::parse(*id);
            if (!accepted || *accepted != pending_->id) return std::string(unconfirmedSentence);
            return std::nullopt;
        }
        case 404:
        case 503: return std::string(unavailableSentence);
        case 409: return std::string(retryRejectedSentence);
        case 429: return std::string(tooManySentence);
        // Takes in redirects, which are not followed, and success codes other than 202.
        default: return std::string(notSentSentence);
    }
}

}  // namespace nolt
