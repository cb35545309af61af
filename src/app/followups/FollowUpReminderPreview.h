// The task folder copy sheet of one reviewed follow-up: what the task will hold (fixed when the
// sheet opens), and the one attempt at a time that adds it or checks the copy made before. The
// attempt is refused as stale when a backup or restore runs, the action no longer stands as
// shown, or its current plan is invalid or differs from what the sheet shows.
//
// Threads: the main thread. Everything in Services must outlive the preview; closing it stops
// an attempt still waiting.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/base/Published.h"
#include "app/followups/FollowUpReminderExport.h"
#include "app/followups/ReviewedFollowUps.h"
#include "app/people/PassagePlayer.h"
#include "core/async/TaskScope.h"

namespace nolt {

class MainLoop;
class MeetingStore;

class FollowUpReminderPreview {
public:
    static constexpr std::string_view destination =
        "A copy goes to the task folder you choose, which todoman reads and vdirsyncer can sync through that folder's "
        "account. It includes the action, planning details, and a link back to this meeting. No recording is included.";
    static constexpr std::string_view separate =
        "The copy stays separate. Nolt does not overwrite existing tasks or automatically sync later edits and "
        "completion.";

    struct Services {
        MainLoop& loop;
        MeetingStore& store;
        FollowUpReminderExport& exporter;
        // Whether a follow-up's passage is still saved.
        const PassagePlayer& audio;
    };

    FollowUpReminderPreview(ReviewedFollowUps::Item item, Services services);

    const ReviewedFollowUps::Item& item() const { return item_; }
    const FollowUpReminderPayload& payload() const { return payload_; }
    bool hasReceipt() const { return services_.exporter.hasReceipt(payload_); }
    bool busy() const { return services_.exporter.busyTokens().get().contains(payload_.token); }
    // "Check the task folder copy" or "Add a task folder copy".
    std::string_view title() const;
    // "Checking…", "Check existing copy" or "Add to task folder".
    std::string_view actionLabel() const;
    const std::optional<FollowUpReminderExport::Result>& result() const { return result_; }
    const std::optional<std::string>& error() const { return error_; }
    // Raised whenever the result or the error changes.
    Published<int> revision{0};

    void add();
    // The action, its source and its plan are still as the sheet shows them.
    bool stillCurrent() const;

private:
    Task<void> run();

    ReviewedFollowUps::Item item_;
    Services services_;
    FollowUpReminderPayload payload_;
    std::optional<FollowUpReminderExport::Result> result_;
    std::optional<std::string> error_;
    TaskScope attempts_;
};

}  // namespace nolt
