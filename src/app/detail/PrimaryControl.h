// The one next step a meeting's detail pane offers as its large button, and the small progress
// indicator that replaces it while the app model works on the meeting: "Finishing audio…"
// (until the stop's processing of the saved audio begins), "Starting…", "Creating notes…" (or
// "Waiting for your answer…" while the failed note writer's question is open),
// "Answering…", "Finding speakers…", in that order. The step is
// the meeting's primary action (stop while this meeting records; process untranscribed audio;
// review open decisions and actions, or copy the recap when none is open; create notes from
// source material; else start recording). Every step but stopping is disabled while the
// window's action gate is shut, so a running recording can always be stopped.
//
// Also canAsk(): whether a meeting holds anything a question could be asked about (passages,
// transcript text, rough notes, or material text while materials may go to AI).
//
// Pure functions of a meeting, the app model's activity and the window's copied-recap mark;
// any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/detail/AvailableAudio.h"
#include "app/detail/MeetingActivity.h"
#include "core/model/EvidenceClaim.h"
#include "core/model/Meeting.h"
#include "core/notes/MeetingPrimaryAction.h"

namespace nolt {

struct PrimaryControl {
    enum class Tint { red, plum };

    // The indicator's label while the app model works on the meeting; none shows the button.
    std::optional<std::string> progress;
    MeetingPrimaryAction action = MeetingPrimaryAction::startRecording;
    std::string title;
    std::string systemImage;
    std::string help;
    Tint tint = Tint::plum;
    bool enabled = true;

    // `claims`: the statements of the meeting's AI notes; `available`: its playable recordings.
    static PrimaryControl of(const Meeting& meeting, const MeetingActivity& activity,
                             const std::vector<EvidenceClaim>& claims, AvailableAudio available,
                             const std::optional<UUID>& recapCopiedID);

    static MeetingPrimaryAction primaryAction(const Meeting& meeting, const MeetingActivity& activity,
                                              const std::vector<EvidenceClaim>& claims, AvailableAudio available);
    // Decisions and actions neither marked not supported nor confirmed by a passage whose
    // audio is still available.
    static std::int64_t openKeyClaims(const Meeting& meeting, const std::vector<EvidenceClaim>& claims,
                                      AvailableAudio available);
    static bool canAsk(const Meeting& meeting, bool includeMaterialsInAI);

    static std::string helpText(MeetingPrimaryAction action);

    bool operator==(const PrimaryControl&) const = default;
};

}  // namespace nolt
