// The edits the meeting header makes: the title as typed (which also drops a pending
// suggestion), taking or dismissing the suggested title, and choosing a built-in preset or one
// of the person's note templates for the next note. Each applies to the store's current copy
// of the meeting and saves at once; a meeting no longer in the store is left alone.
//
// Main thread (the store's).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/store/MeetingStore.h"
#include "core/model/MeetingTemplate.h"
#include "core/model/NoteTemplate.h"

namespace nolt::MeetingHeaderEdits {

// The title a meeting shows (the stored one, or a recorder meeting's default title).
using DisplayTitle = std::function<std::string(const Meeting&)>;

// Stores `text` exactly as typed, unless it equals the title shown for the stored copy.
void setTitle(MeetingStore& store, const UUID& meetingID, std::string_view text, const DisplayTitle& displayTitle);
// Takes `suggestion` (as the header showed it) as the title.
void useSuggestion(MeetingStore& store, const UUID& meetingID, std::string_view suggestion);
void dismissSuggestion(MeetingStore& store, const UUID& meetingID);
void selectTemplate(MeetingStore& store, const UUID& meetingID, MeetingTemplate preset);
void selectTemplate(MeetingStore& store, const UUID& meetingID, const NoteTemplate& noteTemplate);

}  // namespace nolt::MeetingHeaderEdits
