// One transcript passage as its row in the passage list shows it: who spoke and when, the text,
// the tint (plum while it plays, amber while its speaker is uncertain, a plum outline when it is
// the focused passage), the play control (only while its recording's file is there), an earlier
// correction that applies to it with "Use spelling", "Repair words", the problems to report,
// the pin button ("Pin quote candidate" in interviews) and, while a statement is being linked,
// "Confirm supports claim" (only once the passage was played from its current file). Pause
// markers of the recording that fall before the passage are drawn above it.
//
// A plain value that views its hit's text, made when a view reads it (PassageList); of() is
// pure. Any thread.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/detail/AvailableAudio.h"
#include "app/speakers/PassageSpeakerTag.h"
#include "core/base/SharedValue.h"
#include "core/model/Meeting.h"
#include "core/speakers/SpeakerRoster.h"
#include "core/transcript/MeetingTermSuggestion.h"
#include "core/transcript/TranscriptHit.h"

namespace nolt {

struct PassageRow {
    struct Pause {
        std::string id;
        std::string text;
        std::string accessibleName;
        bool operator==(const Pause&) const = default;
    };

    // What every row of one list shares, held by the list its rows are made from: the meeting
    // and its roster are shared, not copied.
    struct Context {
        std::shared_ptr<const Meeting> meeting;
        std::shared_ptr<const SpeakerRoster> roster;
        // The recordings whose files are there.
        std::set<UUID> available;
        // Passages played to their end from their current files.
        std::set<UUID> played;
        std::optional<UUID> playingID;
        std::optional<UUID> highlightedID;
        bool linkingStatement = false;
        bool actionBlocked = false;
    };

    static constexpr std::string_view pinHelp =
        "Copies this exact transcript passage into your notes. Check the wording against audio before quoting it.";
    static constexpr std::string_view spellingEngine = "reviewed meeting term";
    // The Report issue menu's last entry, after the problems.
    static constexpr std::string_view exportClipKey = "export";
    static constexpr std::string_view exportClipTitle = "Export audio clip for report…";
    // A row's play help and pin title, held once and pointed at by every row made.
    static constexpr std::string_view playableHelp = "Play this passage";
    static constexpr std::string_view unplayableHelp = "Recording unavailable";
    static constexpr std::string_view pinnedTitle = "Pinned to my notes";
    static constexpr std::string_view quotePinTitle = "Pin quote candidate";
    static constexpr std::string_view notesPinTitle = "Pin to my notes";

    UUID id;
    std::vector<Pause> pausesBefore;
    // Who said it, in the speaker's colour, with the menu that moves this passage.
    SharedValue<PassageSpeakerTag> tag;
    std::string time;
    // The passage's text in the meeting searched, which must outlive the row (the list the row
    // was made from holds its hits, and the hits their meeting).
    std::string_view text;
    bool available = false;
    bool uncertain = false;
    bool playing = false;
    bool highlighted = false;
    bool pinned = false;
    std::string_view playHelp;
    // Empty without an earlier correction that applies.
    SharedValue<MeetingTermSuggestion> suggestion;
    // "Earlier correction: heard → spelled".
    std::string suggestionText;
    bool useSpellingEnabled = false;
    bool repairEnabled = false;
    std::string_view pinTitle;
    bool showsConfirm = false;
    bool confirmEnabled = false;

    static PassageRow of(const TranscriptHit& hit, const Context& context, bool pinned, bool interview);

    bool operator==(const PassageRow&) const = default;
};

}  // namespace nolt
