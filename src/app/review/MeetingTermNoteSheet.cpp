/*
 * Keeps one form for the pinned meeting and records it as a term note on save. Each change
 * publishes a whole new form, so observers never see one half changed. Saving and cancelling both
 * close by resetting the flag, whose observer then replaces the form with an empty one.
 */
#include "app/review/MeetingTermNoteSheet.h"

#include <algorithm>
#include <utility>

#include "core/transcript/MeetingTermContext.h"

namespace nolt {

MeetingTermNoteSheet::MeetingTermNoteSheet(Services services) : form(Form{}), services_(std::move(services)) {
    subscriptions_ += services_.showTermNote.observe([this](bool shown) { opened(shown); });
    opened(services_.showTermNote.get());
}

// A meeting being recorded starts at the wall-clock time since its start (pauses included), so a
// clarification heard now applies to what is said after it.
void MeetingTermNoteSheet::opened(bool shown) {
    // Closing comes through here too and leaves a form without a meeting, which save refuses.
    Form fresh;
    if (shown) fresh.meetingID = services_.store.selectedID().get();
    const Meeting* meeting = fresh.meetingID ? services_.store.meeting(*fresh.meetingID) : nullptr;
    if (meeting && meeting->state == Meeting::State::recording && meeting->startedAt) {
        const double elapsed =
            services_.clock.now().secondsSinceReferenceDate() - meeting->startedAt->secondsSinceReferenceDate();
        // The wall clock can be set back during a recording, hence the floor. A start at 1000 and
        // a clock at 1090 give 90; a clock at 995 gives 0.
        fresh.meetingSeconds = std::max(0.0, elapsed);
    }
    form.set(std::move(fresh));
}

Subscriptions MeetingTermNoteSheet::observe(const std::function<void()>& onChange) const {
    Subscriptions subscriptions;
    subscriptions += form.observe([onChange](const Form&) { onChange(); });
    subscriptions += services_.showTermNote.observe([onChange](bool) { onChange(); });
    return subscriptions;
}

// As with the other setters, an error from an earlier save stays in the form while the person
// types, until the sheet is closed or opened again.
void MeetingTermNoteSheet::setHeardAs(std::string text) {
    Form changed = form.get();
    changed.heardAs = std::move(text);
    form.set(std::move(changed));
}

void MeetingTermNoteSheet::setCanonical(std::string text) {
    Form changed = form.get();
    changed.canonical = std::move(text);
    form.set(std::move(changed));
}

void MeetingTermNoteSheet::setMeetingSeconds(double seconds) {
    Form changed = form.get();
    changed.meetingSeconds = seconds;
    form.set(std::move(changed));
}

bool MeetingTermNoteSheet::save() {
    const Form current = form.get();
    const Meeting* stored = current.meetingID ? services_.store.meeting(*current.meetingID) : nullptr;
    bool accepted = false;
    if (stored) {
        // recordNote works on the meeting it is given, so a throwaway copy takes the trial and a
        // refused note never reaches the store.
        Meeting trial = *stored;
        accepted = MeetingTermContext::recordNote(current.heardAs, current.canonical, current.meetingSeconds, trial,
                                                  services_.clock.now());
    }
    if (!accepted) {
        Form refusedForm = current;
        refusedForm.error = std::string(refused);
        form.set(std::move(refusedForm));
        return false;
    }
    // An accepted note implies a meeting id, so the dereference holds. The note is recorded again
    // on the store's meeting rather than the trial being written back over it.
    services_.store.modify(
        *current.meetingID,
        [&](Meeting& meeting) {
            MeetingTermContext::recordNote(current.heardAs, current.canonical, current.meetingSeconds, meeting,
                                           services_.clock.now());
        },
        MeetingStore::SaveTiming::immediate);
    cancel();
    return true;
}

void MeetingTermNoteSheet::cancel() { services_.showTermNote.set(false); }

}  // namespace nolt
