/*
 * Compares two plans for the same request and builds either a refusal or an alert from the
 * difference. What the full plan deletes beyond the strict one is the protected part, and its
 * count decides the extra paragraph and the extra button. Buttons and choices are filled in step,
 * since a button's position is what links it to its choice.
 */
#include "app/cost/AudioDeletionConfirmation.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "core/text/ByteCountText.h"

namespace nolt {

namespace {

std::string joined(const std::set<std::string>& texts, std::string_view separator) {
    std::string text;
    for (const std::string& piece : texts) text += (text.empty() ? "" : std::string(separator)) + piece;
    return text;
}

}  // namespace

AudioDeletionConfirmation AudioDeletionConfirmation::of(const RetentionPlanner::Plan& strict,
                                                        const RetentionPlanner::Plan& full) {
    AudioDeletionConfirmation confirmation;
    if (full.isEmpty()) {
        // The refusal blames a busy meeting if the strict plan kept even one item for that reason;
        // otherwise there was no audio to delete.
        const bool busy = std::ranges::any_of(strict.protectedItems, [](const auto& entry) {
            return entry.second == RetentionPlanner::Protection::busy;
        });
        confirmation.refusal = std::string(busy ? busyRefusal : nothingRefusal);
        return confirmation;
    }
    const std::size_t strictCount = strict.deletions.size();
    // The counts are unsigned, so the min keeps the difference from wrapping: 5 full and 2 strict
    // give 3, and a strict count above the full one gives 0.
    const std::size_t extra = full.deletions.size() - std::min(full.deletions.size(), strictCount);

    Prompt& prompt = confirmation.prompt;
    prompt.kind = Prompt::Kind::alert;
    prompt.title = strictCount >= 1
                       ? fmt::format("Delete {} recording{} ({})?", strictCount, strictCount == 1 ? "" : "s",
                                     ByteCountText::file(strict.deletionBytes()))
                       : "All of this audio is protected";
    // A set names a meeting once however many of its recordings go, in sorted order; different
    // meetings with the same title also merge into one name.
    std::set<std::string> titles;
    for (const RetentionPlanner::Item& item : full.deletions) titles.insert(item.meetingTitle);
    prompt.message = "Meetings: " + joined(titles, ", ") +
                     "\n\nNotes, transcripts and attachments are kept. The recordings cannot be replayed afterwards, "
                     "and this cannot be undone.";
    if (extra >= 1) {
        // Ten recordings kept for the same reason give one explanation. Protections that cannot be
        // overridden are left out.
        std::set<std::string> reasons;
        for (const auto& [item, protection] : strict.protectedItems) {
            if (RetentionPlanner::overridable(protection))
                reasons.insert(std::string(RetentionPlanner::explanation(protection)));
        }
        prompt.message += fmt::format("\n\n{} more recording{} protected: {}", extra, extra == 1 ? " is" : "s are",
                                      joined(reasons, " "));
    }

    const std::string alsoProtected = fmt::format("Also delete protected audio ({})", extra);
    if (strictCount >= 1) {
        prompt.buttons.push_back({"Delete audio", PromptButton::Role::primary});
        confirmation.choices.push_back(Choice::deleteUnprotected);
        if (extra >= 1) {
            prompt.buttons.push_back({alsoProtected, PromptButton::Role::destructive});
            confirmation.choices.push_back(Choice::deleteAll);
        }
    } else {
        // Everything is protected: deleting means deleting the protected audio.
        prompt.buttons.push_back({"Delete audio", PromptButton::Role::primary});
        // The full plan is not empty here, so extra is at least 1 and the message above has
        // already said why the audio is protected.
        confirmation.choices.push_back(Choice::deleteAll);
    }
    prompt.buttons.push_back({"Cancel", PromptButton::Role::cancel});
    confirmation.choices.push_back(Choice::cancel);
    return confirmation;
}

}  // namespace nolt
