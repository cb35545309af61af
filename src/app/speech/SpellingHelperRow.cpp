#include "app/speech/SpellingHelperRow.h"

#include <cmath>

namespace nolt {

SpellingHelperRow SpellingHelperRow::make(const SpellingHelperPreparationState& state, bool downloaded, bool enabled,
                                          bool recording) {
    using Kind = SpellingHelperPreparationState::Kind;
    SpellingHelperRow row;
    switch (state.kind) {
        case Kind::preparing:
            if (!state.step) {
                row.symbol = Symbol::spinner;
                row.status = "Preparing the spelling helper…";
            } else if (state.step->kind == SpellingHelperPreparationState::Step::Kind::preparingForThisComputer) {
                row.symbol = Symbol::spinner;
                row.status = "Preparing the spelling helper for this computer…";
            } else {
                row.symbol = Symbol::progressBar;
                row.progress = state.step->fraction;
                row.status = "Downloading the spelling helper… " +
                             std::to_string(static_cast<long long>(std::round(state.step->fraction * 100))) +
                             "%. If it stops, try again later; it continues where it left off.";
            }
            break;
        case Kind::failed:
            row.symbol = Symbol::warning;
            row.status = state.failure;
            break;
        case Kind::ready:
            row.symbol = Symbol::check;
            row.status = "Spelling helper downloaded. Parakeet uses your vocabulary from the next transcription.";
            break;
        case Kind::idle:
            if (downloaded) {
                row.symbol = Symbol::check;
                row.status = "Spelling helper downloaded.";
            } else {
                row.status = enabled ? "Not downloaded yet. Until then Parakeet transcribes without your vocabulary."
                                     : "Not downloaded. Turn this on and download it to use your vocabulary.";
            }
            break;
    }
    row.showsDownload = !downloaded && state.kind != Kind::ready;
    row.downloadEnabled = row.showsDownload && state.kind != Kind::preparing && !recording;
    return row;
}

}  // namespace nolt
