/*
 * Applies each header edit by meeting identifier to what the store holds at that moment, not to a
 * copy the header was built from. Title, suggestion and template edits change the meeting inside
 * modify with immediate saving; tags and folder go through the store's own setTags and
 * moveMeeting.
 */
#include "app/detail/MeetingHeaderEdits.h"

namespace nolt::MeetingHeaderEdits {

namespace {
constexpr MeetingStore::SaveTiming now = MeetingStore::SaveTiming::immediate;
}

// The comparison is with the shown title, not the stored one. If a recorder meeting shows a
// default title and the field is committed unchanged, nothing is written, so the default does not
// become a typed title and the suggestion stays.
void setTitle(MeetingStore& store, const UUID& meetingID, std::string_view text, const DisplayTitle& displayTitle) {
    const Meeting* stored = store.meeting(meetingID);
    if (!stored || displayTitle(*stored) == text) return;
    store.modify(
        meetingID,
        [&](Meeting& meeting) {
            meeting.title = std::string(text);
            meeting.titleSuggestion.reset();
        },
        now);
}

// Has no equality check, so the suggestion is cleared even when it matches the current title.
void useSuggestion(MeetingStore& store, const UUID& meetingID, std::string_view suggestion) {
    store.modify(
        meetingID,
        [&](Meeting& meeting) {
            meeting.title = std::string(suggestion);
            meeting.titleSuggestion.reset();
        },
        now);
}

// The title stays. With the suggestion gone, MeetingHeader::of can offer "Suggest a subject" again
// if its other conditions hold.
void dismissSuggestion(MeetingStore& store, const UUID& meetingID) {
    store.modify(
        meetingID, [](Meeting& meeting) { meeting.titleSuggestion.reset(); }, now);
}

void selectTemplate(MeetingStore& store, const UUID& meetingID, MeetingTemplate preset) {
    store.modify(
        meetingID, [&](Meeting& meeting) { meeting.useTemplate(preset); }, now);
}

void selectTemplate(MeetingStore& store, const UUID& meetingID, const NoteTemplate& noteTemplate) {
    store.modify(
        meetingID, [&](Meeting& meeting) { meeting.useTemplate(noteTemplate); }, now);
}

// setTags takes the whole list, so the draft is first merged with the stored tags; no result from
// commit means no write.
void commitTags(MeetingStore& store, const UUID& meetingID, std::string_view draft) {
    const Meeting* stored = store.meeting(meetingID);
    if (!stored) return;
    const std::optional<std::vector<std::string>> tags = MeetingTagsEditor::commit(stored->tags(), draft);
    if (tags) store.setTags(*tags, meetingID);
}

void removeTag(MeetingStore& store, const UUID& meetingID, const std::string& tag) {
    const Meeting* stored = store.meeting(meetingID);
    if (stored) store.setTags(MeetingTagsEditor::removing(stored->tags(), tag), meetingID);
}

// False means nothing was moved, and the caller has to handle the new folder itself.
bool fileAs(MeetingStore& store, const UUID& meetingID, const FolderMenuItem& item) {
    switch (item.kind) {
        case FolderMenuItem::Kind::unfiled: store.moveMeeting(meetingID, std::nullopt); return true;
        case FolderMenuItem::Kind::folder: store.moveMeeting(meetingID, item.folderID); return true;
        case FolderMenuItem::Kind::newFolder: break;
    }
    return false;
}

}  // namespace nolt::MeetingHeaderEdits
