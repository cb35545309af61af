// AudioPlayer on Qt Multimedia: a QMediaPlayer into a QAudioOutput on the default device. The
// app pins Qt's FFmpeg backend (QT_MEDIA_BACKEND=ffmpeg), which reads the recordings' M4A and
// WAV files. That backend reports its position about every 90 ms of playing, so while playing
// the position is the last report moved on by the time since it at the current rate. A range's
// end is kept by a precise timer set from the remaining time, checked against that position
// when it fires, so a clip stops within milliseconds of its end.
//
// The output is made on the first load: making it starts Qt's sound-server connection and the
// thread behind it, which then live until the process ends. Qt ends them among the libraries'
// exit-time destructors, where it can abort inside libpulse, so a program that plays ends with
// endProcess (ProcessEnd.h); one that never plays audio keeps neither.
//
// Main thread, inside a Qt application.
#pragma once

#include <chrono>
#include <memory>

#include "core/async/Completion.h"
#include "platform/audio/AudioPlayer.h"

class QAudioOutput;
class QMediaPlayer;
class QTimer;

namespace nolt {

class MediaAudioPlayer final : public AudioPlayer {
public:
    MediaAudioPlayer();
    ~MediaAudioPlayer() override;
    MediaAudioPlayer(const MediaAudioPlayer&) = delete;
    MediaAudioPlayer& operator=(const MediaAudioPlayer&) = delete;

    Task<std::expected<double, AudioPlayerError>> load(std::filesystem::path path) override;
    void play(double from, std::optional<double> to = std::nullopt) override;
    void pause() override;
    void seek(double seconds) override;
    void setRate(double rate) override;
    double position() const override;
    bool isPlaying() const override;

private:
    using Loaded = Completion<std::expected<double, AudioPlayerError>>;

    void finishLoad(std::expected<double, AudioPlayerError> outcome);
    void scheduleStop();
    void checkStop();
    void reachEnd();

    std::unique_ptr<QMediaPlayer> player_;
    // Null until the first load.
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QTimer> stopTimer_;
    std::optional<Loaded> loading_;
    std::optional<double> stopAt_;
    // The backend's last report while playing, and when it came.
    struct Anchor {
        double position;
        std::chrono::steady_clock::time_point at;
    };
    std::optional<Anchor> anchor_;
};

}  // namespace nolt
