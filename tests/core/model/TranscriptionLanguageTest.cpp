/*
 * Checks how language tags are brought to one normal form, stored, shown, and offered per
 * transcription engine. Parsing rejects what it cannot recognise, and the callers differ in what
 * they do then: code keeps the text, while migration falls back to automatic. The catalogue tests
 * build on the same normal form, comparing option lists by their storage values.
 */
#include "core/model/TranscriptionLanguage.h"
#include "core/model/TranscriptionLanguageCatalog.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nolt {
namespace {

using namespace test;

// Reduces languages to their stored text in the same order, so a failed comparison prints readable
// tags and also checks sorting.
std::vector<std::string> storageValues(const std::vector<TranscriptionLanguage>& languages) {
    std::vector<std::string> values;
    for (const TranscriptionLanguage& language : languages) {
        values.push_back(language.storageValue());
    }
    return values;
}

TEST(TranscriptionLanguageTest, ParsingGivesTheNormalForm) {
    struct Case {
        const char* text;
        std::optional<std::string> parsed;
    };
    // Underscores count as hyphens, case is corrected by part, and empty parts are skipped, so
    // "en--US" gives "en-US". Hyphens alone leave no part and are rejected, although blank text
    // means automatic. Parts must come as language, script, region, which rules out "en-US-Latn",
    // and well-formed but unknown codes such as "qq" fail too.
    const std::vector<Case> cases = {
        {" de_ch ", "de-CH"},
        {"ZH-hans-cn", "zh-Hans-CN"},
        {"es-419", "es-419"},
        {"EN", "en"},
        {"en--US", "en-US"},
        {"-en", "en"},
        {"", "auto"},
        {"   ", "auto"},
        {"AUTO", "auto"},
        {"english", std::nullopt},
        {"e", std::nullopt},
        {"en-USA", std::nullopt},
        {"en-US-Latn", std::nullopt},
        {"en-Latn-Latn", std::nullopt},
        {"qq", std::nullopt},
        {"en-QQ", std::nullopt},
        {"a-b-c-d", std::nullopt},
        {"---", std::nullopt},
        {"en-U", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<TranscriptionLanguage> language = TranscriptionLanguage::parsing(c.text);
        // This must stop the test on a mismatch, because the expected text is dereferenced below
        // whenever a language was parsed.
        ASSERT_EQ(language.has_value(), c.parsed.has_value()) << c.text;
        if (language) {
            EXPECT_EQ(language->storageValue(), *c.parsed) << c.text;
        }
    }
}

TEST(TranscriptionLanguageTest, CodeKeepsUnparsedTextButMigrationFallsBackToAutomatic) {
    // The text is kept but still trimmed, so the trailing space is gone.
    EXPECT_EQ(TranscriptionLanguage::code("English ").storageValue(), "English");
    EXPECT_TRUE(TranscriptionLanguage::migrated("English ").isAuto());
    EXPECT_EQ(TranscriptionLanguage::migrated(" fr_be").storageValue(), "fr-BE");
    EXPECT_EQ(TranscriptionLanguage::code("zh-Hans-CN").languageCode(), "zh");
    EXPECT_EQ(TranscriptionLanguage::automatic().languageCode(), std::nullopt);
}

TEST(TranscriptionLanguageTest, DisplayNames) {
    EXPECT_EQ(TranscriptionLanguage::automatic().displayName("en_US"), "Auto");
    EXPECT_EQ(TranscriptionLanguage::code("de-CH").displayName("en"), "German (Switzerland)");
    // Text that is no known language is shown as it stands, since there is no name to look up.
    EXPECT_EQ(TranscriptionLanguage::code("Klingonish").displayName("en"), "Klingonish");
}

TEST(TranscriptionLanguageTest, StoredAsABareString) {
    EXPECT_EQ(decoded<TranscriptionLanguage>(R"(" fr ")")->storageValue(), "fr");
    EXPECT_TRUE(decoded<TranscriptionLanguage>(R"("")")->isAuto());
    // The object form is refused; a language is stored as a plain string.
    EXPECT_FALSE(decoded<TranscriptionLanguage>(R"({"storageValue":"fr"})"));
    // The tag is normalised when the value is created, so the stored text is already "de-CH".
    EXPECT_EQ(encoded(TranscriptionLanguage::code("de_ch")), R"("de-CH")");
}

TEST(TranscriptionLanguageCatalogTest, OptionsPerEngine) {
    // The two spellings of US English collapse into one option, while "auto" and the malformed tag
    // produce none.
    const std::vector<std::string> systemLocales = {"en_US", "en-US", "de_DE", "fr", "auto", "xx_invalid_tag_x"};
    EXPECT_EQ(storageValues(TranscriptionLanguageCatalog::options(AIProvider::onDevice, "", systemLocales, "en")),
              (std::vector<std::string>{"en-US", "fr", "de-DE"}))
        << "each language once, sorted by English display name: English, French, German";
    // The model name is matched regardless of case. No system locales are passed, so the options
    // for this engine come from the catalogue itself.
    EXPECT_EQ(storageValues(TranscriptionLanguageCatalog::options(AIProvider::whisper, "V2", {}, "en")),
              std::vector<std::string>{"en"});
    EXPECT_EQ(TranscriptionLanguageCatalog::options(AIProvider::whisper, "v3", {}, "en").size(), 25u);
    EXPECT_EQ(TranscriptionLanguageCatalog::options(AIProvider::whisper, "", {}, "en").size(), 25u);
    EXPECT_TRUE(TranscriptionLanguageCatalog::options(AIProvider::openAI, "whisper-1", systemLocales, "en").empty());
}

TEST(TranscriptionLanguageCatalogTest, SupportedFallsBackToAutomatic) {
    const std::vector<TranscriptionLanguage>& v3 = TranscriptionLanguageCatalog::whisperV3();
    // The match is on the full tag: "de-CH" is not reduced to "de", even though "de" is in the
    // list, and becomes automatic.
    EXPECT_TRUE(TranscriptionLanguageCatalog::supported(TranscriptionLanguage::code("de-CH"), v3).isAuto());
    EXPECT_EQ(TranscriptionLanguageCatalog::supported(TranscriptionLanguage::code("de"), v3).storageValue(), "de");
}

}  // namespace
}  // namespace nolt
