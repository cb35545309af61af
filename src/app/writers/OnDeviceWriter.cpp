/*
 * Answers both model operations with a fixed error and splits long text into pieces for writers
 * that work section by section. The splitter walks the text by grapheme, not byte, so a cut never
 * falls inside a character.
 */
#include "app/writers/OnDeviceWriter.h"

#include "core/text/Graphemes.h"
#include "core/text/Whitespace.h"

namespace nolt::OnDeviceWriter {

namespace {

// The reason this computer gives for the model being unavailable: there is none to use.
constexpr const char* kNotEligible =
    "The platform's built-in model isn't available on this computer. Choose another writing provider.";
constexpr const char* kAnswerUnavailable =
    "The platform's built-in model is unavailable. Check its setup in Settings or choose another writing provider.";

}  // namespace

Task<std::expected<AIResult, AIError>> write(std::string, std::string, std::string) {
    co_return std::unexpected(AIError::providerMessage(kNotEligible));
}

Task<std::expected<AIResult, AIError>> answerOnDevice(std::string, std::string) {
    co_return std::unexpected(AIError::providerMessage(kAnswerUnavailable, AppPlace::aiSettings));
}

// With limit 10 and 25 characters, the first window is 0 to 9 and the search runs from 9 down to
// 5. A blank at 7 gives cut 8, and the next piece starts at 8.
std::vector<std::string> chunks(std::string_view text, int64_t limit) {
    const std::vector<std::string_view> characters = Graphemes::characters(text);
    const auto size = static_cast<int64_t>(characters.size());
    // Limits below 2, negative ones included, become 1, so each round moves `start` forward and
    // the loop ends.
    const int64_t span = limit < 2 ? 1 : limit;
    const int64_t half = limit < 2 ? 1 : limit / 2;
    std::vector<std::string> pieces;
    for (int64_t start = 0; start < size;) {
        const int64_t end = std::min(start + span, size);
        int64_t cut = end;
        // The last window is taken whole, without looking for a blank. With a limit below 2 there
        // is no second half to search.
        if (start + span < size && start + half < end) {
            for (int64_t at = end - 1; at >= start + half; --at) {
                if (Whitespace::isBlank(characters[static_cast<size_t>(at)])) {
                    cut = at + 1;
                    break;
                }
            }
        }
        // The piece is spanned from the first character's pointer to the end of the last, which
        // relies on the views lying in order in the one buffer behind `text`.
        const char* first = characters[static_cast<size_t>(start)].data();
        const std::string_view last = characters[static_cast<size_t>(cut - 1)];
        const std::string_view piece =
            Whitespace::trimmed(std::string_view(first, static_cast<size_t>(last.data() + last.size() - first)));
        if (!piece.empty()) pieces.emplace_back(piece);
        start = cut;
    }
    if (pieces.empty()) pieces.emplace_back();
    return pieces;
}

}  // namespace nolt::OnDeviceWriter
