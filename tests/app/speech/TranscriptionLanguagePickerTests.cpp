// The entries and texts of the transcription-language controls.
#include <gtest/gtest.h>

#include "app/speech/TranscriptionLanguagePicker.h"

namespace nolt::test {
namespace {

using namespace TranscriptionLanguagePicker;

// For tags known to parse: the result is used without a check.
TranscriptionLanguage language(const char* tag) { return *TranscriptionLanguage::parsing(tag); }

TEST(TranscriptionLanguageOptions, WordsEachEngine) {
    EXPECT_EQ((TranscriptionLanguageOptions{AIProvider::onDevice, "auto"}).autoLabel(),
              "Auto (your computer's language)");
    // The version is read without regard to case here, so "V2" gets the texts of v2.
    EXPECT_EQ((TranscriptionLanguageOptions{AIProvider::whisper, "V2"}).autoLabel(), "Auto (English)");
    EXPECT_EQ((TranscriptionLanguageOptions{AIProvider::whisper, "V2"}).help(),
              "whisper.cpp v2 understands English only. Choose v3 for other languages.");
    EXPECT_EQ((TranscriptionLanguageOptions{AIProvider::whisper, "v3"}).autoLabel(), "Auto (all 25 languages)");
}

TEST(TranscriptionLanguagePicker, ListsTheEnginesLanguages) {
    const std::string locale = "en_US";
    // One supported locale, and no value for the installed ones. Without that knowledge no
    // language is marked as not downloaded.
    const SystemLanguages linux{{"en_US"}, std::nullopt};
    // An engine without a language list gets no entries at all, not even the automatic one.
    EXPECT_TRUE(pickerEntries({AIProvider::openAI, "whisper-1"}, linux, locale).empty());

    const auto onDevice = pickerEntries({AIProvider::onDevice, "auto"}, linux, locale);
    // The automatic entry, a divider and one language.
    ASSERT_EQ(onDevice.size(), 3u);
    EXPECT_EQ(onDevice[0], (Entry{"Auto (your computer's language)", TranscriptionLanguage::automatic()}));
    EXPECT_TRUE(onDevice[1].divider);
    EXPECT_EQ(onDevice[2], (Entry{"English (United States)", language("en-US")}));

    // The supported locales use an underscore and the installed ones a hyphen, and they must still
    // match: "en_US" counts as installed, while "de_DE" gets the mark.
    const SystemLanguages analyzer{{"en_US", "de_DE"}, std::set<std::string>{"en-US"}};
    const auto marked = pickerEntries({AIProvider::systemSpeechAnalyzer, "auto"}, analyzer, locale);
    ASSERT_EQ(marked.size(), 4u);
    EXPECT_EQ(marked[2].label, "English (United States)");
    EXPECT_EQ(marked[3].label, "German (Germany) — not downloaded");

    const auto v2 = pickerEntries({AIProvider::whisper, "v2"}, linux, locale);
    EXPECT_EQ(v2.size(), 3u);
}

TEST(TranscriptionLanguagePicker, TheMeetingMenuKeepsAnOverrideOfAnotherEngine) {
    const std::string locale = "en_US";
    const SystemLanguages linux{{"en_US"}, std::nullopt};
    const auto entries =
        menuEntries({AIProvider::whisper, "v3"}, linux, TranscriptionLanguage::automatic(), language("en-US"), locale);
    // An entry without a value means the meeting follows the settings. That differs from the
    // automatic entry below, which is a choice made for this meeting.
    EXPECT_EQ(entries.front(), (Entry{"Settings: Auto (all 25 languages)", std::nullopt}));
    EXPECT_TRUE(entries[1].divider);
    EXPECT_EQ(entries[2].value, TranscriptionLanguage::automatic());
    // The current override is added at the end when the engine does not list it, so the menu can
    // still show what is selected.
    EXPECT_EQ(entries.back(), (Entry{"English (United States) (not offered by this engine)", language("en-US")}));

    const auto automatic =
        menuEntries({AIProvider::whisper, "v3"}, linux, language("de"), TranscriptionLanguage::automatic(), locale);
    EXPECT_EQ(automatic.front().label, "Settings: German");
    // The settings entry, a divider and the automatic entry, then 25 languages. The override is
    // already among them, so nothing is added at the end.
    EXPECT_EQ(automatic.size(), 3u + 25u);
}

TEST(TranscriptionLanguagePicker, ASwitchOfEngineKeepsOnlyAnOfferedLanguage) {
    const std::vector<TranscriptionLanguage> v3 = {language("de"), language("en")};
    EXPECT_EQ(selectionAfterChange(language("de"), v3), language("de"));
    // A region is not shortened to its language: "en-US" is not in the list although "en" is, so
    // the choice goes back to automatic.
    EXPECT_EQ(selectionAfterChange(language("en-US"), v3), TranscriptionLanguage::automatic());
    // An empty list offers nothing to compare with, so the choice is kept.
    EXPECT_EQ(selectionAfterChange(language("en-US"), {}), language("en-US"));
}

}  // namespace
}  // namespace nolt::test
