// A player of saved recordings that hears each range through at once: it notes what it is asked
// in the shared log as FakeAudioPlayer does, and on the loop's next turn stands at the range's
// end (or the file's) and reports the end, as a passage listened to its end would. A pause or
// another play before then wins.
//
// Header-only; the loop's thread. The loop and the log must outlive it.
#pragma once

#include <cstdint>
#include <memory>

#include "app/pipeline/FakeAudioPlayer.h"
#include "core/async/MainLoop.h"

namespace nolt::test {

class PlaysThroughPlayer final : public AudioPlayer {
public:
    PlaysThroughPlayer(MainLoop& loop, PlayerLog& log) : loop_(loop), log_(log), player_(log) {
        player_.ended = [this] {
            if (ended) ended();
        };
    }

    Task<std::expected<double, AudioPlayerError>> load(std::filesystem::path path) override {
        ++*turn_;
        co_return co_await player_.load(std::move(path));
    }
    void play(double from, std::optional<double> to) override {
        player_.play(from, to);
        const std::uint64_t turn = ++*turn_;
        loop_.post([this, turn, current = std::weak_ptr(turn_), to] {
            const std::shared_ptr<std::uint64_t> now = current.lock();
            if (!now || *now != turn || !player_.isPlaying()) return;
            player_.seek(to.value_or(log_.length));
            if (positionChanged) positionChanged(player_.position());
            player_.reachEnd();
        });
    }
    void pause() override {
        ++*turn_;
        player_.pause();
    }
    void seek(double seconds) override { player_.seek(seconds); }
    void setRate(double rate) override { player_.setRate(rate); }
    double position() const override { return player_.position(); }
    bool isPlaying() const override { return player_.isPlaying(); }

private:
    MainLoop& loop_;
    PlayerLog& log_;
    FakeAudioPlayer player_;
    // Counts the requests; a posted end belongs to the play it was posted for. Gone with the
    // player, so an end posted before it went does nothing.
    std::shared_ptr<std::uint64_t> turn_ = std::make_shared<std::uint64_t>(0);
};

}  // namespace nolt::test
