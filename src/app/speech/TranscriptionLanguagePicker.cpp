/*
 * Builds the language lists for the settings picker and for a meeting's menu, both from the
 * catalog's languages for the engine and with the same labels. The menu adds an entry that follows
 * the settings and, when needed, the meeting's own language. selectionAfterChange then fits an
 * existing selection to the list of a new engine.
 */
#include "app/speech/TranscriptionLanguagePicker.h"

#include <algorithm>

#include "core/model/TranscriptionLanguageCatalog.h"

namespace nolt::TranscriptionLanguagePicker {

namespace {

std::string labelOf(const TranscriptionLanguage& language, const TranscriptionLanguageOptions& options,
                    const SystemLanguages& system, const std::string& locale) {
    std::string label = language.displayName(locale);
    // An unset `installed` means the system cannot tell, so nothing is marked. The set is matched
    // by storage value and has to hold identifiers in that form.
    if (options.usesSystemSpeech() && system.installed && !system.installed->contains(language.storageValue())) {
        label += " — not downloaded";
    }
    return label;
}

std::vector<TranscriptionLanguage> languagesFor(const TranscriptionLanguageOptions& options,
                                                const SystemLanguages& system, const std::string& locale) {
    return TranscriptionLanguageCatalog::options(options.provider, options.model, system.supported, locale);
}

}  // namespace

std::vector<Entry> pickerEntries(const TranscriptionLanguageOptions& options, const SystemLanguages& system,
                                 const std::string& locale) {
    // Engines other than whisper.cpp and the system's get no picker entries at all; menuEntries
    // has no such test and still returns its fixed entries for them.
    if (options.provider != AIProvider::whisper && !options.usesSystemSpeech()) return {};
    const std::vector<TranscriptionLanguage> languages = languagesFor(options, system, locale);
    std::vector<Entry> entries{{options.autoLabel(), TranscriptionLanguage::automatic()}};
    // The separator is added only when languages follow it, so the list never ends in one.
    if (!languages.empty()) entries.push_back({{}, std::nullopt, true});
    for (const TranscriptionLanguage& language : languages)
        entries.push_back({labelOf(language, options, system, locale), language});
    return entries;
}

std::vector<Entry> menuEntries(const TranscriptionLanguageOptions& options, const SystemLanguages& system,
                               const TranscriptionLanguage& settingsLanguage,
                               const std::optional<TranscriptionLanguage>& meetingOverride, const std::string& locale) {
    const std::vector<TranscriptionLanguage> languages = languagesFor(options, system, locale);
    const std::string settingsLabel =
        settingsLanguage.isAuto() ? options.autoLabel() : settingsLanguage.displayName(locale);
    // The first entry holds no language, meaning no override for the meeting, whereas the
    // automatic entry holds an explicit choice of auto. The separator holds none either, so only
    // its flag tells it from the first entry.
    std::vector<Entry> entries{{"Settings: " + settingsLabel, std::nullopt},
                               {{}, std::nullopt, true},
                               {options.autoLabel(), TranscriptionLanguage::automatic()}};
    for (const TranscriptionLanguage& language : languages)
        entries.push_back({labelOf(language, options, system, locale), language});
    // Keeps a meeting's language visible after a change to an engine that lacks it. Auto is left
    // out because it already has its entry above.
    if (meetingOverride && !meetingOverride->isAuto() &&
        std::find(languages.begin(), languages.end(), *meetingOverride) == languages.end()) {
        entries.push_back({meetingOverride->displayName(locale) + " (not offered by this engine)", *meetingOverride});
    }
    return entries;
}

TranscriptionLanguage selectionAfterChange(const TranscriptionLanguage& selection,
                                           std::span<const TranscriptionLanguage> newOptions) {
    // With no options to compare against, the selection stays as it is instead of being judged
    // unsupported.
    if (newOptions.empty()) return selection;
    return TranscriptionLanguageCatalog::supported(selection, newOptions);
}

}  // namespace nolt::TranscriptionLanguagePicker
