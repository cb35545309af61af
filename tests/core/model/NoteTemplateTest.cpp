/*
 * Checks the limits, fallbacks and stored JSON of note templates, and the texts of the preset
 * meeting templates they build on. Most validation cases take a template that is known to pass,
 * change one field and hand it to the check that runs before saving, which returns trimmed copies
 * or nothing. The decoding tests go the other way: they read stored text, look at the fields and
 * compare what is written back. Identifiers matter throughout, because a template from the helper
 * gets a fresh random one while a copy shares its source's.
 */
#include "core/model/MeetingTemplate.h"
#include "core/model/NoteTemplate.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nolt {
namespace {

using namespace test;

std::string repeated(std::string_view piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

// The result passes validation as it stands, so a test that changes one field knows which field
// decides the outcome. Two calls differ in their identifier; copy one result where the identifier
// must be shared.
NoteTemplate valid(std::string title = "Standup") {
    return NoteTemplate(UUID::random(), MeetingTemplate::general, std::move(title), "## Notes\n", "Be brief.");
}

TEST(MeetingTemplateTest, PresetsInOrderWithTheirTexts) {
    const std::vector<std::pair<std::string_view, std::string_view>> presets = {
        {"general", "General"},          {"oneOnOne", "1:1"},        {"customerInterview", "Customer interview"},
        {"projectSync", "Project sync"}, {"interview", "Interview"}, {"lecture", "Lecture"}};
    // Sizes in bytes, in the order of the presets above. Editing an outline text means updating
    // its number here.
    const std::vector<std::size_t> outlineLengths = {45, 56, 101, 75, 100, 97};
    // The loop indexes both lists by position, so a differing count has to end the test before it
    // starts.
    ASSERT_EQ(MeetingTemplate::all().size(), presets.size());
    for (std::size_t index = 0; index < presets.size(); ++index) {
        const MeetingTemplate preset = MeetingTemplate::all()[index];
        EXPECT_EQ(preset.rawValue(), presets[index].first);
        EXPECT_EQ(preset.title(), presets[index].second);
        EXPECT_EQ(preset.outline().size(), outlineLengths[index]) << preset.rawValue();
        EXPECT_EQ(preset.outline().back(), '\n');
        EXPECT_EQ(MeetingTemplate::fromRawValue(presets[index].first), preset);
    }
    // The lookup takes the raw value with its exact case. "General" is the title of the preset
    // whose raw value is "general", so it finds nothing.
    EXPECT_FALSE(MeetingTemplate::fromRawValue("General"));
    EXPECT_EQ(MeetingTemplate(MeetingTemplate::general).writingInstructions(),
              "Use sections for Summary, Decisions, Action items, and Open questions. Omit empty sections.");
}

TEST(NoteTemplateTest, ValidationLimits) {
    struct Case {
        const char* name;
        std::vector<NoteTemplate> templates;
        bool saves;
    };
    NoteTemplate outlineOnly = valid();
    outlineOnly.writingInstructions = " ";
    NoteTemplate guidanceOnly = valid();
    guidanceOnly.outline = "\n";
    // One of outline and instructions may be blank, but not both. Whitespace counts as blank, so
    // this template fails although neither text is empty.
    NoteTemplate neither = valid();
    neither.outline = " \n";
    neither.writingInstructions = "\t";
    NoteTemplate longOutline = valid();
    longOutline.outline = repeated("a", 10'000);
    NoteTemplate tooLongOutline = valid();
    tooLongOutline.outline = repeated("a", 10'001);
    NoteTemplate longGuidance = valid();
    longGuidance.writingInstructions = repeated("a", 2'000);
    NoteTemplate tooLongGuidance = valid();
    tooLongGuidance.writingInstructions = repeated("a", 2'001);
    const NoteTemplate twin = valid();
    // The fill constructor copies a single template, so these twenty share one identifier and are
    // refused although the count is allowed. The loop below calls the helper twenty times to get
    // distinct identifiers.
    const std::vector<NoteTemplate> twenty(20, valid());
    std::vector<NoteTemplate> distinctTwenty;
    for (int i = 0; i < 20; ++i) {
        distinctTwenty.push_back(valid());
    }
    std::vector<NoteTemplate> twentyOne = distinctTwenty;
    twentyOne.push_back(valid());
    // The limits are tested in pairs, the last accepted size and the one after it, so an
    // off-by-one change shows up. Title length is counted in visible characters: the composed
    // title has 40 + 40 = 80 of them, yet 160 code points and 440 bytes, and still passes.
    const std::vector<Case> cases = {
        {"empty list", {}, true},
        {"twenty", distinctTwenty, true},
        {"twenty-one", twentyOne, false},
        {"same identifier", {twin, twin}, false},
        {"title of 80 characters", {valid(repeated("x", 80))}, true},
        {"title of 81 characters", {valid(repeated("x", 81))}, false},
        // A letter with a combining accent and an emoji with a skin-tone modifier count as one
        // character each.
        {"80 composed characters", {valid(repeated("e\u0301", 40) + repeated("\U0001F44D\U0001F3FD", 40))}, true},
        {"title of spaces", {valid("   ")}, false},
        {"outline only", {outlineOnly}, true},
        {"guidance only", {guidanceOnly}, true},
        {"neither outline nor guidance", {neither}, false},
        {"outline of 10,000", {longOutline}, true},
        {"outline of 10,001", {tooLongOutline}, false},
        {"guidance of 2,000", {longGuidance}, true},
        {"guidance of 2,001", {tooLongGuidance}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoteTemplate::validatedForSaving(c.templates).has_value(), c.saves) << c.name;
    }
    EXPECT_FALSE(NoteTemplate::validatedForSaving(twenty)) << "twenty copies share one identifier";
}

TEST(NoteTemplateTest, ValidationStoresTrimmedCopies) {
    NoteTemplate edited = valid("  Weekly sync \n");
    edited.outline = "\n## Wins\n  ";
    // A field the template type does not know must come through validation unchanged, as must the
    // identifier; only texts are trimmed.
    edited.unknownFields["color"] = JSONValue("red");
    const std::optional<std::vector<NoteTemplate>> saved = NoteTemplate::validatedForSaving({edited});
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->at(0).title, "Weekly sync");
    EXPECT_EQ(saved->at(0).outline, "## Wins");
    EXPECT_EQ(saved->at(0).unknownFields, edited.unknownFields);
    EXPECT_EQ(saved->at(0).id, edited.id);
}

TEST(NoteTemplateTest, DisplayTitle) {
    EXPECT_EQ(valid("   ").displayTitle(), "Untitled template");
    EXPECT_EQ(valid("  Retro  ").displayTitle(), "Retro");
    // The title has 79 + 2 = 81 characters. Cutting it to 80 leaves a trailing space, which must
    // then be trimmed too, so 79 remain.
    EXPECT_EQ(valid(repeated("a", 79) + " b").displayTitle(), repeated("a", 79));
}

// A copy takes the preset's outline unchanged and its title with " copy" added. It gets its own
// identifier, so two copies of one preset can be saved together.
TEST(NoteTemplateTest, CopyOfAPreset) {
    const NoteTemplate first = NoteTemplate::copying(MeetingTemplate::oneOnOne);
    const NoteTemplate second = NoteTemplate::copying(MeetingTemplate::oneOnOne);
    EXPECT_EQ(first.title, "1:1 copy");
    EXPECT_EQ(first.baseTemplate(), MeetingTemplate::oneOnOne);
    EXPECT_EQ(first.outline, MeetingTemplate(MeetingTemplate::oneOnOne).outline());
    EXPECT_NE(first.id, second.id);
}

TEST(NoteTemplateTest, UnknownBaseTextAndUnknownKeysSurviveARoundTrip) {
    // The extra key comes first and the others follow in the order they are written, which lets
    // the test compare whole texts rather than parsed values.
    const std::string stored =
        R"({"color":"red","id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","baseTemplate":"retrospective",)"
        R"("title":"Retro","outline":"## Went well","writingInstructions":""})";
    std::expected<NoteTemplate, JSONError> noteTemplate = decoded<NoteTemplate>(stored);
    ASSERT_TRUE(noteTemplate);
    // An unknown base acts as the general preset, but its text is kept beside it so that writing
    // does not replace it with "general".
    EXPECT_EQ(noteTemplate->baseTemplate(), MeetingTemplate::general);
    EXPECT_EQ(noteTemplate->unknownBaseTemplate(), "retrospective");
    EXPECT_EQ(noteTemplate->baseTemplateRawValue(), "retrospective");
    EXPECT_EQ(encoded(*noteTemplate), stored);

    // Choosing a known base drops the kept text; otherwise the old "retrospective" would still be
    // written.
    noteTemplate->setBaseTemplate(MeetingTemplate::lecture);
    EXPECT_FALSE(noteTemplate->unknownBaseTemplate());
    EXPECT_NE(encoded(*noteTemplate).find(R"("baseTemplate":"lecture")"), std::string::npos);
}

TEST(NoteTemplateTest, ReadingNeedsOnlyAnIdentifier) {
    // Fields of the wrong type, null or absent fall back to defaults instead of failing the read.
    // The number 4 is not text, so unlike an unknown name it leaves nothing to keep, and "general"
    // is written back.
    std::expected<NoteTemplate, JSONError> noteTemplate = decoded<NoteTemplate>(
        R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","baseTemplate":4,"title":12,"outline":null})");
    ASSERT_TRUE(noteTemplate);
    EXPECT_EQ(noteTemplate->title, "");
    EXPECT_EQ(noteTemplate->outline, "");
    EXPECT_EQ(noteTemplate->baseTemplate(), MeetingTemplate::general);
    EXPECT_FALSE(noteTemplate->unknownBaseTemplate());
    EXPECT_EQ(encoded(*noteTemplate),
              R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","baseTemplate":"general","title":"","outline":"",)"
              R"("writingInstructions":""})");
    // The identifier has no fallback: a missing or malformed one fails the whole read.
    EXPECT_FALSE(decoded<NoteTemplate>(R"({"title":"no id"})"));
    EXPECT_FALSE(decoded<NoteTemplate>(R"({"id":"nope"})"));
}

}  // namespace
}  // namespace nolt
