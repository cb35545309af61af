/*
 * Keeps the feedback form's values and turns them into a report for each way out. Setters drop the
 * last send's outcome when a value changes, and the presets fill the form through those same
 * setters. report() joins the values with the snapshot taken in shown(), so nothing can be sent,
 * copied or mailed before the first showing. send() leaves the archive to a worker thread, while
 * copy() and openEmail() make it on the calling thread before they go on.
 */
#include "app/feedback/FeedbackWindow.h"

#include "core/async/Awaitables.h"

#include "core/text/Graphemes.h"
#include "core/text/Whitespace.h"

namespace nolt {

namespace {

constexpr std::string_view zipFailedSentence =
    " The diagnostics zip could not be made; use Show Log Folder to attach the log instead.";

}  // namespace

// services_ is declared first because the sender and the task scope are built from it. tasks_ is
// declared last and so destroyed first, before the sender its tasks use.
FeedbackWindow::FeedbackWindow(Services services)
    : services_(std::move(services)), sender_(services_.transport, services_.loop.clock(), services_.server),
      tasks_(services_.loop) {
    subscriptions_ += services_.diagnostics.feedbackFromCrashPrompt.observe([this](bool asked) {
        if (asked) applyCrashPreset();
    });
    subscriptions_ += services_.passageFeedback.observe([this] {
        // A passage marked while the window is hidden waits for shown().
        if (showing_) applyPassagePreset();
    });
}

void FeedbackWindow::open() {
    applyCrashPreset();
    // Counting up makes each call a new value, even when the window is already open.
    openRequests.set(openRequests.get() + 1);
}

void FeedbackWindow::shown() {
    showing_ = true;
    snapshot_ = services_.facts.snapshot();
    // The crash preset runs first, so when both apply the passage's text replaces the crash
    // message, while the attached log stays on.
    applyCrashPreset();
    applyPassagePreset();
}

void FeedbackWindow::closed() {
    // Lowered before the passage is cleared, so the observer ignores that change.
    showing_ = false;
    services_.passageFeedback.set(std::nullopt);
}

void FeedbackWindow::showLog() { logLines.set(services_.log.tail(previewLines)); }

// Whether the browser could be started is not reported.
void FeedbackWindow::openTroubleshooting() { (void)services_.desktop.open(services_.troubleshootingLink); }

void FeedbackWindow::revealLogs() { services_.diagnostics.revealLogs(services_.desktop); }

void FeedbackWindow::applyPassagePreset() {
    const std::optional<PassageFeedbackContext>& passage = services_.passageFeedback.get();
    if (!passage) return;
    setKind(FeedbackKind::problem);
    // Each passage starts with its words left out, so a yes given for an earlier one does not
    // carry over.
    setIncludePassageText(false);
    setMessage(passage->safeDescription() + "\n\nWhat happened: ");
}

void FeedbackWindow::applyCrashPreset() {
    if (!services_.diagnostics.feedbackFromCrashPrompt.get()) return;
    // Lowered at once, so the preset applies a single time per request; the observer reacts only
    // to a raised flag.
    services_.diagnostics.feedbackFromCrashPrompt.set(false);
    setKind(FeedbackKind::problem);
    setAttachLog(true);
    // Text already typed is kept.
    if (message.get().empty()) setMessage(std::string(crashMessage));
}

// Dropping the receipt lets canSend() allow another send. The sender's pending submission is
// untouched, so an unchanged draft still goes out under its old id.
void FeedbackWindow::clearOutcome() {
    sender_.receipt.set(std::nullopt);
    sender_.error.set(std::nullopt);
}

void FeedbackWindow::setKind(FeedbackKind value) {
    if (!kind.set(value)) return;
    notice.set(std::nullopt);
    clearOutcome();
    // Until the person or the crash preset has chosen, the log follows the kind: on for a problem,
    // off for an idea or a question. It is set directly because setAttachLog() would count as that
    // choice.
    if (!attachChosen_) attachLog.set(value == FeedbackKind::problem);
}

void FeedbackWindow::setMessage(std::string value) {
    if (!message.set(std::move(value))) return;
    notice.set(std::nullopt);
    clearOutcome();
}

void FeedbackWindow::setReplyEmail(std::string value) {
    if (replyEmail.set(std::move(value))) clearOutcome();
}

void FeedbackWindow::setIncludeDetails(bool value) {
    if (includeDetails.set(value)) clearOutcome();
}

void FeedbackWindow::setIncludePassageText(bool value) {
    if (includePassageText.set(value)) clearOutcome();
}

void FeedbackWindow::setAttachLog(bool value) {
    // Noted even when the value stays the same, so confirming the current setting also ends the
    // automatic switching.
    attachChosen_ = true;
    if (attachLog.set(value)) clearOutcome();
}

std::optional<FeedbackReport> FeedbackWindow::report() const {
    if (!snapshot_) return std::nullopt;
    std::string text = message.get();
    // The excerpt and hints are added to the report's copy, not to the message field, so turning
    // the switch off takes them out again.
    if (includePassageText.get()) {
        const std::optional<PassageFeedbackContext>& passage = services_.passageFeedback.get();
        text += "\n\n" + std::string(passageHeading) + "\n" + (passage ? passage->excerpt : std::string());
        if (std::optional<std::string> hints = passage ? passage->hintsDescription() : std::nullopt)
            text += "\n" + *hints;
    }
    return FeedbackReport{.kind = kind.get(),
                          .message = std::move(text),
                          .includeSystemDetails = includeDetails.get(),
                          .snapshot = *snapshot_,
                          .attachDiagnostics = attachLog.get()};
}

// A receipt blocks a second send of what was just accepted; the next changed value clears it.
bool FeedbackWindow::canSend() const {
    return !sender_.sending.get() && snapshot_ && !Whitespace::trimmed(message.get()).empty() && !sender_.receipt.get();
}

// Tests only for a snapshot and a running send; blank text and an earlier receipt are left to
// canSend(), which the caller asks first.
void FeedbackWindow::send() {
    std::optional<FeedbackReport> current = report();
    if (!current || sender_.sending.get()) return;
    // The archive travels with the submission itself; the body asks for no attachment.
    current->attachDiagnostics = false;
    // The sender compares this whole draft with its pending one, so a difference in the composed
    // text starts a new report.
    FeedbackDraft draft{.kind = std::string(FeedbackKinds::text(current->kind)),
                        .version = current->snapshot.appVersion,
                        .build = current->snapshot.appBuild,
                        .message = current->compose(Whitespace::trimmed(current->message)),
                        .replyTo = replyEmail.get(),
                        .includeDiagnostics = attachLog.get()};
    // Copied now, so later changes to the form do not reach the archive.
    const std::string details = current->systemDetails();
    FeedbackSender::Diagnostics diagnostics =
        [this, details]() -> Task<std::expected<std::optional<std::string>, std::string>> {
        // Captures the center and its own copy of the details, not the window, so the worker
        // thread reads no form state.
        auto make = [center = &services_.diagnostics, details] { return center->diagnosticsArchive(details); };
        std::expected<std::string, std::string> archive = co_await runOn(services_.workers, std::move(make));
        // A failed archive is passed on as "none", which the sender answers with
        // noDiagnosticsSentence instead of the unconfirmed one.
        if (!archive) co_return std::optional<std::string>();
        co_return std::optional<std::string>(std::move(*archive));
    };
    // The sender's arguments are made here, not in the awaited call: g++ 12 destroys a lambda
    // temporary in a co_await expression twice.
    tasks_.spawn([this, draft = std::move(draft), diagnostics = std::move(diagnostics)]() -> Task<void> {
        co_await sender_.send(draft, diagnostics);
    });
}

// On return, attachDiagnostics is true only if a zip was made and revealed; the callers word their
// notices by it. zipFailed tells a failed zip from a log that was not wanted.
std::optional<FeedbackReport> FeedbackWindow::reportWithAttachment(bool& zipFailed) {
    zipFailed = false;
    std::optional<FeedbackReport> current = report();
    if (!current || !current->attachDiagnostics) return current;
    std::expected<std::filesystem::path, std::string> zip =
        services_.diagnostics.makeDiagnosticsZip(current->systemDetails());
    if (zip) {
        services_.desktop.reveal(*zip);
    } else {
        DiagnosticLog::event(DiagnosticCategory::storage, "diagnostics.zipFailed", DiagnosticLevel::error);
        current->attachDiagnostics = false;
        zipFailed = true;
    }
    return current;
}

void FeedbackWindow::copy() {
    bool zipFailed = false;
    const std::optional<FeedbackReport> current = reportWithAttachment(zipFailed);
    if (!current) return;
    services_.desktop.copyText("To: " + services_.supportAddress + "\nSubject: " + current->subject() + "\n\n" +
                               current->compose(Whitespace::trimmed(current->message)));
    // The facade shows the missing mail app in place of the notice, so this must be off for the
    // notice to appear.
    noMailApp.set(false);
    std::string text = "Copied. Paste it into a new email to " + services_.supportAddress + ".";
    if (current->attachDiagnostics) text += " Attach the Nolt-diagnostics zip shown in your file manager.";
    if (zipFailed) text += zipFailedSentence;
    notice.set(std::move(text));
}

void FeedbackWindow::openEmail() {
    bool zipFailed = false;
    const std::optional<FeedbackReport> current = reportWithAttachment(zipFailed);
    if (!current) return;
    if (!services_.desktop.open(current->mailtoURL(services_.supportAddress))) {
        notice.set(std::nullopt);
        noMailApp.set(true);
        return;
    }
    noMailApp.set(false);
    std::string text =
        Graphemes::count(Whitespace::trimmed(current->message)) > FeedbackReport::mailCharacters
            ? "Your email is open. The message was long, so it was shortened; use Copy to Clipboard for all of it."
            : "Your email is open in your mail app. Send it from there.";
    if (current->attachDiagnostics) text += " Drag the Nolt-diagnostics zip from your file manager into it.";
    if (zipFailed) text += zipFailedSentence;
    notice.set(std::move(text));
}

}  // namespace nolt
