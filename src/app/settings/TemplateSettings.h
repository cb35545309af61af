// The rules of the Settings window's templates tab, over the synced preferences of the window's
// draft: the choice new meetings start with (one value, "preset:<raw value>" or "custom:<id>"),
// its options, the three ways to add a template (a copy of a preset, a blank one, a starter),
// deleting one, the texts of a template's section, the guidance counter against its limit, and
// the starter browser's caption and add rule. The adding controls are disabled at the limit;
// the add functions themselves do not check it. Pure; any thread.
#pragma once

#include "core/base/UUID.h"
#include "core/model/MeetingTemplate.h"
#include "core/model/NoteTemplate.h"
#include "core/model/SyncedPreferences.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::TemplateSettings {

inline constexpr std::string_view heading = "Your note templates";
inline constexpr std::string_view introCaption =
    "Choose one in a meeting to shape its draft outline and generated note. Each meeting keeps a copy, so editing "
    "or deleting a template here does not change older meetings.";
inline constexpr std::string_view browseTitle = "Browse starter templates…";
inline constexpr std::string_view presetMenuTitle = "Create from preset";
inline constexpr std::string_view blankTitle = "Blank template";
inline constexpr std::string_view pickerTitle = "Use for new meetings";
inline constexpr std::string_view deleteTitle = "Delete template";
inline constexpr std::string_view nameTitle = "Name";
inline constexpr std::string_view outlineCaption =
    "Outline: starts your draft and sets the sections of the generated note";
inline constexpr std::string_view closingCaption =
    "Template guidance changes note structure. It does not change recording permissions, AI provider, privacy "
    "settings, or evidence checks. Save settings before selecting a new template in a meeting.";

struct Option {
    std::string label;
    std::string value;
    bool operator==(const Option&) const = default;
};

// The value the picker shows: the default note template when it names one of `synced`'s
// templates, else the default preset.
std::string newMeetingChoice(const SyncedPreferences& synced);
// Applies a picked value; a value that names no preset, or an id that does not parse, changes
// nothing.
void chooseForNewMeetings(SyncedPreferences& synced, std::string_view value);
// One option a preset in preset order, then one a template in list order (its title as typed).
std::vector<Option> newMeetingOptions(const SyncedPreferences& synced);

// The adding controls are enabled below NoteTemplate::maximumCount templates.
bool canAdd(std::size_t templateCount);
void addCopy(SyncedPreferences& synced, MeetingTemplate preset);
// "My template" on `general`, outline "## Notes\n", and a short guidance.
void addBlank(SyncedPreferences& synced);
// Clears the default first when it is the deleted one; no confirmation.
void remove(SyncedPreferences& synced, const UUID& id);

// The title as typed, or "Untitled template" when it is empty.
std::string sectionHeader(const NoteTemplate& noteTemplate);
// "Guidance for the note writer. Leave blank to use the <preset title> preset's."
std::string guidanceHint(const NoteTemplate& noteTemplate);

struct Counter {
    // User-perceived characters of the guidance as typed, and the limit.
    std::size_t count = 0;
    std::size_t limit = NoteTemplate::maximumGuidanceLength;
    // Past the limit (equal is no warning).
    bool over = false;
};
Counter guidanceCounter(std::string_view guidance);

// The starter browser's action bar caption for the draft's template count.
std::string starterCaption(std::size_t templateCount);

}  // namespace nolt::TemplateSettings
