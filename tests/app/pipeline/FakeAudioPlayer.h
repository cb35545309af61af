// An AudioPlayer that plays nothing: it records what it was asked, answers loads at once with
// a fixed length or a chosen error, and reaches an end when the test says so; and a maker of
// such players. A shared PlayerLog outlives the players a test makes. Main thread.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioPlayerMaker.h"

namespace nolt::test {

struct PlayerLog {
    std::optional<AudioPlayerError> loadFailure;
    double length = 8.0;
    std::vector<std::filesystem::path> loaded;
    // Each play(): where from, and where to.
    std::vector<std::pair<double, std::optional<double>>> plays;
    // Players playing now.
    int playing = 0;
};

class FakeAudioPlayer final : public AudioPlayer {
public:
    explicit FakeAudioPlayer(PlayerLog& log) : log_(log) {}
    ~FakeAudioPlayer() override { pause(); }

    Task<std::expected<double, AudioPlayerError>> load(std::filesystem::path path) override {
        log_.loaded.push_back(path);
        pause();
        if (log_.loadFailure) co_return std::unexpected(*log_.loadFailure);
        co_return log_.length;
    }
    void play(double from, std::optional<double> to) override {
        log_.plays.emplace_back(from, to);
        position_ = from;
        if (!playing_) ++log_.playing;
        playing_ = true;
    }
    void pause() override {
        if (playing_) --log_.playing;
        playing_ = false;
    }
    void seek(double seconds) override { position_ = seconds; }
    void setRate(double) override {}
    double position() const override { return position_; }
    bool isPlaying() const override { return playing_; }

    // Plays to the range's end, or the file's.
    void reachEnd() {
        pause();
        if (ended) ended();
    }

private:
    PlayerLog& log_;
    bool playing_ = false;
    double position_ = 0;
};

// Makes fake players that share one log.
class FakeAudioPlayerMaker final : public AudioPlayerMaker {
public:
    explicit FakeAudioPlayerMaker(PlayerLog& log) : log_(log) {}
    std::unique_ptr<AudioPlayer> make() override { return std::make_unique<FakeAudioPlayer>(log_); }

private:
    PlayerLog& log_;
};

}  // namespace nolt::test
