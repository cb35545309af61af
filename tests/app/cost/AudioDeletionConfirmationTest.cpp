// What the person is asked before audio is deleted, for each mix of deletable, protected and
// busy recordings.
#include <gtest/gtest.h>

#include "app/cost/AudioDeletionConfirmation.h"

namespace nolt {
namespace {

using Protection = RetentionPlanner::Protection;

// The ids are random, so two items with the same title belong to different meetings. The tests
// choose only the title and the size.
RetentionPlanner::Item item(std::string title, std::int64_t bytes) {
    return {.meetingID = UUID::random(),
            .meetingTitle = std::move(title),
            .artifactID = UUID::random(),
            .relativePath = "microphone-1.m4a",
            .byteCount = bytes};
}

// Keeps the order of the buttons, which the tests compare along with their text.
std::vector<std::string> labels(const AudioDeletionConfirmation& confirmation) {
    std::vector<std::string> all;
    for (const PromptButton& button : confirmation.prompt.buttons) all.push_back(button.label);
    return all;
}

TEST(AudioDeletionConfirmation, refusesWhenNothingCanGoAndSaysWhy) {
    RetentionPlanner::Plan busy;
    busy.protectedItems = {{item("Sync", 10), Protection::busy}};
    // The first plan holds what goes without touching protected audio, the second what goes if
    // that is included. Busy in both means no choice is left to offer, so a refusal takes the
    // place of the prompt.
    EXPECT_EQ(AudioDeletionConfirmation::of(busy, busy).refusal,
              "This meeting is recording or being processed. Try again when it finishes.");
    EXPECT_EQ(AudioDeletionConfirmation::of({}, {}).refusal, "There is no saved audio to delete.");
}

TEST(AudioDeletionConfirmation, countsSizesAndNamesWhatGoesAndOffersTheProtectedAudioApart) {
    // The three that go add up to 10 + 20 + 5 = 35 million bytes, shown as 35 MB with a megabyte
    // of a million bytes. Two share a title, which the message must name once.
    const RetentionPlanner::Item a = item("Weekly sync", 10'000'000), b = item("Budget", 20'000'000),
                                 c = item("Budget", 5'000'000), d = item("Weekly sync", 1);
    RetentionPlanner::Plan strict;
    strict.deletions = {a, b, c};
    strict.protectedItems = {{d, Protection::confirmedEvidence},
                             {item("Budget", 2), Protection::notTranscribed},
                             {item("Budget", 3), Protection::confirmedEvidence}};
    RetentionPlanner::Plan full;
    // Five deletions against three in the strict plan make the 2 offered apart. Three items are
    // protected, but the one of 3 bytes is not in this plan and so is not promised.
    full.deletions = {a, b, c, d, item("Budget", 2)};
    AudioDeletionConfirmation confirmation = AudioDeletionConfirmation::of(strict, full);
    EXPECT_FALSE(confirmation.refusal);
    EXPECT_EQ(confirmation.prompt.title, "Delete 3 recordings (35 MB)?");
    // Titles come sorted and without repeats. So do the reasons for protection, hence min and max:
    // the test holds whichever of the two texts sorts first.
    EXPECT_EQ(confirmation.prompt.message,
              "Meetings: Budget, Weekly sync\n\nNotes, transcripts and attachments are kept. The recordings cannot be "
              "replayed afterwards, and this cannot be undone.\n\n2 more recordings are protected: " +
                  std::min(std::string(RetentionPlanner::explanation(Protection::confirmedEvidence)),
                           std::string(RetentionPlanner::explanation(Protection::notTranscribed))) +
                  " " +
                  std::max(std::string(RetentionPlanner::explanation(Protection::confirmedEvidence)),
                           std::string(RetentionPlanner::explanation(Protection::notTranscribed))));
    EXPECT_EQ(labels(confirmation),
              (std::vector<std::string>{"Delete audio", "Also delete protected audio (2)", "Cancel"}));
    using Choice = AudioDeletionConfirmation::Choice;
    // Runs parallel to the buttons: the choice at an index is what the button at that index stands
    // for.
    EXPECT_EQ(confirmation.choices,
              (std::vector<Choice>{Choice::deleteUnprotected, Choice::deleteAll, Choice::cancel}));

    // Nothing protected: one recording, no third paragraph, no extra button.
    strict = {};
    strict.deletions = {a};
    // The same plan twice means that including protected audio would add nothing.
    confirmation = AudioDeletionConfirmation::of(strict, strict);
    EXPECT_EQ(confirmation.prompt.title, "Delete 1 recording (10 MB)?");
    EXPECT_EQ(confirmation.prompt.message.find("protected"), std::string::npos);
    EXPECT_EQ(labels(confirmation), (std::vector<std::string>{"Delete audio", "Cancel"}));
}

}  // namespace
}  // namespace nolt
