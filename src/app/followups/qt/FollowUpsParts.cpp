/*
 * Builds the follow-up objects in dependency order and owns them for as long as the library is
 * open. The task-folder provider goes into the exporter, the exporter is shared by the reminder
 * facade and the window facade, and the window facade also refers to the plan and reminder
 * facades. The plan and reminder facades get factories, so a sheet or preview is made only when an
 * item is opened. The draft facade depends on none of the others.
 */
#include "app/followups/qt/FollowUpsParts.h"

#include "app/followups/FollowUpDay.h"
#include "app/followups/FollowUpDetailsSheet.h"
#include "app/followups/FollowUpReminderExport.h"
#include "app/followups/FollowUpReminderPreview.h"
#include "app/followups/VdirReminderProvider.h"
#include "app/followups/qt/FollowUpDraftFacade.h"
#include "app/followups/qt/FollowUpPlanFacade.h"
#include "app/followups/qt/FollowUpReminderFacade.h"
#include "app/followups/qt/ReviewedFollowUpsFacade.h"
#include "app/store/MeetingStore.h"
#include "core/text/TimeZone.h"

namespace nolt {

// The struct is a by-value parameter and ends with the constructor, but its reference members name
// longer-lived objects. Captures such as &loop = services.loop bind to those objects and stay
// valid, whereas capturing services itself by reference would dangle once a stored lambda ran.
FollowUpsParts::FollowUpsParts(Services services) {
    // The loop's clock.
    const std::function<Timestamp()> now = [&loop = services.loop] { return loop.clock().now(); };
    auto provider = std::make_unique<VdirReminderProvider>(VdirReminderProvider::Services{.loop = services.loop,
                                                                                          .files = services.files,
                                                                                          .workers = services.workers,
                                                                                          .defaults = services.defaults,
                                                                                          .panels = services.panels});
    // Made before the reminder and window facades, which keep references to it. Members are
    // destroyed in reverse order of declaration, so exporter_, declared first, goes last and
    // outlives both.
    exporter_ = std::make_unique<FollowUpReminderExport>(
        std::move(provider), FollowUpReminderReceipts(services.files, services.store.repository().localDirectory()),
        now);
    // The factory runs later, at each opened item, so it captures now by value: the local function
    // object is gone by then, and its copy still reaches the loop's clock.
    plan_ = std::make_unique<FollowUpPlanFacade>([&store = services.store, &audio = services.audio, now](
                                                     ReviewedFollowUps::Item item, std::function<void()> dismiss) {
        return std::make_unique<FollowUpDetailsSheet>(
            std::move(item),
            FollowUpDetailsSheet::Services{.store = store,
                                           .audio = audio,
                                           .now = now,
                                           .today = [now] { return FollowUpDay::string(now(), TimeZone::current()); },
                                           .dismiss = std::move(dismiss)});
    });
    reminder_ = std::make_unique<FollowUpReminderFacade>(
        [&loop = services.loop, &store = services.store, &exporter = *exporter_,
         &audio = services.audio](ReviewedFollowUps::Item item) {
            return std::make_unique<FollowUpReminderPreview>(
                std::move(item),
                FollowUpReminderPreview::Services{.loop = loop, .store = store, .exporter = exporter, .audio = audio});
        },
        *exporter_);
    // Comes after plan_ and reminder_ because it dereferences both here and closes them when its
    // window hides. As it is declared after them, it is also destroyed before them.
    window_ =
        std::make_unique<ReviewedFollowUpsFacade>(ReviewedFollowUpsFacade::Services{.loop = services.loop,
                                                                                    .workers = services.workers,
                                                                                    .store = services.store,
                                                                                    .exporter = *exporter_,
                                                                                    .showing = services.showingWindow,
                                                                                    .audio = services.audio,
                                                                                    .opener = services.opener,
                                                                                    .clipboard = services.clipboard,
                                                                                    .sheets = services.sheets,
                                                                                    .plan = *plan_,
                                                                                    .reminder = *reminder_,
                                                                                    .locale = services.locale});
    draft_ = std::make_unique<FollowUpDraftFacade>(FollowUpDraftFacade::Services{.store = services.store,
                                                                                 .showing = services.showingDraft,
                                                                                 .audio = services.audio,
                                                                                 .clipboard = services.clipboard,
                                                                                 .sheets = services.sheets});
}

// Defined here, where the facades and the exporter are complete types. The header only
// forward-declares them, and unique_ptr can't delete an incomplete type.
FollowUpsParts::~FollowUpsParts() = default;

}  // namespace nolt
