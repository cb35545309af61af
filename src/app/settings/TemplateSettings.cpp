/*
 * Maps two stored fields, the default preset and an optional default template id, to the single
 * text value a picker works with. The value is written by newMeetingChoice() and
 * newMeetingOptions() and read back by chooseForNewMeetings(), so the three must agree on the
 * prefixes. When the id names a kept template it wins over the preset. The rest edits the template
 * list and words the texts around it.
 */
#include "app/settings/TemplateSettings.h"

#include "core/text/Graphemes.h"

#include <algorithm>

namespace nolt::TemplateSettings {

namespace {
// The prefix tells the two kinds of value apart and is cut off before the remainder is parsed.
constexpr std::string_view presetPrefix = "preset:";
constexpr std::string_view customPrefix = "custom:";
}  // namespace

std::string newMeetingChoice(const SyncedPreferences& synced) {
    const std::optional<UUID>& id = synced.defaultNoteTemplateID;
    // An id that matches no template falls through to the preset, so the picker is not given a
    // custom value that its options lack.
    if (id && std::ranges::any_of(synced.noteTemplates, [&](const NoteTemplate& kept) { return kept.id == *id; })) {
        return std::string(customPrefix) + id->text();
    }
    return std::string(presetPrefix) + std::string(synced.defaultMeetingTemplate().rawValue());
}

void chooseForNewMeetings(SyncedPreferences& synced, std::string_view value) {
    if (value.starts_with(customPrefix)) {
        if (const std::optional<UUID> id = UUID::parse(value.substr(customPrefix.size()))) {
            synced.defaultNoteTemplateID = *id;
        }
        // Leaves the default preset alone, which keeps it as the fallback should the chosen
        // template be deleted later.
        return;
    }
    if (value.starts_with(presetPrefix)) {
        if (const std::optional<MeetingTemplate> preset =
                MeetingTemplate::fromRawValue(value.substr(presetPrefix.size()))) {
            synced.setDefaultMeetingTemplate(*preset);
            // Without this reset the old id would still win in newMeetingChoice(), and the preset
            // just picked would not show.
            synced.defaultNoteTemplateID.reset();
        }
    }
}

std::vector<Option> newMeetingOptions(const SyncedPreferences& synced) {
    std::vector<Option> options;
    for (MeetingTemplate preset : MeetingTemplate::all()) {
        options.push_back({std::string(preset.title()), std::string(presetPrefix) + std::string(preset.rawValue())});
    }
    for (const NoteTemplate& kept : synced.noteTemplates) {
        options.push_back({kept.title, std::string(customPrefix) + kept.id.text()});
    }
    return options;
}

bool canAdd(std::size_t templateCount) { return templateCount < NoteTemplate::maximumCount; }

void addCopy(SyncedPreferences& synced, MeetingTemplate preset) {
    synced.noteTemplates.push_back(NoteTemplate::copying(preset));
}

void addBlank(SyncedPreferences& synced) {
    // A fresh random id keeps several blank templates apart although their titles and texts are
    // equal.
    synced.noteTemplates.emplace_back(UUID::random(), MeetingTemplate::general, "My template", "## Notes\n",
                                      "Organize the note around my outline. Preserve uncertainty.");
}

void remove(SyncedPreferences& synced, const UUID& id) {
    if (synced.defaultNoteTemplateID == id) synced.defaultNoteTemplateID.reset();
    std::erase_if(synced.noteTemplates, [&](const NoteTemplate& kept) { return kept.id == id; });
}

std::string sectionHeader(const NoteTemplate& noteTemplate) {
    return noteTemplate.title.empty() ? std::string("Untitled template") : noteTemplate.title;
}

std::string guidanceHint(const NoteTemplate& noteTemplate) {
    return "Guidance for the note writer. Leave blank to use the " + std::string(noteTemplate.baseTemplate().title()) +
           " preset's.";
}

Counter guidanceCounter(std::string_view guidance) {
    Counter counter;
    // Counts graphemes, not bytes: an accented letter counts as 1 even where UTF-8 needs two or
    // more bytes for it.
    counter.count = Graphemes::count(guidance);
    counter.over = counter.count > counter.limit;
    return counter;
}

std::string starterCaption(std::size_t templateCount) {
    // Asks the same rule as the adding controls, so the caption and their enabled state change at
    // the same count.
    if (canAdd(templateCount)) return "Add a copy, edit it, then save settings.";
    return "Delete a template first to make room (limit " + std::to_string(NoteTemplate::maximumCount) + ").";
}

}  // namespace nolt::TemplateSettings
