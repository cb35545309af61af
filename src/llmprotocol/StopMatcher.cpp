#include "llmprotocol/StopMatcher.h"

#include "core/text/Graphemes.h"

#include <algorithm>

namespace nolt {

namespace {

// The byte offsets where the characters of `text` begin, and its length last.
std::vector<size_t> characterBoundaries(std::string_view text) {
    std::vector<size_t> boundaries{0};
    for (std::string_view character : Graphemes::characters(text)) {
        boundaries.push_back(static_cast<size_t>(character.data() + character.size() - text.data()));
    }
    return boundaries;
}

}  // namespace

StopMatcher::StopMatcher(std::vector<std::string> stops) {
    for (std::string& stop : stops) {
        if (stop.empty()) {
            continue;
        }
        std::vector<size_t> boundaries = characterBoundaries(stop);
        // The boundaries are 0, the end of each character and the end of the text; the proper
        // prefixes end at the inner ones.
        std::vector<size_t> prefixes(boundaries.begin() + 1, boundaries.end() - 1);
        prepared_.push_back({stop, std::move(prefixes)});
        stops_.push_back(std::move(stop));
    }
}

std::string StopMatcher::feed(std::string_view text) {
    if (stopped_) {
        return {};
    }
    held_.append(text);

    size_t earliest = std::string::npos;
    for (const Stop& stop : prepared_) {
        earliest = std::min(earliest, held_.find(stop.text));
    }
    if (earliest != std::string::npos) {
        stopped_ = true;
        std::string shown = held_.substr(0, earliest);
        held_.clear();
        return shown;
    }

    // The longest end of the held text that is the beginning of some stop string.
    const std::vector<size_t> boundaries = characterBoundaries(held_);
    const size_t characters = boundaries.size() - 1;
    size_t keep = 0;
    for (const Stop& stop : prepared_) {
        for (size_t j = std::min(characters, stop.prefixBytes.size()); j > keep; --j) {
            const size_t from = boundaries[characters - j];
            if (std::string_view(held_).substr(from) ==
                std::string_view(stop.text).substr(0, stop.prefixBytes[j - 1])) {
                keep = j;
                break;
            }
        }
    }
    const size_t split = boundaries[characters - keep];
    std::string shown = held_.substr(0, split);
    held_.erase(0, split);
    return shown;
}

std::string StopMatcher::flush() {
    std::string rest;
    rest.swap(held_);
    return stopped_ ? std::string() : rest;
}

}  // namespace nolt
