// The app model's side of the recording setup sheet: what the sheet shows, the capture mode of
// the meeting waiting behind it, and finishing it (marks the sheet seen, remembers the choice
// when asked, closes it and starts the waiting recording when asked). The recording request
// opens it for a meeting; a recording that could not start opens it again with the error.
//
// Threads: main thread only. The start after finishing runs as its own task, in the setup's
// scope, so finish() returns with the sheet already closed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/base/Published.h"
#include "app/store/MeetingStore.h"
#include "core/async/TaskScope.h"
#include "core/base/UUID.h"
#include "core/model/MeetingCaptureMode.h"
#include "platform/defaults/Defaults.h"

namespace nolt {

class RecordingSetup {
public:
    static constexpr std::string_view seenKey = "hasSeenRecordingSetup";
    static constexpr std::string_view startFailedLead = "Recording could not start: ";

    struct Services {
        MainLoop& loop;
        MeetingStore& store;
        // The recording defaults.
        Defaults& defaults;
        // Remembers the current recording choice for the mode.
        std::function<void(MeetingCaptureMode)> rememberChoice;
        // Starts recording the meeting.
        std::function<Task<void>(UUID)> start;
    };

    RecordingSetup(Services services, MeetingCaptureMode initialMode);
    RecordingSetup(const RecordingSetup&) = delete;
    RecordingSetup& operator=(const RecordingSetup&) = delete;

    Published<bool> showing{false};
    Published<std::optional<UUID>> pendingID;
    Published<MeetingCaptureMode> captureMode;
    Published<std::optional<std::string>> error;
    Published<std::optional<std::string>> notice;

    // The request decided the meeting waits behind the sheet.
    void open(const UUID& meetingID);
    // Starting the meeting failed: the sheet shows why, the meeting waits again.
    void showStartFailure(const UUID& meetingID, std::string_view reason);

    void changeCaptureMode(MeetingCaptureMode mode);
    void finish(bool startPending, bool rememberChoice);

private:
    Services services_;
    TaskScope tasks_;
};

}  // namespace nolt
