/*
 * Builds the row from scratch on each call and keeps nothing, so a caller needs a new row whenever
 * an input changes. The preparation state picks symbol and status; the download flag and the
 * switch affect the wording only while that state is idle. The two button flags are worked out
 * after the switch, from the same inputs, so they apply to every state.
 */
#include "app/speech/SpellingHelperRow.h"

#include <cmath>

namespace nolt {

SpellingHelperRow SpellingHelperRow::make(const SpellingHelperPreparationState& state, bool downloaded, bool enabled,
                                          bool recording) {
    using Kind = SpellingHelperPreparationState::Kind;
    SpellingHelperRow row;
    switch (state.kind) {
        case Kind::preparing: {
            // Null both when no step has come and when the step is of another kind, so the
            // branches below test `state.step` first to tell the two apart.
            const auto* downloading =
                state.step ? std::get_if<WhisperPreparationStep::Downloading>(&state.step->step) : nullptr;
            if (!state.step) {
                row.symbol = Symbol::spinner;
                row.status = "Preparing the spelling helper…";
            } else if (!downloading) {
                row.symbol = Symbol::spinner;
                row.status = "Preparing the spelling helper for this computer…";
            } else {
                row.symbol = Symbol::progressBar;
                row.progress = downloading->fraction;
                // A fraction of 0.426 gives 42.6 and reads 43%, while the bar keeps the unrounded
                // value.
                row.status = "Downloading the spelling helper… " +
                             std::to_string(static_cast<long long>(std::round(downloading->fraction * 100))) +
                             "%. If it stops, try again later; it continues where it left off.";
            }
            break;
        }
        case Kind::failed:
            row.symbol = Symbol::warning;
            row.status = state.message;
            break;
        case Kind::ready:
            row.symbol = Symbol::check;
            row.status = "Spelling helper downloaded. whisper.cpp uses your vocabulary from the next transcription.";
            break;
        case Kind::idle:
            if (downloaded) {
                row.symbol = Symbol::check;
                row.status = "Spelling helper downloaded.";
            } else {
                // The symbol stays none here.
                row.status = enabled ? "Not downloaded yet. Until then whisper.cpp transcribes without your vocabulary."
                                     : "Not downloaded. Turn this on and download it to use your vocabulary.";
            }
            break;
    }
    // Ready hides the button even if the caller's `downloaded` is still false; after a failure it
    // stays, so the user can try again.
    row.showsDownload = !downloaded && state.kind != Kind::ready;
    row.downloadEnabled = row.showsDownload && state.kind != Kind::preparing && !recording;
    return row;
}

}  // namespace nolt
