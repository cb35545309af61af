// The strip across the top of the main window that offers a report after Nolt quit without a
// clean exit or left a crash report: shown while the diagnostics center holds a pending
// incident and no recording runs or is being started, until the person answers. Coming into
// view tells the center (a quit before answering does not bring it back at the next launch).
// "Send Report…" is offered only where the app can send one (a feedback window is given: after
// the center took the answer it is opened); "Not now" answers no.
//
// Threads: the main thread. The diagnostics center and the feedback window, when given, and the
// app model must outlive the banner.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/feedback/DiagnosticsCenter.h"
#include "app/library/FeedbackOpener.h"
#include "app/pipeline/AppModel.h"

namespace nolt {

class CrashPromptBanner {
public:
    static constexpr std::string_view title = "Nolt quit unexpectedly last time.";
    static constexpr std::string_view titleDuringRecording = "Nolt quit unexpectedly during a recording last time.";
    static constexpr std::string_view explanation =
        "Send a report to help fix it? It opens as an email you can read before sending, with a diagnostic log that "
        "holds no meeting content.";

    struct Content {
        std::string title;
        // Empty where no report can be sent: the banner then only tells and offers "Not now".
        std::string explanation;
        bool offersReport = false;
        bool operator==(const Content&) const = default;
    };

    CrashPromptBanner(DiagnosticsCenter* diagnostics, const AppModel& model, FeedbackOpener* feedback);

    // What the banner shows; none while it is hidden.
    std::optional<Content> content() const;
    // The view shows the content.
    void shown();
    void sendReport();
    void notNow();

private:
    DiagnosticsCenter* diagnostics_;
    const AppModel& model_;
    FeedbackOpener* feedback_;
};

}  // namespace nolt
