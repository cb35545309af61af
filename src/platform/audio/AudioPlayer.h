// Plays one saved recording to the default sound output: the whole file, or a range of it (a
// transcript passage, an evidence clip), at a chosen rate. Positions are seconds from the start
// of the file.
//
// Threads: main thread only; the events are called there. The player must outlive the task of
// load().
#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/async/Task.h"
#include "platform/audio/AudioPlayerError.h"

namespace nolt {

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    // Opens the file at `path` in place of the one loaded, paused at its start; gives its
    // length in seconds. A load begun while another waits answers that one with `failed`.
    virtual Task<std::expected<double, AudioPlayerError>> load(std::filesystem::path path) = 0;
    // Plays from `from`; with `to`, pauses there and reports the end. Needs a loaded file.
    virtual void play(double from, std::optional<double> to = std::nullopt) = 0;
    // Pauses where it is; play() from position() goes on.
    virtual void pause() = 0;
    // Moves to `seconds`, playing on if it was playing; a range's end stays.
    virtual void seek(double seconds) = 0;
    // The speed, 1 for as recorded.
    virtual void setRate(double rate) = 0;

    virtual double position() const = 0;
    virtual bool isPlaying() const = 0;

    // The position moved while playing, or by a seek (as the media framework reports it).
    std::function<void(double seconds)> positionChanged;
    // Playing stopped at the range's end or at the end of the file.
    std::function<void()> ended;
};

}  // namespace nolt
