// The templates tab's rules: the new-meeting choice read and written as one value, its options,
// adding from a preset or blank, deleting the chosen template, the section texts, the guidance
// counter at and past its limit, and the starter browser's caption and copies.
#include <gtest/gtest.h>

#include "app/settings/TemplateSettings.h"
#include "core/model/StarterNoteTemplate.h"

namespace nolt {
namespace {

// The random id keeps two templates made with the same title apart, which matters because a choice
// is matched by id and not by title.
NoteTemplate made(std::string title, MeetingTemplate base = MeetingTemplate::general) {
    return NoteTemplate(UUID::random(), base, std::move(title), "## Notes\n", "");
}

// The two fields are the default preset and an optional template id. Read as one value, the id
// wins when it names a template in the list, and otherwise the preset shows.
TEST(TemplateSettings, theNewMeetingChoiceReadsAndWritesTheTwoStoredFields) {
    SyncedPreferences synced;
    const NoteTemplate weekly = made("Weekly");
    synced.noteTemplates = {weekly};
    EXPECT_EQ(TemplateSettings::newMeetingChoice(synced), "preset:general");

    TemplateSettings::chooseForNewMeetings(synced, "preset:oneOnOne");
    EXPECT_EQ(synced.defaultMeetingTemplate(), MeetingTemplate::oneOnOne);
    TemplateSettings::chooseForNewMeetings(synced, "custom:" + weekly.id.text());
    EXPECT_EQ(synced.defaultNoteTemplateID, weekly.id);
    // Choosing a template sets the id and leaves the preset alone, so 1:1 remains as the preset to
    // fall back on if the template goes away.
    EXPECT_EQ(synced.defaultMeetingTemplate(), MeetingTemplate::oneOnOne);
    EXPECT_EQ(TemplateSettings::newMeetingChoice(synced), "custom:" + weekly.id.text());

    // Values that name nothing change nothing.
    for (std::string_view value : {"custom:not-an-id", "preset:standup", "weekly", ""}) {
        // The four values fail in different ways: a malformed id after a known prefix, an unknown
        // preset name, no prefix at all, and an empty text. In each case the earlier choice must
        // survive and not be cleared.
        TemplateSettings::chooseForNewMeetings(synced, value);
        EXPECT_EQ(synced.defaultNoteTemplateID, weekly.id) << value;
    }
    TemplateSettings::chooseForNewMeetings(synced, "preset:lecture");
    // Choosing a preset has to clear the id as well. The id takes precedence on reading, so a
    // leftover one would still show Weekly instead of Lecture.
    EXPECT_EQ(synced.defaultNoteTemplateID, std::nullopt);
    EXPECT_EQ(TemplateSettings::newMeetingChoice(synced), "preset:lecture");

    // An id that names no template of the draft shows the default preset and stays stored.
    synced.defaultNoteTemplateID = UUID::random();
    EXPECT_EQ(TemplateSettings::newMeetingChoice(synced), "preset:lecture");
}

TEST(TemplateSettings, optionsArePresetsThenTemplatesAsTyped) {
    SyncedPreferences synced;
    synced.noteTemplates = {made("  Spaced  "), made("")};
    const std::vector<TemplateSettings::Option> options = TemplateSettings::newMeetingOptions(synced);
    // Six presets come first and the two templates follow, so index 5 is the last preset and index
    // 6 the first template.
    ASSERT_EQ(options.size(), 8u);
    EXPECT_EQ(options[0], (TemplateSettings::Option{"General", "preset:general"}));
    EXPECT_EQ(options[1], (TemplateSettings::Option{"1:1", "preset:oneOnOne"}));
    EXPECT_EQ(options[5], (TemplateSettings::Option{"Lecture", "preset:lecture"}));
    EXPECT_EQ(options[6].label, "  Spaced  ");
    // An option keeps an empty title as it is, spaces included in the case above, while the
    // section header puts "Untitled template" in place of an empty one.
    EXPECT_EQ(options[7].label, "");
    EXPECT_EQ(TemplateSettings::sectionHeader(synced.noteTemplates[0]), "  Spaced  ");
    EXPECT_EQ(TemplateSettings::sectionHeader(synced.noteTemplates[1]), "Untitled template");
}

TEST(TemplateSettings, addingAndDeleting) {
    SyncedPreferences synced;
    TemplateSettings::addCopy(synced, MeetingTemplate::oneOnOne);
    TemplateSettings::addBlank(synced);
    ASSERT_EQ(synced.noteTemplates.size(), 2u);
    EXPECT_EQ(synced.noteTemplates[0].title, "1:1 copy");
    EXPECT_EQ(synced.noteTemplates[0].baseTemplate(), MeetingTemplate::oneOnOne);
    // This reference points into the list, so it is read only before the removal below changes
    // that list.
    const NoteTemplate& blank = synced.noteTemplates[1];
    EXPECT_EQ(blank.title, "My template");
    EXPECT_EQ(blank.outline, "## Notes\n");
    EXPECT_EQ(blank.writingInstructions, "Organize the note around my outline. Preserve uncertainty.");
    EXPECT_EQ(TemplateSettings::guidanceHint(blank),
              "Guidance for the note writer. Leave blank to use the General preset's.");
    EXPECT_EQ(TemplateSettings::guidanceHint(synced.noteTemplates[0]),
              "Guidance for the note writer. Leave blank to use the 1:1 preset's.");

    // The id is copied because the element that holds it is the one removed. A reference would be
    // used after its template is gone.
    const UUID chosen = synced.noteTemplates[0].id;
    TemplateSettings::chooseForNewMeetings(synced, "custom:" + chosen.text());
    TemplateSettings::remove(synced, chosen);
    EXPECT_EQ(synced.noteTemplates.size(), 1u);
    EXPECT_EQ(synced.defaultNoteTemplateID, std::nullopt);
    // The choice falls back to General although the deleted template was based on 1:1: a
    // template's base does not become the default preset.
    EXPECT_EQ(TemplateSettings::newMeetingChoice(synced), "preset:general");

    // The argument is the number of templates already held, so 19 leaves room for a twentieth and
    // 20 leaves none.
    EXPECT_TRUE(TemplateSettings::canAdd(19));
    EXPECT_FALSE(TemplateSettings::canAdd(20));
}

TEST(TemplateSettings, theGuidanceCounterWarnsOnlyPastTheLimit) {
    struct Row {
        std::string guidance;
        std::size_t count;
        bool over;
    };
    const std::vector<Row> rows{
        {"", 0, false},
        {std::string(2000, 'a'), 2000, false},
        {std::string(2001, 'a'), 2001, true},
        // As typed: a trailing line break counts here although the save trims it.
        {std::string(2000, 'a') + "\n", 2001, true},
        // User-perceived characters: an accented letter made of two scalars is one.
        {"e\xCC\x81", 1, false},
    };
    for (const Row& row : rows) {
        const TemplateSettings::Counter counter = TemplateSettings::guidanceCounter(row.guidance);
        // The last row is three bytes and two scalars but counts as 1, so neither the byte length
        // nor the scalar count can stand in for this number.
        EXPECT_EQ(counter.count, row.count);
        EXPECT_EQ(counter.limit, 2000u);
        EXPECT_EQ(counter.over, row.over);
    }
}

TEST(TemplateSettings, theStarterBrowserCaptionAndCopies) {
    EXPECT_EQ(TemplateSettings::starterCaption(19), "Add a copy, edit it, then save settings.");
    // The caption changes at the same count at which canAdd turns false, so the two limits have to
    // move together.
    EXPECT_EQ(TemplateSettings::starterCaption(20), "Delete a template first to make room (limit 20).");
    // This stops the test on an empty list, because calling front() on one is undefined.
    ASSERT_FALSE(StarterNoteTemplate::all().empty());
    const StarterNoteTemplate& first = StarterNoteTemplate::all().front();
    const NoteTemplate one = first.makeTemplate();
    const NoteTemplate two = first.makeTemplate();
    EXPECT_EQ(one.title, first.title);
    EXPECT_EQ(one.outline, first.outline);
    // Every copy needs an id of its own, or adding the same starter twice would give two templates
    // that a stored choice could not tell apart.
    EXPECT_NE(one.id, two.id);
}

}  // namespace
}  // namespace nolt
