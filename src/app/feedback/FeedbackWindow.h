// The state and actions of the "Send Feedback" window: the kind, the message, the reply
// address, the switches for system details and the diagnostic log, the confirmation after Copy
// to Clipboard or Open Email, and the three ways out (send to the feedback server, open as an
// e-mail in the person's mail app, copy to the clipboard). Each showing takes a fresh snapshot
// and, after the person chose "Send Report…" on the crash prompt, starts as a crash report once;
// a passage marked with "Report issue" (while shown too) starts it as that passage's report,
// without the passage's words unless the person includes them. Closing it forgets the passage.
// The window owns its sender, so a retry of the unchanged report keeps its report id while the
// window lives.
//
// Main thread; the services must outlive the window.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/feedback/DiagnosticsCenter.h"
#include "app/feedback/FeedbackFacts.h"
#include "app/feedback/FeedbackReport.h"
#include "app/feedback/FeedbackSender.h"
#include "app/speech/PassageFeedbackContext.h"
#include "core/async/ThreadPool.h"
#include "core/async/TaskScope.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

class FeedbackWindow {
public:
    static constexpr std::string_view crashMessage = "Nolt quit unexpectedly. ";
    static constexpr std::string_view passageHeading = "Selected passage (included by you):";
    // How many of the log's newest lines the preview shows.
    static constexpr int previewLines = 40;

    struct Services {
        MainLoop& loop;
        // Where the diagnostics archive of a submission is made, so the window never waits on it.
        ThreadPool& workers;
        DiagnosticsCenter& diagnostics;
        // The passage marked last (PassageIssues); the window clears it when it closes.
        Published<std::optional<PassageFeedbackContext>>& passageFeedback;
        // The diagnostic log, whose newest lines "Show what's in the log" shows.
        DiagnosticLog& log;
        HTTPTransport& transport;
        // The feedback server's https origin and the support address, settings of the build.
        std::string server;
        std::string supportAddress;
        // The product's troubleshooting page.
        std::string troubleshootingLink;
        // The facts of this run for a report.
        const FeedbackFacts& facts;
        // Opens the mail app and the troubleshooting page, copies a report, shows the
        // diagnostics zip and the log in the file manager.
        Desktop& desktop;
    };

    explicit FeedbackWindow(Services services);

    Published<FeedbackKind> kind{FeedbackKind::problem};
    Published<std::string> message{std::string()};
    Published<std::string> replyEmail{std::string()};
    Published<bool> includeDetails{true};
    Published<bool> attachLog{true};
    Published<bool> includePassageText{false};
    // The lines "Show what's in the log" shows, read when it opens.
    Published<std::vector<std::string>> logLines{std::vector<std::string>()};
    Published<std::optional<std::string>> notice{std::nullopt};
    Published<bool> noMailApp{false};
    // Asks the view to show the window (and bring it forward).
    Published<int> openRequests{0};

    FeedbackSender& sender() { return sender_; }
    // The passage marked last, while there is one.
    const Published<std::optional<PassageFeedbackContext>>& passage() const { return services_.passageFeedback; }
    const std::string& supportAddress() const { return services_.supportAddress; }

    // Opens the window (the Help menu's "Send Feedback…", the crash prompt's "Send Report…").
    void open();
    // The window came on screen; it went away.
    void shown();
    void closed();
    // "Show what's in the log" opened: reads the log's newest lines once.
    void showLog();
    // The Help rows beside the form: the troubleshooting page in the browser, the log folder in
    // the file manager.
    void openTroubleshooting();
    void revealLogs();

    void setKind(FeedbackKind value);
    void setMessage(std::string value);
    void setReplyEmail(std::string value);
    void setIncludeDetails(bool value);
    void setAttachLog(bool value);
    void setIncludePassageText(bool value);

    // None until a snapshot was taken.
    std::optional<FeedbackReport> report() const;
    bool canSend() const;

    void send();
    void copy();
    void openEmail();

private:
    void applyCrashPreset();
    void applyPassagePreset();
    void clearOutcome();
    // The report, with the archive made and revealed when the log is attached.
    std::optional<FeedbackReport> reportWithAttachment(bool& zipFailed);

    Services services_;
    FeedbackSender sender_;
    std::optional<FeedbackSnapshot> snapshot_;
    bool attachChosen_ = false;
    bool showing_ = false;
    Subscriptions subscriptions_;
    TaskScope tasks_;
};

}  // namespace nolt
