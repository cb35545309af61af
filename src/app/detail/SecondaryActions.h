// The row of further actions beside a meeting's title: "Update notes" (AI notes exist, there is
// source material and nothing waits to be transcribed), the "Add" menu (record more, import
// audio, story chapters, attach a file), "Brief" (when earlier meetings with these people
// exist) and "Ask" (when there is anything to ask about). While the window's action gate is
// shut, everything but "Brief" is disabled. `compact` shows the buttons by their symbols
// alone; the Add menu keeps its text.
//
// A plain value; of() is pure. Any thread.
#pragma once

#include <string_view>
#include <vector>

#include "app/detail/ActionItem.h"
#include "app/detail/MeetingActivity.h"
#include "core/model/Meeting.h"
#include "core/notes/MeetingPrimaryAction.h"

namespace nolt {

struct SecondaryActions {
    // The keys of the row's controls and of the Add menu's entries.
    static constexpr std::string_view updateNotes = "updateNotes";
    static constexpr std::string_view add = "add";
    static constexpr std::string_view brief = "brief";
    static constexpr std::string_view ask = "ask";
    static constexpr std::string_view recordMore = "recordMore";
    static constexpr std::string_view importAudio = "importAudio";
    static constexpr std::string_view storyChapters = "storyChapters";
    static constexpr std::string_view attachFile = "attachFile";

    // In order; the entry keyed `add` is the Add menu, whose entries are `addItems`.
    std::vector<ActionItem> controls;
    std::vector<ActionItem> addItems;

    // `nextAction`: the meeting's primary action; `hasBriefHistory`, `canAsk`: as the app model
    // and the primary control's rule answer them.
    static SecondaryActions of(const Meeting& meeting, const MeetingActivity& activity, bool compact,
                               MeetingPrimaryAction nextAction, bool hasBriefHistory, bool canAsk);

    bool operator==(const SecondaryActions&) const = default;
};

}  // namespace nolt
