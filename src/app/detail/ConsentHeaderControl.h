// The meeting header's recording-consent menu: a button with the meeting's consent status (its
// title and symbol, orange when a participant objected) whose help says when the status last
// changed, the private note and when the other side's audio was removed; and its entries:
// copy the disclosure, the four statuses (the current one checked), add or edit the note, mark
// the consent moment (only while this meeting records), replay each marked moment (not while
// recording, nor when no saved recording holds it), and remove the other participants' audio
// (not while the meeting is recording, starting, stopping or processed, nor when nothing of
// the other side is left), and the explainer "About recording consent".
//
// A plain value; of() is pure. Any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/detail/ActionItem.h"
#include "app/detail/MeetingActivity.h"
#include "core/model/Meeting.h"
#include "core/text/DateFormatter.h"

namespace nolt {

struct ConsentHeaderControl {
    static constexpr std::string_view copyDisclosure = "copyDisclosure";
    static constexpr std::string_view statusPrefix = "status:";
    static constexpr std::string_view editNote = "editNote";
    static constexpr std::string_view markMoment = "markMoment";
    static constexpr std::string_view replayPrefix = "replay:";
    static constexpr std::string_view removeOthers = "removeOthers";
    static constexpr std::string_view aboutConsent = "aboutConsent";

    static constexpr std::string_view copiedTitle = "Copied";
    static constexpr std::string_view noteTitle = "Consent note";
    static constexpr std::string_view notePlaceholder = "e.g. Asked at the start; everyone agreed";
    static constexpr std::string_view noteMessage = "A private note for your own records.";
    static constexpr std::string_view removalTitle = "Remove the other participants' audio?";
    static constexpr std::string_view removalConfirm = "Delete their audio";
    static constexpr std::string_view removalMessage =
        "Nolt deletes the call (system) audio from this computer and removes what was transcribed from it. Your "
        "microphone track, your notes and attachments stay. Statements confirmed against their audio become "
        "unverified. This can't be undone.";

    std::string title;
    std::string systemImage;
    bool objected = false;
    std::string help;
    // The menu's entries; section heads are disabled entries without a key.
    std::vector<ActionItem> items;
    // What the note editor starts with.
    std::string noteDraft;

    // `dateTimes`: abbreviated date and short time; `timesOfDay`: short time alone.
    static ConsentHeaderControl of(const Meeting& meeting, const MeetingActivity& activity,
                                   const DateFormatter& dateTimes, const DateFormatter& timesOfDay);

    // The entries while the disclosure was just copied: the same, the copy entry titled "Copied".
    std::vector<ActionItem> copiedItems() const;

    bool operator==(const ConsentHeaderControl&) const = default;
};

}  // namespace nolt
