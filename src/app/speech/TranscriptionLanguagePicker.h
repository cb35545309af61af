// The entries of the two transcription-language controls, for their views: the settings
// picker (a language for this computer's engine) and the per-meeting menu (an override of the
// settings' language, stored in the meeting). Texts and order come from here; the views draw
// them. Pure functions; any thread.
#pragma once

#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/speech/TranscriptionLanguageOptions.h"
#include "core/model/TranscriptionLanguage.h"

namespace nolt::TranscriptionLanguagePicker {

struct Entry {
    std::string label;                           // empty for a divider
    std::optional<TranscriptionLanguage> value;  // none for the settings entry and dividers
    bool divider = false;

    bool operator==(const Entry&) const = default;
};

// What the system recognizers offer: their locale identifiers, and the languages whose models
// are installed (none when the recognizer cannot tell).
struct SystemLanguages {
    std::vector<std::string> supported;
    std::optional<std::set<std::string>> installed;
};

// The settings picker: empty for an engine without a language choice; else the automatic
// entry, a divider when languages follow, and the languages in `locale`'s names.
std::vector<Entry> pickerEntries(const TranscriptionLanguageOptions& options, const SystemLanguages& system,
                                 const std::string& locale);

// The meeting menu: "Settings: " and the settings' language, a divider, the automatic entry,
// the languages, and the meeting's own override when this engine does not offer it.
std::vector<Entry> menuEntries(const TranscriptionLanguageOptions& options, const SystemLanguages& system,
                               const TranscriptionLanguage& settingsLanguage,
                               const std::optional<TranscriptionLanguage>& meetingOverride, const std::string& locale);

// The selection after the engine changed: kept when the new list offers it (or is empty),
// else automatic.
TranscriptionLanguage selectionAfterChange(const TranscriptionLanguage& selection,
                                           std::span<const TranscriptionLanguage> newOptions);

}  // namespace nolt::TranscriptionLanguagePicker
