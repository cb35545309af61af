// The status card of a meeting's detail pane in one title, one or two sentences and a symbol:
// where the meeting stands and what to do next. The first rule that holds decides all three:
// a recording of this meeting (paused first), the failed note writer's open question, its
// processing, its speaker analysis, a stored failure, a no-speech result, audio waiting to be
// processed, notes to review, material to shape, an audio check not yet passed on this
// computer, and otherwise ready. The recording,
// processing and failure cases come from the app model and the meeting's own fields, so a
// meeting stored as recording that nothing works on falls through to the later rules.
//
// A plain value made fresh for every evaluation; of() is pure. Any thread.
#pragma once

#include <string>
#include <string_view>

#include "app/detail/MeetingActivity.h"
#include "core/model/Meeting.h"

namespace nolt {

struct WorkflowStatus {
    // The platform's three-stars symbol, named as the symbol font names it.
    static constexpr std::string_view threeStars = "sparkles";

    std::string title;
    std::string detail;
    std::string systemImage;

    // `saved` is false while the meeting's last write failed: then no sentence says that its
    // work is saved (SavedWorkClaim), and the card says so again once a write succeeds.
    static WorkflowStatus of(const Meeting& meeting, const MeetingActivity& activity, bool saved = true);

    bool operator==(const WorkflowStatus&) const = default;
};

}  // namespace nolt
