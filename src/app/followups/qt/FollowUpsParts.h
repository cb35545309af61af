// The follow-ups of the running app, made once for the open library: the Reminders exporter of
// the library's local folder over the chosen vdir task folder, and the faces of the "Reviewed
// follow-ups" window (with its plan and Reminders sheets) and of the "Follow-up draft" sheet.
//
// Threads: the main thread. Everything in Services must outlive the parts.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/base/Clipboard.h"
#include "app/base/FileQuestions.h"
#include "app/base/Published.h"
#include "app/followups/FollowUpSheets.h"
#include "app/followups/ReviewedFollowUps.h"
#include "app/people/MeetingOpener.h"
#include "app/people/PassagePlayer.h"
#include "core/async/Task.h"
#include "core/base/Timestamp.h"

namespace nolt {

class Defaults;
class FileSystem;
class FollowUpDraftFacade;
class FollowUpPlanFacade;
class FollowUpReminderExport;
class FollowUpReminderFacade;
class MainLoop;
class MeetingStore;
class ReviewedFollowUpsFacade;
class ThreadPool;

class FollowUpsParts {
public:
    struct Services {
        MainLoop& loop;
        ThreadPool& workers;
        FileSystem& files;
        MeetingStore& store;
        Defaults& defaults;
        PassagePlayer& audio;
        // Opens a follow-up's meeting at its passage.
        MeetingOpener& opener;
        Clipboard& clipboard;
        // The task folder's panel.
        FileQuestions& panels;
        // Whether the window shows the follow-ups' sheets, and closing them.
        const Published<bool>& showingWindow;
        const Published<bool>& showingDraft;
        FollowUpSheets& sheets;
        std::string locale;
    };

    explicit FollowUpsParts(Services services);
    ~FollowUpsParts();
    FollowUpsParts(const FollowUpsParts&) = delete;
    FollowUpsParts& operator=(const FollowUpsParts&) = delete;

    ReviewedFollowUpsFacade& window() { return *window_; }
    FollowUpDraftFacade& draft() { return *draft_; }

private:
    std::unique_ptr<FollowUpReminderExport> exporter_;
    std::unique_ptr<FollowUpPlanFacade> plan_;
    std::unique_ptr<FollowUpReminderFacade> reminder_;
    std::unique_ptr<ReviewedFollowUpsFacade> window_;
    std::unique_ptr<FollowUpDraftFacade> draft_;
};

}  // namespace nolt
