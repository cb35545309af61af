// The card at the top of a meeting's detail pane: the workflow status with its symbol; while
// this meeting records and its live health is published, a line with the recorded (or paused)
// time and the state of each track; then the controls: "Check recording" (until an audio check
// has passed on this computer, for a meeting with nothing to process yet), Pause or Resume of
// the running recording (gone once its stop begins), and the primary control.
//
// The time and the paused wording follow the health snapshot (computed at its own time, so
// they advance with each snapshot); the symbol's colour and the Pause or Resume button follow
// the app model's paused flag.
//
// A plain value; of() is pure. Any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/detail/MeetingActivity.h"
#include "app/detail/PrimaryControl.h"
#include "app/detail/WorkflowStatus.h"
#include "core/model/Meeting.h"

namespace nolt {

struct StatusBar {
    enum class SymbolTint { red, secondary, plum };
    // The colour of a track's dot.
    enum class TrackTint { good, caution, problem, idle };

    // One track of the live line: its name and state, or a note in place of a track.
    struct Track {
        std::string name;
        std::string state;
        TrackTint tint = TrackTint::idle;
        std::string help;
        bool operator==(const Track&) const = default;
    };

    struct PauseControl {
        bool resumes = false;
        std::string title;
        std::string systemImage;
        std::string help;
        bool operator==(const PauseControl&) const = default;
    };

    static constexpr std::string_view systemQuietExpected = "System quiet is expected";
    static constexpr std::string_view trackHelp = "Based on audio buffers reaching Nolt, not on transcription or AI.";

    WorkflowStatus status;
    SymbolTint symbolTint = SymbolTint::plum;
    // "Recording 12:05" or "Paused 01:15"; none without a live line.
    std::optional<std::string> liveTime;
    // The microphone, then the system track (none in its place when `systemNote` is set).
    std::vector<Track> tracks;
    // "System quiet is expected" for a meeting played on another device.
    std::optional<std::string> systemNote;
    // The help text of "Check recording"; none hides the button.
    std::optional<std::string> checkRecordingHelp;
    std::optional<PauseControl> pause;
    PrimaryControl primary;

    // `saved` as WorkflowStatus::of takes it.
    static StatusBar of(const Meeting& meeting, const MeetingActivity& activity, PrimaryControl primary,
                        bool saved = true);

    bool operator==(const StatusBar&) const = default;
};

}  // namespace nolt
