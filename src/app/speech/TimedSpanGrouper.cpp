#include "app/speech/TimedSpanGrouper.h"

#include <algorithm>
#include <cmath>

#include "core/text/Whitespace.h"

namespace nolt::TimedSpanGrouper {

namespace {

constexpr double kLongestPassage = 12;
constexpr double kLongestPause = 3;
constexpr double kShortestSentencePassage = 3;

bool endsSentence(const std::string& text) {
    const std::string_view trimmed = Whitespace::trimmed(text);
    return trimmed.ends_with('.') || trimmed.ends_with('?') || trimmed.ends_with('!');
}

}  // namespace

std::vector<TimedText> passages(const std::vector<TimedToken>& tokens, const std::string& fallbackText,
                                double duration) {
    const double length = std::isfinite(duration) && duration > 0 ? duration : 0;
    std::vector<TimedText> result;
    std::string text;
    double first = 0;
    double last = 0;
    bool open = false;
    auto close = [&] {
        if (!open) return;
        const std::string_view trimmed = Whitespace::trimmed(text);
        const double start = std::clamp(first, 0.0, length);
        const double end = std::clamp(last, 0.0, length);
        if (!trimmed.empty() && start < end) result.push_back(TimedText{start, end, std::string(trimmed)});
        text.clear();
        open = false;
    };
    for (const TimedToken& token : tokens) {
        if (open && (token.start - first >= kLongestPassage || token.start - last >= kLongestPause)) close();
        if (!open) {
            open = true;
            first = token.start;
        }
        text += token.text;
        last = token.end;
        if (endsSentence(token.text) && last - first >= kShortestSentencePassage) close();
    }
    close();
    if (result.empty()) result.push_back(TimedText{0, length, fallbackText});
    return result;
}

}  // namespace nolt::TimedSpanGrouper
