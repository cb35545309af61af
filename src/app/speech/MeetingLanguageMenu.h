// The transcript pane's per-meeting language menu: the entries of the engine this computer
// transcribes with ("Settings: …" for no override of the meeting, the automatic entry, the
// engine's languages, and the meeting's own override when the engine does not offer it) and
// the one the meeting has chosen. Choosing stores the entry's language in the meeting.
//
// A plain value; of() is pure. Any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/speech/TranscriptionLanguagePicker.h"
#include "app/store/AppSettings.h"
#include "core/model/Meeting.h"

namespace nolt {

struct MeetingLanguageMenu {
    std::vector<TranscriptionLanguagePicker::Entry> entries;
    std::size_t selected = 0;

    static MeetingLanguageMenu of(const Meeting& meeting, const AppSettings& settings,
                                  const TranscriptionLanguagePicker::SystemLanguages& system,
                                  const std::string& locale);

    // The language the entry at `index` stands for (none: the settings' language); nothing
    // for a divider or an index past the end.
    std::optional<std::optional<TranscriptionLanguage>> choice(std::size_t index) const;

    bool operator==(const MeetingLanguageMenu&) const = default;
};

}  // namespace nolt
