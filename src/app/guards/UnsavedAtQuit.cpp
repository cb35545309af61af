/*
 * Turns the store's failed saves into the texts a quit needs. entries() pairs each listed meeting
 * with its storage error, and its result feeds both prompt(), for a quit that can ask, and
 * logLine(), for one that cannot. The cause of an error picks the wording of the reason and of the
 * remedy.
 */
#include "app/guards/UnsavedAtQuit.h"

#include <algorithm>

#include "app/store/UnsavedMeetingText.h"
#include "core/model/Meeting.h"

namespace nolt::UnsavedAtQuit {

namespace {

using UnsavedMeetingText::Cause;

std::string quoted(const std::string& title) { return "\u201c" + title + "\u201d"; }

// Only a full disk and a denied write have wording of their own; the other causes fall through to
// the error's own message.
std::string why(const StorageError& error) {
    switch (UnsavedMeetingText::cause(error)) {
        case Cause::full: return "The disk that holds the library is full.";
        case Cause::denied: return "Nolt may not write to the library folder.";
        case Cause::file:
        case Cause::document: break;
    }
    return error.message();
}

// "A", "A and B", "A, B and C".
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t index = 0; index < items.size(); ++index) {
        // The last item gets " and ", the ones between a comma: of three items, index 1 gets ", "
        // because 2 is not 3, and index 2 gets " and ".
        if (index > 0) text += index + 1 == items.size() ? " and " : ", ";
        text += items[index];
    }
    return text;
}

}  // namespace

std::vector<Entry> entries(const MeetingStore& store) {
    std::vector<Entry> found;
    const auto& unsaved = store.unsaved().get();
    // Walks the meetings rather than the unsaved map, because the result follows the library's
    // order.
    for (const Meeting& meeting : store.meetings().get()) {
        const auto failure = unsaved.find(meeting.id);
        if (failure == unsaved.end()) continue;
        found.push_back({.id = meeting.id,
                         .title = meeting.title.empty() ? std::string(Meeting::untitled) : meeting.title,
                         .error = failure->second.error});
    }
    return found;
}

// Two meetings stopped by the same full disk give a title with the count 2, both names in the
// message, the reason once, the advice to free some space, and the plural warning.
Prompt prompt(const std::vector<Entry>& entries) {
    Prompt prompt;
    std::vector<std::string> names;
    std::vector<std::string> reasons;
    bool full = false;
    bool denied = false;
    for (const Entry& entry : entries) {
        names.push_back(quoted(entry.title));
        std::string reason = why(entry.error);
        // Meetings often share one cause, so equal reasons are kept once, in order of first
        // appearance.
        if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end()) reasons.push_back(std::move(reason));
        full = full || UnsavedMeetingText::cause(entry.error) == Cause::full;
        denied = denied || UnsavedMeetingText::cause(entry.error) == Cause::denied;
    }
    prompt.title = entries.size() == 1
                       ? "Changes to " + names.front() + " could not be saved"
                       : "Changes to " + std::to_string(entries.size()) + " meetings could not be saved";
    // A single meeting is already named in the title, so names are listed only for several.
    if (entries.size() > 1) prompt.message = "Not saved: " + listed(names) + ".\n";
    for (const std::string& reason : reasons) prompt.message += reason + " ";
    // What the person can do: only what lets the next try succeed.
    const char* remedy = full && denied ? "Free some space and make the library folder writable"
                         : full         ? "Free some space"
                         : denied       ? "Make the library folder writable"
                                        : nullptr;
    // Without a full disk or a denied write there is no remedy to offer, and the message goes
    // straight from the reasons to the warning.
    if (remedy) prompt.message += std::string(remedy) + ", then quit again: Nolt saves the changes before it quits. ";
    prompt.message += entries.size() == 1 ? "If you quit now, these changes are lost."
                                          : "If you quit now, the changes to these meetings are lost.";
    // The order must match quitAnyway (0) and stay (1), which name positions in this list.
    prompt.buttons = {{"Quit Anyway", PromptButton::Role::destructive}, {"Stay", PromptButton::Role::primary}};
    return prompt;
}

std::string logLine(const Entry& entry) {
    return "nolt: the changes to the meeting \"" + entry.title + "\" (" + entry.id.text() +
           ") were not saved before Nolt quit: " + entry.error.message();
}

}  // namespace nolt::UnsavedAtQuit
