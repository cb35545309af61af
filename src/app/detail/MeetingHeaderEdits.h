// The edits the meeting header makes: the title as typed (which also drops a pending
// suggestion), taking or dismissing the suggested title, choosing a built-in preset or one of
// the person's note templates for the next note, adding typed tags and removing one, and
// filing the meeting from the folder menu. Each applies to the store's current copy of the
// meeting and saves at once; a meeting no longer in the store is left alone.
//
// Main thread (the store's).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/library/FolderMenus.h"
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
// Appends the tags typed in `draft` (comma-separated); a blank draft writes nothing.
void commitTags(MeetingStore& store, const UUID& meetingID, std::string_view draft);
void removeTag(MeetingStore& store, const UUID& meetingID, const std::string& tag);
// Files the meeting as a folder menu item says: unfiled or into its folder. "New folder…"
// belongs to the caller; false for it.
bool fileAs(MeetingStore& store, const UUID& meetingID, const FolderMenuItem& item);

}  // namespace nolt::MeetingHeaderEdits
