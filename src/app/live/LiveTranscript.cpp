#include "app/live/LiveTranscript.h"

#include <algorithm>

#include "core/text/CharacterProperties.h"

namespace nolt {

namespace {

std::string trimmed(const std::string& text) {
    constexpr const char* blanks = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

}  // namespace

void LiveTranscript::apply(const LivePassage& passage, bool isFinal) {
    const std::string text = trimmed(passage.text);
    if (isFinal) {
        if (volatilePassage && volatilePassage->start < passage.end) volatilePassage.reset();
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
    for (const LivePassage& passage : finalized) settled = std::max(settled, passage.end);
    return settled;
}

bool hasWords(const std::string& text) { return !CharacterProperties::alphanumericRuns(text).empty(); }

}  // namespace nolt
