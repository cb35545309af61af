/*
 * Covers the text that tells participants about a recording and the stored preferences behind it.
 * Rendering fills a template with the meeting's title and falls back to the casual preset when the
 * template is blank; the preferences supply that template and are read so that one bad value does
 * not spoil the others.
 */
#include "core/retention/ConsentDisclosure.h"
#include "core/retention/ConsentPreferences.h"

#include <gtest/gtest.h>

#include "core/model/ModelTestSupport.h"

namespace nolt {
namespace {

using ConsentDisclosure::Preset;
using test::decoded;
using test::encoded;

TEST(ConsentDisclosure, RendersTheMessageForOneMeeting) {
    struct Case {
        const char* messageTemplate;
        const char* title;
        std::string rendered;
    };
    // The title is trimmed before it is inserted, and an empty one or "Untitled meeting" becomes
    // "this meeting". Replacement runs once over the template: a title that is itself "{meeting}"
    // stays as it is. A placeholder in other case or without its closing brace is plain text.
    const Case cases[] = {
        {" \n\t ", "Weekly sync", std::string(Preset::casual.text)},
        {"Recording {meeting} now", "  Weekly sync \n", "Recording Weekly sync now"},
        {"Recording {meeting} now", "Untitled meeting", "Recording this meeting now"},
        {"Recording {meeting} now", "", "Recording this meeting now"},
        {"{meeting} and {meeting}", "A", "A and A"},
        {"  No placeholder here.\n", "A", "No placeholder here."},
        {"In {meeting}.", "{meeting}", "In {meeting}."},
        {"{Meeting} {meeting", "A", "{Meeting} {meeting"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConsentDisclosure::render(c.messageTemplate, c.title), c.rendered) << c.messageTemplate;
    }
}

TEST(ConsentDisclosure, PresetsAndProviderNotes) {
    ASSERT_EQ(Preset::allCases().size(), 3u);
    EXPECT_EQ(Preset::allCases()[2].title, "Customer-facing");
    EXPECT_EQ(Preset::fromRawValue("formal"), Preset::formal);
    EXPECT_FALSE(Preset::fromRawValue("Formal"));
    // Without the placeholder a preset reads the same for any title, so it can also stand in for a
    // blank template.
    for (const Preset& preset : Preset::allCases()) {
        EXPECT_EQ(preset.text.find(ConsentDisclosure::meetingPlaceholder), std::string_view::npos);
    }

    EXPECT_EQ(ConsentDisclosure::providerNote(ModelChoice(*AIProvider::fromText("Groq"), "whisper")),
              "Your transcription engine (Groq) receives the audio to transcribe it. You may want to mention that in "
              "your disclosure.");
    // A note must exist exactly for those providers that send data off the device.
    for (const AIProvider& provider : AIProvider::all()) {
        EXPECT_EQ(ConsentDisclosure::providerNote(ModelChoice(provider, "m")).has_value(),
                  provider.sendsDataOffDevice())
            << provider.id();
    }
    auto unknown = decoded<ModelChoice>(R"({"provider":"Future Cloud","model":"x"})");
    ASSERT_TRUE(unknown);
    EXPECT_FALSE(ConsentDisclosure::providerNote(*unknown));
}

TEST(ConsentPreferences, ReadsLenientlyAndKeepsUnknownKeys) {
    auto onlyUnknown = decoded<ConsentPreferences>(R"({"newer":[1]})");
    ASSERT_TRUE(onlyUnknown);
    EXPECT_TRUE(onlyUnknown->remindOnStart);
    EXPECT_EQ(onlyUnknown->messageTemplate, Preset::casual.text);
    // Unknown keys come first and unchanged, followed by the own keys with their defaults,
    // including a schemaVersion that the stored text did not have.
    EXPECT_EQ(encoded(*onlyUnknown), R"({"newer":[1],"schemaVersion":2,"remindOnStart":true,"template":")" +
                                         std::string(Preset::casual.text) + R"("})");

    // Values of the wrong type fall back one by one. An empty template is still a string, so it is
    // kept as stored and replaced only when the message is rendered.
    auto odd = decoded<ConsentPreferences>(R"({"remindOnStart":"yes","template":"","schemaVersion":"x"})");
    ASSERT_TRUE(odd);
    EXPECT_TRUE(odd->remindOnStart);
    EXPECT_EQ(odd->messageTemplate, "");
    EXPECT_EQ(ConsentDisclosure::render(odd->messageTemplate, "A"), Preset::casual.text);

    auto off = decoded<ConsentPreferences>(R"({"remindOnStart":false,"template":5})");
    EXPECT_FALSE(off->remindOnStart);
    EXPECT_EQ(off->messageTemplate, Preset::casual.text);
    EXPECT_FALSE(decoded<ConsentPreferences>("[]"));
}

}  // namespace
}  // namespace nolt
