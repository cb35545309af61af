// The term note sheet of the main window, open while the window's showTermNote is set: for the
// meeting selected when it opened, a person states a phrase recognition may hear, its correct
// spelling and the meeting second after which later passages are offered that spelling. Saving
// checks the note on a copy of the meeting first and, once it is accepted, records it into the
// meeting as the store holds it then and saves at once; a refusal keeps the sheet open with
// what was typed and one message under the fields. The sheet only adds notes; the notes
// workspace lists and removes them.
//
// Threads: the main thread. Everything in Services must outlive the sheet.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/store/MeetingStore.h"
#include "core/base/Clock.h"

namespace nolt {

class MeetingTermNoteSheet {
public:
    struct Services {
        MeetingStore& store;
        const Clock& clock;
        // Set while the sheet is open; the sheet resets it when it closes.
        Published<bool>& showTermNote;
    };

    // What the person types, fresh at every opening.
    struct Form {
        std::optional<UUID> meetingID;
        std::string heardAs;
        std::string canonical;
        double meetingSeconds = 0;
        std::optional<std::string> error;
        bool operator==(const Form&) const = default;
    };

    static constexpr std::string_view title = "Add a meeting term note";
    static constexpr std::string_view explanation =
        "Record the phrase recognition may hear and the spelling clarified in this meeting. Later matches will be "
        "suggestions for review.";
    static constexpr std::string_view heardAsPlaceholder = "Heard as (for example, Jo Anna)";
    static constexpr std::string_view canonicalPlaceholder = "Correct spelling (for example, Joanna)";
    static constexpr std::string_view secondsLabel = "Effective after second";
    static constexpr std::string_view secondsName = "Seconds";
    static constexpr std::string_view timeHint =
        "For a live meeting, this starts at the time you opened this note. For imported audio, set the time the "
        "clarification occurred.";
    static constexpr std::string_view refused =
        "Enter two different, short name or acronym phrases and a valid meeting time.";

    explicit MeetingTermNoteSheet(Services services);
    MeetingTermNoteSheet(const MeetingTermNoteSheet&) = delete;
    MeetingTermNoteSheet& operator=(const MeetingTermNoteSheet&) = delete;

    Published<Form> form;

    bool open() const { return services_.showTermNote.get(); }
    // Calls `onChange` whenever the sheet opens or closes or its form changes.
    Subscriptions observe(const std::function<void()>& onChange) const;
    void setHeardAs(std::string text);
    void setCanonical(std::string text);
    // A value that is no number is NaN, which saving refuses.
    void setMeetingSeconds(double seconds);

    // "Save term note": stores the note and closes; false (the message shown) when refused.
    bool save();
    // "Cancel": closes without storing anything.
    void cancel();

private:
    void opened(bool shown);

    Services services_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
