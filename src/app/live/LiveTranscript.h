// The live text of one source: its final passages in time order and at most one volatile
// passage (words still being recognized), on the recording's session clock, with the rule by
// which each recognizer result updates it. A plain value, owned by the live transcript
// controller on the main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nolt {

struct LivePassage {
    double start = 0;
    double end = 0;
    std::string text;

    bool operator==(const LivePassage&) const = default;
};

struct LiveRecognizerResult {
    LivePassage passage;
    bool isFinal = false;
    // Up to where every result is final, when the recognizer knows.
    std::optional<double> settledThrough;

    bool operator==(const LiveRecognizerResult&) const = default;
};

struct LiveTranscript {
    std::vector<LivePassage> finalized;
    std::optional<LivePassage> volatilePassage;

    // A final passage replaces the volatile one it covers and any final one of the same start;
    // a volatile one replaces the volatile one unless final text already covers it. Texts are
    // trimmed; an empty one adds nothing.
    void apply(const LivePassage& passage, bool isFinal);
    // The largest end of the final passages; 0 without one.
    double settledThrough() const;

    bool operator==(const LiveTranscript&) const = default;
};

// Whether `text` holds a letter, mark or digit: a result without one carries no words.
bool hasWords(const std::string& text);

}  // namespace nolt
