/*
 * Loads one file at a time and plays it, whole or up to a range's end. load() parks a completion
 * in loading_, and the player's status and error signals settle it through finishLoad(). Each
 * position report renews anchor_, from which position() estimates between reports; play, pause and
 * seek drop it, since it no longer describes where the player is. A range's end sits in stopAt_,
 * and whichever notices it first, the timer or a report, goes through reachEnd().
 */
#include "platform/audio/qt/MediaAudioPlayer.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace nolt {

namespace {

// Positions closer than this to a range's end count as there.
constexpr double kStopTolerance = 0.005;

qint64 milliseconds(double seconds) { return static_cast<qint64>(std::llround(std::max(0.0, seconds) * 1000.0)); }

AudioPlayerError errorOf(QMediaPlayer::Error error, const QString& text) {
    const bool unreadable = error == QMediaPlayer::ResourceError || error == QMediaPlayer::FormatError;
    return AudioPlayerError{unreadable ? AudioPlayerError::Kind::unreadable : AudioPlayerError::Kind::failed,
                            text.toStdString()};
}

}  // namespace

MediaAudioPlayer::MediaAudioPlayer()
    : player_(std::make_unique<QMediaPlayer>()), stopTimer_(std::make_unique<QTimer>()) {
    stopTimer_->setSingleShot(true);
    stopTimer_->setTimerType(Qt::PreciseTimer);
    QMediaPlayer* player = player_.get();
    QObject::connect(stopTimer_.get(), &QTimer::timeout, player, [this] { checkStop(); });
    QObject::connect(player, &QMediaPlayer::positionChanged, player, [this](qint64 reported) {
        anchor_ = Anchor{reported / 1000.0, std::chrono::steady_clock::now()};
        // A report can show the end before the timer fires. The listener then hears ended from
        // reachEnd() in place of this position.
        if (stopAt_ && position() >= *stopAt_ - kStopTolerance) {
            reachEnd();
            return;
        }
        if (positionChanged) positionChanged(position());
    });
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::LoadedMedia) finishLoad(player_->duration() / 1000.0);
        if (status == QMediaPlayer::InvalidMedia) {
            finishLoad(std::unexpected(
                AudioPlayerError{AudioPlayerError::Kind::unreadable, player_->errorString().toStdString()}));
        }
        // The file ran out before any range's end did. Clearing both keeps the timer from
        // announcing the end a second time.
        if (status == QMediaPlayer::EndOfMedia) {
            stopAt_.reset();
            stopTimer_->stop();
            if (ended) ended();
        }
    });
    QObject::connect(player, &QMediaPlayer::errorOccurred, player,
                     [this](QMediaPlayer::Error error, const QString& text) {
                         if (error != QMediaPlayer::NoError) finishLoad(std::unexpected(errorOf(error, text)));
                     });
}

// Members are destroyed in reverse order of declaration, so without the reset the player would go
// last.
MediaAudioPlayer::~MediaAudioPlayer() {
    // The player goes first: its signals must not reach the timer or the output.
    player_.reset();
}

Task<std::expected<double, AudioPlayerError>> MediaAudioPlayer::load(std::filesystem::path path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        co_return std::unexpected(AudioPlayerError{AudioPlayerError::Kind::missing, {}});
    }
    if (QMediaDevices::audioOutputs().isEmpty()) {
        co_return std::unexpected(AudioPlayerError{AudioPlayerError::Kind::noOutput, {}});
    }
    // Whoever still awaits an earlier load gets this failure. The checks above come first, so a
    // missing path or output leaves that load and the current file alone.
    finishLoad(std::unexpected(AudioPlayerError{AudioPlayerError::Kind::failed, "another file was loaded"}));
    // A file played to its end reports itself loaded again as it stops, and the file already set
    // reports nothing when set again: neither is this load's answer, so both happen before it is
    // awaited.
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(std::filesystem::absolute(path).string()));
    player_->stop();
    if (player_->source() == url) player_->setSource(QUrl());
    const Loaded loaded;
    // Set before setSource, because finishLoad() drops any answer that comes while no load is
    // pending.
    loading_ = loaded;
    stopAt_.reset();
    stopTimer_->stop();
    if (!output_) {
        output_ = std::make_unique<QAudioOutput>();
        player_->setAudioOutput(output_.get());
    }
    // Done on every load, so that a default device changed since the last one is picked up.
    output_->setDevice(QMediaDevices::defaultAudioOutput());
    player_->setSource(url);
    std::expected<double, AudioPlayerError> outcome = co_await loaded;
    co_return outcome;
}

