// A timed piece of recognized text on its way into transcript passages: a word or a sub-word
// token that carries its own spacing (a token that starts a new word begins with a space).
// A plain value.
#pragma once

#include <string>

namespace nolt {

struct TimedToken {
    std::string text;
    // Seconds from the start of the audio.
    double start = 0;
    double end = 0;

    bool operator==(const TimedToken&) const = default;
};

}  // namespace nolt
