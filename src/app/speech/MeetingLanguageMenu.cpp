/*
 * Builds the language menu for one meeting by marking the entry that equals the meeting's own
 * setting, and maps a chosen index back to a language.
 */
#include "app/speech/MeetingLanguageMenu.h"

namespace nolt {

MeetingLanguageMenu MeetingLanguageMenu::of(const Meeting& meeting, const AppSettings& settings,
                                            const TranscriptionLanguagePicker::SystemLanguages& system,
                                            const std::string& locale) {
    const ModelChoice& transcription = settings.device.transcription;
    const TranscriptionLanguageOptions options{.provider = transcription.provider(), .model = transcription.model};
    MeetingLanguageMenu menu;
    menu.entries = TranscriptionLanguagePicker::menuEntries(options, system, settings.transcriptionLanguage(),
                                                            meeting.transcriptionLanguage.optional(), locale);
    for (std::size_t index = 0; index < menu.entries.size(); ++index) {
        const TranscriptionLanguagePicker::Entry& entry = menu.entries[index];
        // A meeting without an override has an empty value and matches the entry whose value is
        // empty. Dividers are passed over so that none can be selected; without a match, the first
        // entry stays selected.
        if (!entry.divider && entry.value == meeting.transcriptionLanguage.optional()) {
            menu.selected = index;
            break;
        }
    }
    return menu;
}

std::optional<std::optional<TranscriptionLanguage>> MeetingLanguageMenu::choice(std::size_t index) const {
    if (index >= entries.size() || entries[index].divider) return std::nullopt;
    return entries[index].value;
}

}  // namespace nolt
