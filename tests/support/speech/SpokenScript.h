// The sentence that the speech tests have espeak-ng speak in one pinned voice, and how much of
// it a transcript holds. Synthetic speech is recognized imperfectly, so the tests count the
// script's words that come back instead of comparing texts. Header-only; any thread.
#pragma once

#include <cstddef>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace nolt::test::SpokenScript {

inline constexpr const char* text = "the meeting will start at ten o'clock tomorrow morning";

// espeak-ng's arguments that write the script to `file` in the pinned voice and pace.
inline std::vector<std::string> espeakArguments(const std::string& file) {
    return {"-v", "en-us+f2", "-s", "140", "-w", file, text};
}

inline std::set<std::string> wordsOf(const std::string& words) {
    std::set<std::string> found;
    std::istringstream stream(words);
    for (std::string word; stream >> word;) found.insert(word);
    return found;
}

// The words of the script that `transcript` holds too.
inline std::size_t wordsHeard(const std::string& transcript) {
    const std::set<std::string> heard = wordsOf(transcript);
    std::size_t found = 0;
    for (const std::string& word : wordsOf(text)) found += heard.count(word);
    return found;
}

}  // namespace nolt::test::SpokenScript
