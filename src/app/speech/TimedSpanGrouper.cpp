/*
 * Walks the tokens once, gathering pointers to them in an open group that flush turns into a
 * passage and empties. The pointers refer to the caller's tokens, which must stay in place during
 * the call.
 */
#include "app/speech/TimedSpanGrouper.h"

#include <algorithm>
#include <cmath>

#include "core/text/Whitespace.h"

namespace nolt::TimedSpanGrouper {

namespace {

bool endsSentence(std::string_view text) {
    const std::string_view trimmed = Whitespace::trimmed(text);
    return !trimmed.empty() && (trimmed.back() == '.' || trimmed.back() == '?' || trimmed.back() == '!');
}

void flush(std::vector<const TimedToken*>& group, double duration, std::vector<TimedText>& out) {
    if (group.empty()) return;
    std::string joined;
    for (const TimedToken* token : group) joined += token->text;
    std::string text(Whitespace::trimmed(joined));
    if (!text.empty()) {
        double start = group.front()->start >= 0 ? group.front()->start : 0;  // NaN fails the test too
        start = std::min(start, duration);
        const double last = group.back()->end;
        // An end that is NaN or before the start becomes the start, which leaves no length, and
        // the test below then drops the passage.
        double end = start <= last ? last : start;
        end = std::min(end, duration);
        // Text without length is lost: in 10 s of audio, a group from 20 to 21 is clamped to 10
        // and 10.
        if (start < end) out.push_back({start, end, std::move(text)});
    }
    group.clear();
}

}  // namespace

std::vector<TimedText> passages(std::span<const TimedToken> tokens, const std::string& fallbackText, double duration) {
    if (!(duration >= 0) || !std::isfinite(duration)) duration = 0;
    std::vector<TimedText> out;
    std::vector<const TimedToken*> group;
    for (const TimedToken& token : tokens) {
        // Tested before the token is added, so a late token opens the next passage: after an end
        // at 4, a start at 7 closes the group.
        if (!group.empty() &&
            (token.start - group.front()->start >= kLongestSpan || token.start - group.back()->end >= kPause)) {
            flush(group, duration, out);
        }
        group.push_back(&token);
        if (endsSentence(token.text) && token.end - group.front()->start >= kShortestSentence)
            flush(group, duration, out);
    }
    flush(group, duration, out);
    if (out.empty()) out.push_back({0, duration, fallbackText});
    return out;
}

}  // namespace nolt::TimedSpanGrouper
