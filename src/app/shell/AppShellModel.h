// The shell's model over the app model: a meeting link selects its meeting (and the passage at
// its time); "New Meeting" creates a draft meeting with the remembered capture mode; the
// start-notes verb creates one and asks to record it, which may open the recording setup
// first; the stop-notes verb stops the recording and processes it. A verb that cannot act says
// why in the model's alert, as the desktop's actions do in their dialog. A link that arrives while
// the library is still being read is opened once it is read; a link that names no meeting of the
// library is answered in the alert and logged once, without its text. The desktop's Start Notes
// makes its drafts here too (DraftMeetings).
//
// Threads: the main loop's. Everything in Services must outlive it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/assistant/DraftMeetings.h"
#include "app/base/Subscription.h"
#include "app/calendar/MeetingBriefActions.h"
#include "app/pipeline/AppModel.h"
#include "app/shell/ShellModel.h"
#include "core/async/TaskScope.h"

namespace nolt {

class AppShellModel final : public ShellModel, public DraftMeetings {
public:
    static constexpr std::string_view alreadyRecording = "Nolt is already recording.";
    static constexpr std::string_view checkingAudio =
        "Nolt is running its recording check. Try again when it finishes.";
    static constexpr std::string_view notAMeetingLink = "Nolt can't open that link. It isn't a link to a Nolt meeting.";
    static constexpr std::string_view meetingNotInLibrary =
        "Nolt can't open that link. Its meeting isn't in this library; it may have been deleted.";

    struct Services {
        MainLoop& loop;
        AppModel& model;
        MeetingBriefActions& links;
        // Where the remembered recording choice is kept.
        const Defaults& recordingDefaults;
    };

    explicit AppShellModel(Services services);

    bool open(std::string_view link) override;
    void createMeeting() override { createDraft(); }
    void startNotes() override;
    void stopNotes() override;
    bool isRecording() const override;
    void flushPendingSaves() override { services_.model.store().flushPendingSaves(); }
    // A new draft meeting with the remembered capture mode, selected; none while a backup or
    // restore refuses it.
    std::optional<UUID> createDraft() override;

private:
    void refuse(std::string_view link);

    Services services_;
    // Links that came while the library was read, opened when it is.
    std::vector<std::string> waitingLinks_;
    Subscription libraryRead_;
    TaskScope tasks_;
};

}  // namespace nolt
