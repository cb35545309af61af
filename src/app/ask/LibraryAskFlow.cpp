/*
 * Both rules read the same built prompt and keep no state: one counts its sources for the consent
 * text, the other turns the answer's citation numbers back into a source to find a meeting.
 */
#include "app/ask/LibraryAskFlow.h"

#include <algorithm>

#include "core/text/CountText.h"

namespace nolt::LibraryAskFlow {

std::optional<std::string> offDeviceNotice(const ModelChoice& choice, const LibraryAskPrompt::Built& built) {
    if (!choice.provider().sendsDataOffDevice()) return std::nullopt;
    const std::size_t excerpts = built.sources.size();
    const std::size_t meetings = built.meetingCount();
    std::string text = "Sends your question and " + std::to_string(excerpts) + " excerpt" + (excerpts == 1 ? "" : "s") +
                       " from " + std::to_string(meetings) + " meeting" + (meetings == 1 ? "" : "s") + " (~" +
                       CountText::grouped(built.characterCount()) + " characters) to " +
                       std::string(choice.providerName()) + " \u00B7 " + choice.model + ".";
    // One attachment is enough; the sentence appears once however many there are.
    const bool material = std::any_of(built.sources.begin(), built.sources.end(), [](const AskEvidence& source) {
        return source.kind == AskEvidence::Kind::attachment;
    });
    if (material) text += " Includes meeting material text (allowed in Privacy).";
    return text;
}

std::optional<UUID> usageMeetingID(const LibraryAskAnswer& answer, const LibraryAskPrompt::Built& built) {
    if (!answer.cited.empty()) {
        const std::int64_t first = answer.cited.front();
        // Citations count from 1, so 2 means sources[1]. With three sources a leading 0 or 4 fails
        // this test and the first source's meeting is used; later citations are not tried.
        if (first >= 1 && first <= static_cast<std::int64_t>(built.sources.size())) {
            return built.sources[static_cast<std::size_t>(first - 1)].meetingID;
        }
    }
    if (!built.sources.empty()) return built.sources.front().meetingID;
    return std::nullopt;
}

}  // namespace nolt::LibraryAskFlow
