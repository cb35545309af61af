// How a meeting's detail pane is laid out around its header, and what its notice band and
// footer line say. While this meeting records, the status bar sits just below the header, the
// band is capped at 120 points and the working area needs 180; otherwise the status bar scrolls
// inside the band (capped at 200) above a working area of at least 260. The band shows, in
// order: the storage error with "Retry save", the meeting's own not-saved mark while its last
// write failed, the recovery notice, the status bar (when not
// recording), then either the recording block (while this meeting records or its recording is
// being stopped: the system-audio problem and route warnings, the banner warning and the
// "Recording details" disclosure, the recording-space notice) or the receipt of the newest
// capture run. A meeting played on another device hides the system-audio problem and the
// system-audio warnings, since quiet system audio is expected there. The footer says the meeting
// is saved on this computer only while no write of it failed.
//
// Also the pane's reaction when the AI notes text changes (switch to the AI notes, drop the
// copied-recap mark and a statement choice the new notes no longer hold).
//
// A plain value; of() is pure. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/detail/MeetingActivity.h"
#include "app/library/MainWindowState.h"
#include "app/store/RecordingSpace.h"
#include "core/capture/CaptureReceipt.h"
#include "core/model/Meeting.h"
#include "core/storage/StorageError.h"

namespace nolt {

struct MeetingDetailLayout {
    // A caution line of the recording block, with its symbol.
    struct Notice {
        std::string text;
        std::string systemImage;
        bool operator==(const Notice&) const = default;
    };

    struct Inputs {
        std::optional<std::string> storageError;
        // Why the meeting's last write failed; none while it is saved.
        std::optional<StorageError> saveFailure;
        std::optional<std::string> recoveryNotice;
        // The recording-space warning of the library's volume; none while there is room.
        std::optional<RecordingSpace::Warning> recordingSpace;
        // The meeting's saved recordings, counted as the player groups them.
        std::int64_t recordingCount = 0;
    };

    static constexpr std::string_view savedHere = "Saved on this computer";
    static constexpr std::string_view savedSymbol = "checkmark.shield";
    static constexpr std::string_view unsavedSymbol = "exclamationmark.triangle.fill";

    bool statusBarOnTop = false;
    double bandCap = 200;
    double workingMinimumHeight = 260;
    std::optional<std::string> storageError;
    // The not-saved mark (UnsavedMeetingText::sentence).
    std::optional<std::string> unsaved;
    std::optional<std::string> recoveryNotice;
    // The recording block shows (with `recordingNotices`, the details and the space notice).
    bool showsRecordingBlock = false;
    std::vector<Notice> recordingNotices;
    // The "Recording details" disclosure and its lines; none without live health.
    std::optional<std::string> recordingDetails;
    std::optional<std::string> fallbackDetail;
    std::optional<RecordingSpace::Warning> recordingSpace;
    // The newest run's receipt, outside the recording block; its key changes with the run or
    // the capture mode, which renews its view.
    std::optional<CaptureReceipt> receipt;
    std::string receiptKey;
    std::optional<Timestamp> receiptEndedAt;
    // The footer, left to right, after the symbol of its first text (saved or not).
    std::string_view footerSymbol;
    std::vector<std::string> footer;

    static MeetingDetailLayout of(const Meeting& meeting, const MeetingActivity& activity, const Inputs& inputs);

    // "· 1 recording", "· 3 recordings".
    static std::string recordingCountText(std::int64_t count);

    // What the pane does when the shown meeting's AI notes change to `after`.
    static void notesChanged(MainWindowState& window, const std::string& after);

    bool operator==(const MeetingDetailLayout&) const = default;
};

}  // namespace nolt
