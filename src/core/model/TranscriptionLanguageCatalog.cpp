/*
 * Builds the language lists for the pickers and checks a stored choice against such a list.
 * Whisper lists come from fixed codes and are held in function-local statics; system lists are
 * rebuilt from the supplied identifiers on each call. Both the v3 list and the system lists pass
 * through one sorting helper, and all matching relies on equality of the normalised tag text.
 */
#include "core/model/TranscriptionLanguageCatalog.h"

#include "core/text/CaseMapping.h"
#include "core/text/Collator.h"
#include "core/text/Locales.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace nolt::TranscriptionLanguageCatalog {

namespace {

// Sorted by their display names in `locale`, compared with the locale's case-insensitive
// collation; equal names keep their order.
void sortByDisplayName(std::vector<TranscriptionLanguage>& languages, std::string_view locale) {
    struct Named {
        TranscriptionLanguage language;
        std::string name;
    };
    // Each name is looked up once and kept beside its language, so the comparisons of the sort do
    // not repeat the lookup. The languages are moved out, which leaves the input vector with
    // moved-from values until it is cleared and refilled below.
    std::vector<Named> named;
    named.reserve(languages.size());
    for (TranscriptionLanguage& language : languages) {
        std::string name = language.displayName(locale);
        named.push_back({std::move(language), std::move(name)});
    }
    const Collator collator = Collator::caseInsensitive(locale);
    std::stable_sort(named.begin(), named.end(),
                     [&](const Named& a, const Named& b) { return collator(a.name, b.name); });
    languages.clear();
    for (Named& entry : named) {
        languages.push_back(std::move(entry.language));
    }
}

}  // namespace

const std::vector<TranscriptionLanguage>& whisperV2() {
    static const std::vector<TranscriptionLanguage> languages = {TranscriptionLanguage::code("en")};
    return languages;
}

const std::vector<TranscriptionLanguage>& whisperV3() {
    static const std::vector<TranscriptionLanguage> languages = [] {
        static constexpr std::array<std::string_view, 25> kCodes = {
            "bg", "hr", "cs", "da", "nl", "en", "et", "fi", "fr", "de", "el", "hu", "it",
            "lv", "lt", "mt", "pl", "pt", "ro", "sk", "sl", "es", "sv", "ru", "uk"};
        std::vector<TranscriptionLanguage> list;
        for (std::string_view code : kCodes) {
            list.push_back(TranscriptionLanguage::code(code));
        }
        // This runs inside the static's initializer, so a later change of locale neither renames
        // nor reorders the list for the rest of the process.
        sortByDisplayName(list, Locales::current());
        return list;
    }();
    return languages;
}

std::vector<TranscriptionLanguage> options(AIProvider provider, std::string_view model,
                                           std::span<const std::string> systemLocales, std::string_view locale) {
    switch (provider.value()) {
        case AIProvider::onDevice:
        case AIProvider::systemSpeechAnalyzer: return systemSpeech(systemLocales, locale);
        // The returned list is a copy of the shared one, so callers may change it. The `locale`
        // argument has no effect on this branch; the order is the one fixed when the list was
        // first built.
        case AIProvider::whisper: return CaseMapping::lowercased(model) == "v2" ? whisperV2() : whisperV3();
        default: return {};
    }
}

std::vector<TranscriptionLanguage> systemSpeech(std::span<const std::string> supportedLocales,
                                                std::string_view locale) {
    std::vector<TranscriptionLanguage> languages;
    std::unordered_set<TranscriptionLanguage> seen;
    for (const std::string& identifier : supportedLocales) {
        std::optional<TranscriptionLanguage> language = TranscriptionLanguage::parsing(identifier);
        // The set takes a copy, which is why the language can still be moved into the list
        // afterwards. Comparison happens after parsing, so "de_CH" and "de-CH" give one entry,
        // while "de" and "de-CH" remain two.
        if (language && !language->isAuto() && seen.insert(*language).second) {
            languages.push_back(std::move(*language));
        }
    }
    sortByDisplayName(languages, locale);
    return languages;
}

TranscriptionLanguage supported(const TranscriptionLanguage& language, std::span<const TranscriptionLanguage> list) {
    // The match is on the whole tag, with no fallback to the base language: "de-CH" against a list
    // holding just "de" gives automatic.
    return std::find(list.begin(), list.end(), language) != list.end() ? language : TranscriptionLanguage::automatic();
}

}  // namespace nolt::TranscriptionLanguageCatalog
