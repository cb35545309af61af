// The settings row of the spelling helper, as its view draws it: the switch's texts, the
// status line for the preparation state, and whether the download button shows and can be
// pressed. Here the helper is whisper.cpp's own speech model prompted with the vocabulary, so its
// download is that model's. The row stores nothing: the switch belongs to the caller, the preparation state to
// the app model. Plain values and pure functions; any thread.
#pragma once

#include <optional>
#include <string>

#include "app/speech/SpellingHelperPreparationState.h"

namespace nolt {

struct SpellingHelperRow {
    enum class Symbol { none, spinner, progressBar, warning, check };

    static constexpr const char* kSwitchTitle = "Use my vocabulary to spell names and terms";
    static constexpr const char* kExplanation =
        "Helps Nolt spell names and terms you've added, your invitees' names, and spellings noted during a meeting. "
        "whisper.cpp checks each hint against the audio and changes a word only when the sound supports it. Audio stays on "
        "this computer.";
    static constexpr const char* kDownloadTitle = "Download spelling helper (the speech model it uses)";

    Symbol symbol = Symbol::none;
    std::optional<double> progress;  // the bar's value, with progressBar
    std::string status;
    bool showsDownload = false;
    bool downloadEnabled = false;

    // `downloaded`: the helper's files were found when the row was shown, or a preparation
    // finished since; `enabled`: the switch; `recording`: a recording runs.
    static SpellingHelperRow make(const SpellingHelperPreparationState& state, bool downloaded, bool enabled,
                                  bool recording);

    // `downloaded` after the state changed to `state` while the row is shown.
    static bool downloadedAfter(const SpellingHelperPreparationState& state, bool downloaded) {
        return downloaded || state.kind == SpellingHelperPreparationState::Kind::ready;
    }

    bool operator==(const SpellingHelperRow&) const = default;
};

}  // namespace nolt
