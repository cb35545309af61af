// The state and actions of the "Send Feedback" window: the kind, the message, the reply
// address, the switches for system details and the diagnostic log, the confirmation after Copy
// to Clipboard or Open Email, and the three ways out (send to the feedback server, open as an
// e-mail in the person's mail app, copy to the clipboard). Each showing takes a fresh snapshot
// and, after the person chose "Send Report…" on the crash prompt, starts as a crash report once.
// The window owns its sender, so a retry of the unchanged report keeps its report id while the
// window lives.
//
// Main thread; the services must outlive the window.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/feedback/DiagnosticsCenter.h"
#include "app/feedback/FeedbackReport.h"
#include "app/feedback/FeedbackSender.h"
#include "core/async/TaskScope.h"

namespace nolt {

class FeedbackWindow {
public:
    static constexpr std::string_view crashMessage = "Nolt quit unexpectedly. ";

    struct Services {
        MainLoop& loop;
        DiagnosticsCenter& diagnostics;
        HTTPTransport& transport;
        // The feedback server's https origin and the support address, settings of the build.
        std::string server;
        std::string supportAddress;
        // The facts of this run for a report.
        std::function<FeedbackSnapshot()> snapshot;
        // Opens a link in the desktop's handler for it; false when none took it.
        std::function<bool(const std::string& link)> openLink;
        std::function<void(const std::string& text)> copyText;
        std::function<void(const std::filesystem::path& file)> reveal;
    };

    explicit FeedbackWindow(Services services);

    Published<FeedbackKind> kind{FeedbackKind::problem};
    Published<std::string> message{std::string()};
    Published<std::string> replyEmail{std::string()};
    Published<bool> includeDetails{true};
    Published<bool> attachLog{true};
    Published<std::optional<std::string>> notice{std::nullopt};
    Published<bool> noMailApp{false};
    // Asks the view to show the window (and bring it forward).
    Published<int> openRequests{0};

    FeedbackSender& sender() { return sender_; }
    const std::string& supportAddress() const { return services_.supportAddress; }

    // Opens the window (the Help menu's "Send Feedback…", the crash prompt's "Send Report…").
    void open();
    // The window came on screen.
    void shown();

    void setKind(FeedbackKind value);
    void setMessage(std::string value);
    void setReplyEmail(std::string value);
    void setIncludeDetails(bool value);
    void setAttachLog(bool value);

    // None until a snapshot was taken.
    std::optional<FeedbackReport> report() const;
    bool canSend() const;

    void send();
    void copy();
    void openEmail();

private:
    void applyCrashPreset();
    void clearOutcome();
    // The report, with the archive made and revealed when the log is attached.
    std::optional<FeedbackReport> reportWithAttachment(bool& zipFailed);

    Services services_;
    FeedbackSender sender_;
    std::optional<FeedbackSnapshot> snapshot_;
    bool attachChosen_ = false;
    Subscriptions subscriptions_;
    TaskScope tasks_;
};

}  // namespace nolt
