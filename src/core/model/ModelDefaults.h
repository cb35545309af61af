// Default values of the core data model: what a record made without the member, or a call made
// without the argument, gets. How a stored document with a missing key is read is each
// record's own rule, not this. Enumeration defaults are given as the case's stored text.
// Defaults that are not listed are empty values. Compile-time constants; any thread.
//
// Not a constant: TranscriptionLanguage.displayName uses the current locale.
#pragma once

#include <string_view>

namespace nolt::ModelDefaults {

namespace ConsentRecord {
inline constexpr std::string_view status = "notRecorded";
}

namespace ConsentMarker {
// The `label` argument of the constructor.
inline constexpr std::string_view label = "Consent requested here";
}  // namespace ConsentMarker

namespace Meeting {
inline constexpr int schemaVersion = 2;
inline constexpr std::string_view title = "Untitled meeting";
// The member `template` (a C++ keyword): the first built-in preset.
inline constexpr std::string_view presetTemplate = "general";
inline constexpr std::string_view state = "draft";
inline constexpr std::string_view captureMode = "macCall";
// The `label` argument of Meeting.addConsentMarker, the marker's own default.
inline constexpr std::string_view addConsentMarkerLabel = ConsentMarker::label;
}  // namespace Meeting

namespace StoryChapter {
// The `title` argument of `created`.
inline constexpr std::string_view title = "New chapter";
}  // namespace StoryChapter

namespace SyncedPreferences {
// Keep audio forever: this mode and no day count.
inline constexpr std::string_view audioRetentionMode = "keepForever";
inline constexpr std::string_view defaultMeetingTemplate = "general";
}  // namespace SyncedPreferences

namespace NoteTemplate {
// The `baseTemplate` argument of the constructor.
inline constexpr std::string_view baseTemplate = "general";
}  // namespace NoteTemplate

namespace NoteWritingPlan {
// The `maximumOutline` argument of promptSection: the outline is clamped to this many characters.
inline constexpr int promptSectionMaximumOutline = 10000;
}  // namespace NoteWritingPlan

namespace MeetingCalendarLink {
// The `includingSelf` argument of attendeeNames.
inline constexpr bool attendeeNamesIncludingSelf = true;
// The `limit` argument of transcriptionVocabulary.
inline constexpr int transcriptionVocabularyLimit = 100;
}  // namespace MeetingCalendarLink

}  // namespace nolt::ModelDefaults
