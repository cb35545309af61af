// Streams generated text while holding back whatever could still become a stop string.
// `feed` returns the text that can be shown now; once a stop string occurs, the text before
// it is returned, the matcher is stopped and nothing more comes out. Lengths count
// user-perceived characters (grapheme clusters); occurrences are compared byte by byte.
// A plain value: one generation uses it from one thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nolt {

class StopMatcher {
public:
    // Empty stop strings are left out.
    explicit StopMatcher(std::vector<std::string> stops);

    std::string feed(std::string_view text);
    // What is held back (nothing once stopped); empties it.
    std::string flush();

    const std::vector<std::string>& stops() const { return stops_; }
    const std::string& held() const { return held_; }
    bool stopped() const { return stopped_; }

private:
    struct Stop {
        std::string text;
        // Byte length of the first j characters, for j = 1 .. characters - 1.
        std::vector<size_t> prefixBytes;
    };

    std::vector<std::string> stops_;
    std::vector<Stop> prepared_;
    std::string held_;
    bool stopped_ = false;
};

}  // namespace nolt
