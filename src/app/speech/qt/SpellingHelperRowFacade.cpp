/*
 * Offers the spelling helper's row to Qt: each getter here derives its answer from a freshly made
 * row, and changed tells views to read again. The one fact it stores is whether the model is
 * downloaded, refreshed by preparation updates and by appeared.
 */
#include "app/speech/qt/SpellingHelperRowFacade.h"

#include "app/speech/SpeechModelPreparation.h"

namespace nolt {

// The loop is read from the member because the parameter has already been moved from.
SpellingHelperRowFacade::SpellingHelperRowFacade(Sources sources, QObject* parent)
    : QObject(parent), sources_(std::move(sources)), tasks_(sources_.loop) {
    subscriptions_ += sources_.preparation.spellingHelperPreparation.observe([this] {
        downloaded_ =
            SpellingHelperRow::downloadedAfter(sources_.preparation.spellingHelperPreparation.get(), downloaded_);
        emit changed();
    });
}

// An unchanged value is neither stored nor signalled.
void SpellingHelperRowFacade::setEnabled(bool on) {
    if (on == enabled()) return;
    sources_.setting.setEnabled(on);
    emit changed();
}

SpellingHelperRow SpellingHelperRowFacade::row() const {
    return SpellingHelperRow::make(sources_.preparation.spellingHelperPreparation.get(), downloaded_, enabled(),
                                   sources_.conditions.recording());
}

QString SpellingHelperRowFacade::symbol() const {
    switch (row().symbol) {
        case SpellingHelperRow::Symbol::none: return QStringLiteral("none");
        case SpellingHelperRow::Symbol::spinner: return QStringLiteral("spinner");
        case SpellingHelperRow::Symbol::progressBar: return QStringLiteral("progressBar");
        case SpellingHelperRow::Symbol::warning: return QStringLiteral("warning");
        case SpellingHelperRow::Symbol::check: return QStringLiteral("check");
    }
    return QStringLiteral("none");
}

// Gives -1 when the row has no progress, since a plain double cannot be empty.
double SpellingHelperRowFacade::progress() const { return row().progress.value_or(-1); }

// Replaces the remembered download state; a provider other than whisper gives false without asking
// for the model.
void SpellingHelperRowFacade::appeared() {
    const ModelChoice heard = sources_.setting.transcription();
    downloaded_ = heard.provider() == AIProvider::whisper && sources_.conditions.modelPresent(heard.model);
    emit changed();
}

void SpellingHelperRowFacade::download() {
    // Checked here too, so a call while the row forbids downloading starts nothing.
    if (!downloadEnabled()) return;
    // The helper is the model of the whisper.cpp choice the row follows.
    tasks_.spawn(sources_.preparation.prepareSpellingHelper(sources_.setting.transcription().model));
}

}  // namespace nolt
