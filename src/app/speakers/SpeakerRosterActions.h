// The meeting view's quick speaker edits (name, merge, separate voices, move a passage to a
// speaker or a new one, clear a passage's choice) and the person's own name. Each edit changes
// the stored meeting as it is now and saves it at once; a meeting that left the store is
// skipped. There is no undo here: the speaker review window has its own guarded path.
//
// Threads: main thread only.
#pragma once

#include <optional>
#include <string_view>

#include "app/store/MeetingStore.h"
#include "core/base/Clock.h"
#include "core/speakers/SpeakerRoster.h"
#include "core/speakers/SpeakerRosterEdit.h"

namespace nolt {

class SpeakerRosterActions {
public:
    using Speaker = SpeakerRoster::Speaker;

    SpeakerRosterActions(MeetingStore& store, const Clock& clock) : store_(store), clock_(clock) {}

    void rename(const Speaker& speaker, std::optional<std::string_view> name, const UUID& meetingID);
    void merge(const Speaker& speaker, const Speaker& target, const UUID& meetingID);
    void separateVoices(const Speaker& speaker, const UUID& meetingID);
    void assign(const UUID& passageID, const Speaker& speaker, const UUID& meetingID);
    void assignToNewSpeaker(const UUID& passageID, std::string_view name, const UUID& meetingID);
    void clearAssignment(const UUID& passageID, const UUID& meetingID);
    // The passage to the first speaker of the roster whose name is `name` trimmed, in any letter
    // case; to a new speaker of that name when none is; nothing for a blank name.
    void assignToName(const UUID& passageID, std::string_view name, const SpeakerRoster& roster, const UUID& meetingID);
    // The first speaker of the roster shown under the cleaned name in any letter case, or null.
    static const Speaker* named(const SpeakerRoster& roster, std::string_view cleanedName);
    // The library-wide name of the person, which names the microphone track of their calls.
    void setYourName(std::optional<std::string_view> name);
    // What the name editor saves: the person's own speaker without a record of this meeting
    // renames the person everywhere; any other speaker is renamed here. `name` is trimmed; an
    // empty one removes the name.
    void saveName(const Speaker& speaker, std::string_view name, const UUID& meetingID);

private:
    using Edit = std::function<void(SpeakerRosterEdit::People&, SpeakerRosterEdit::Assignments&)>;
    void edit(const UUID& meetingID, const Edit& change);

    MeetingStore& store_;
    const Clock& clock_;
};

}  // namespace nolt
