/*
 * Folds recognizer results into a list of final passages sorted by start, plus one provisional
 * passage that gives way as final text arrives.
 */
#include "app/live/LiveTranscript.h"

#include <algorithm>

#include "core/text/CharacterProperties.h"
#include "core/text/Whitespace.h"

namespace nolt {

void LiveTranscript::apply(const LivePassage& passage, bool isFinal) {
    const std::string text(Whitespace::trimmed(passage.text));
    if (isFinal) {
        // After a final passage of 0 to 5 s, volatile words starting at 4 s go and those starting
        // at 5 s stay.
        if (volatilePassage && volatilePassage->start < passage.end) volatilePassage.reset();
        // Done before the empty check, so an empty final result removes an earlier one of the same
        // start.
        std::erase_if(finalized, [&](const LivePassage& old) { return old.start == passage.start; });
        if (text.empty()) return;
        const auto at = std::upper_bound(finalized.begin(), finalized.end(), passage.start,
                                         [](double start, const LivePassage& old) { return start < old.start; });
        finalized.insert(at, {passage.start, passage.end, text});
        return;
    }
    if (settledThrough() >= passage.end) return;
    if (text.empty()) {
        volatilePassage.reset();
    } else {
        volatilePassage = LivePassage{passage.start, passage.end, text};
    }
}

double LiveTranscript::settledThrough() const {
    double settled = 0;
    // Scans them all because passages are sorted by start, and the last need not end latest.
    for (const LivePassage& passage : finalized) settled = std::max(settled, passage.end);
    return settled;
}

bool hasWords(const std::string& text) { return !CharacterProperties::alphanumericRuns(text).empty(); }

}  // namespace nolt