void MediaAudioPlayer::play(double from, std::optional<double> to) {
    // Resuming where the player already stands needs no seek: at 2.003 s, a request for 2.0 s just
    // plays on.
    if (std::abs(position() - from) > kStopTolerance) player_->setPosition(milliseconds(from));
    anchor_.reset();
    stopAt_ = to;
    player_->play();
    if (stopAt_) scheduleStop();
}

void MediaAudioPlayer::pause() {
    stopTimer_->stop();
    player_->pause();
    anchor_.reset();
}

void MediaAudioPlayer::seek(double seconds) {
    player_->setPosition(milliseconds(seconds));
    anchor_.reset();
    if (stopAt_ && isPlaying()) scheduleStop();
}

void MediaAudioPlayer::setRate(double rate) {
    // Time so far has to count at the old rate. Anchored at 10 s, two seconds at rate 1 give 12;
    // one more at rate 2 gives 14, where the old anchor would give 16.
    if (anchor_) anchor_ = Anchor{position(), std::chrono::steady_clock::now()};
    player_->setPlaybackRate(rate);
    if (stopAt_ && isPlaying()) scheduleStop();
}

// An anchor at 10 s, 0.06 s old at rate 1.5, gives 10.09 s. The estimate is capped at the duration
// once that is known; when not playing, the player's own figure counts.
double MediaAudioPlayer::position() const {
    if (!anchor_ || !isPlaying()) return player_->position() / 1000.0;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - anchor_->at).count();
    const double estimate = anchor_->position + elapsed * player_->playbackRate();
    const double duration = player_->duration() / 1000.0;
    return duration > 0 ? std::min(estimate, duration) : estimate;
}

bool MediaAudioPlayer::isPlaying() const { return player_->playbackState() == QMediaPlayer::PlayingState; }

void MediaAudioPlayer::finishLoad(std::expected<double, AudioPlayerError> outcome) {
    // Only the first answer settles a load; status changes and errors with no load pending end
    // here.
    if (!loading_) return;
    loading_->complete(std::move(outcome));
    loading_.reset();
}

// Needs stopAt_ set. With 1.2 s left at rate 1.5 the timer gets 800 ms; rounding up avoids firing
// early, and an end already passed gives 0. Starting the timer again replaces its earlier run.
void MediaAudioPlayer::scheduleStop() {
    const double rate = player_->playbackRate() > 0 ? player_->playbackRate() : 1.0;
    const double remaining = (*stopAt_ - position()) / rate;
    stopTimer_->start(static_cast<int>(std::ceil(std::max(0.0, remaining) * 1000.0)));
}

void MediaAudioPlayer::checkStop() {
    // play() without an end leaves a running timer alone, so one from an earlier range can fire
    // here.
    if (!stopAt_) return;
    if (position() >= *stopAt_ - kStopTolerance) {
        reachEnd();
        return;
    }
    // Playing began later than asked, or the position lags: wait for the rest.
    scheduleStop();
}

void MediaAudioPlayer::reachEnd() {
    const double end = *stopAt_;
    // Cleared before the player is touched: setPosition can report a position, and with the end
    // still set that report would come back here.
    stopAt_.reset();
    stopTimer_->stop();
    player_->pause();
    // Paused at the range's end as far as anyone can hear; the backend's own figure lags.
    player_->setPosition(milliseconds(end));
    anchor_.reset();
    // Called last, so a handler that starts the next range does not have its state cleared
    // afterwards.
    if (ended) ended();
}

}  // namespace nolt
