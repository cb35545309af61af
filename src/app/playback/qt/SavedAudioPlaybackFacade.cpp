/*
 * Turns the saved-audio player's published values into the texts, numbers and signals its playback
 * bar binds to, and hands the chosen speed back to the player. Getters read the player on each
 * call and store nothing here, so a binding stays right only if the matching signal fires.
 * Loading, playing and speed go out with one signal and the position with another, so frequent
 * position ticks do not re-evaluate the rest.
 */
#include "SavedAudioPlaybackFacade.h"

#include "app/base/qt/QtString.h"

#include <algorithm>
#include <cmath>

#include <QLocale>

#include "core/text/AudioTimeText.h"
#include "core/text/CountText.h"

namespace nolt {

SavedAudioPlaybackFacade::SavedAudioPlaybackFacade(SavedAudioPlayback& playback, QObject* parent)
    : QObject(parent), playback_(playback) {
    auto changes = [this] { emit changed(); };
    auto moves = [this] { emit moved(); };
    subscriptions_ += playback_.source.observe(changes);
    subscriptions_ += playback_.isLoading.observe(changes);
    subscriptions_ += playback_.isSeeking.observe(changes);
    subscriptions_ += playback_.isPlaying.observe(changes);
    subscriptions_ += playback_.error.observe(changes);
    subscriptions_ += playback_.rate.observe(changes);
    subscriptions_ += playback_.position.observe(moves);
    subscriptions_ += playback_.duration.observe(moves);
    // The source is observed a second time because the bounds, and the elapsed and length texts
    // worked out from them, are announced by moved() alone; without this a newly loaded source
    // could leave old times showing.
    subscriptions_ += playback_.source.observe(moves);
}

QString SavedAudioPlaybackFacade::meetingID() const {
    const std::optional<SavedAudioSource>& source = playback_.source.get();
    return source ? qtString(source->meetingID.text()) : QString();
}

QString SavedAudioPlaybackFacade::title() const {
    const std::optional<SavedAudioSource>& source = playback_.source.get();
    return source ? qtString(source->title) : QString();
}

bool SavedAudioPlaybackFacade::passage() const {
    const std::optional<SavedAudioSource>& source = playback_.source.get();
    return source && source->segment;
}

QString SavedAudioPlaybackFacade::error() const {
    const std::optional<std::string>& error = playback_.error.get();
    return error ? qtString(*error) : QString();
}

QStringList SavedAudioPlaybackFacade::rateTexts() const {
    QStringList texts;
    for (float value : SavedAudioPlayback::rates) texts.append(speedText(value));
    return texts;
}

int SavedAudioPlaybackFacade::rateIndex() const {
    const auto found = std::ranges::find(SavedAudioPlayback::rates, playback_.rate.get());
    // A rate that is not among the offered ones gives the list's size, one past the last valid
    // index.
    return static_cast<int>(found - SavedAudioPlayback::rates.begin());
}

void SavedAudioPlaybackFacade::setRateAt(int index) {
    // Index -1, which QML uses for no selection, must be turned away before the cast to an
    // unsigned type.
    if (index < 0 || index >= static_cast<int>(SavedAudioPlayback::rates.size())) return;
    playback_.setRate(SavedAudioPlayback::rates[static_cast<std::size_t>(index)]);
}

QString SavedAudioPlaybackFacade::speedText(double value) {
    return QLocale().toString(value, 'g', QLocale::FloatingPointShortest) + QStringLiteral("×");
}

QString SavedAudioPlaybackFacade::spanText(double seconds) {
    // NaN fails every ordered comparison, so it needs its own test besides the one for negatives.
    if (std::isnan(seconds) || seconds < 0) seconds = 0;
    return qtString(AudioTimeText::clock(seconds));
}

QString SavedAudioPlaybackFacade::elapsedText() const {
    // Position 64 with a lower bound of 60 gives 4 seconds, shown as 00:04.
    return spanText(playback_.position.get() - playback_.lowerBound());
}

QString SavedAudioPlaybackFacade::lengthText() const {
    return spanText(playback_.upperBound() - playback_.lowerBound());
}

QString SavedAudioPlaybackFacade::backTitle() const {
    return qtString("Back " + CountText::counted(SavedAudioPlayback::skipSeconds, "second"));
}

QString SavedAudioPlaybackFacade::forwardTitle() const {
    return qtString("Forward " + CountText::counted(SavedAudioPlayback::skipSeconds, "second"));
}

}  // namespace nolt
