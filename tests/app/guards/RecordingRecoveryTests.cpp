// The recovery list over meetings built as a person's library holds them: what each kind of
// waiting work is called, which may be processed, the search, and the order; and the sentence
// that says where processing runs.
#include "app/guards/RecordingRecovery.h"

#include <gtest/gtest.h>

#include <set>

namespace nolt {
namespace {

using Source = AudioArtifact::Source;
using RecordingRecovery::Kind;

AudioArtifact recording(std::string path) {
    return AudioArtifact{.source = Source::microphone, .relativePath = std::move(path)};
}

// Stands in for the store and the disk: a part counts as present unless its relative path is in
// missing, so no audio file is needed.
struct Library {
    std::vector<Meeting> meetings;
    std::set<std::string> missing;

    // The returned reference points into the vector, and the next add may move the meetings
    // elsewhere. Finish filling one meeting before adding another.
    Meeting& add(std::string title, double createdAt) {
        Meeting& meeting = meetings.emplace_back(Timestamp(createdAt));
        meeting.title = std::move(title);
        meeting.state = Meeting::State::ready;
        return meeting;
    }
    // Builds the pointers afresh on each call, so they are good for that call even after the
    // vector has grown. The callback answers whether a part's audio is there.
    std::vector<RecordingRecovery::Item> items(std::string_view query = {}) const {
        std::vector<const Meeting*> all;
        for (const Meeting& meeting : meetings) all.push_back(&meeting);
        return RecordingRecovery::items(all, query, [this](const Meeting&, const AudioArtifact& part) {
            return !missing.contains(part.relativePath);
        });
    }
};

TEST(RecordingRecovery, EachKindOfWaitingWorkHasItsHeadingAndWhetherItCanRun) {
    Library library;
    Meeting& pending = library.add("Interrupted standup", 10);
    pending.audio = {recording("microphone-A-001.m4a")};
    // The first part is transcribed but its file is gone; the second is present and not yet
    // transcribed. So one recording is reported missing, and the meeting can still be processed,
    // with transcription, for the sake of the second.
    Meeting& lost = library.add("Lost audio", 20);
    lost.audio = {recording("microphone-B-001.m4a"), recording("microphone-B-002.m4a")};
    lost.transcribedArtifactIDs = {lost.audio[0].id};
    library.missing = {"microphone-B-001.m4a"};
    // Failed with neither audio nor transcript: it is listed for attention, but there is nothing
    // to process.
    Meeting& failed = library.add("Failed notes", 30);
    failed.state = Meeting::State::failed;
    Meeting& transcript = library.add("Transcript only", 40);
    transcript.audio = {recording("microphone-C-001.m4a")};
    // Audio that was removed on purpose counts neither as saved nor as missing. With the
    // transcript kept and no enhanced notes, only the writing of notes remains, so transcribeAudio
    // is false.
    transcript.audio[0].removedAt = Timestamp(41);
    transcript.generatedTranscript = "[00:01 Mic] hello";
    // Transcribed and with its notes written, so nothing waits and it must stay off the list. The
    // meeting still recording and the one with only rough notes stay off it too, which leaves four
    // of the seven.
    Meeting& done = library.add("Done", 50);
    done.audio = {recording("microphone-D-001.m4a")};
    done.transcribedArtifactIDs = {done.audio[0].id};
    done.generatedTranscript = "[00:01 Mic] hi";
    done.enhancedNotes = "## Summary";
    library.add("Recording now", 60).state = Meeting::State::recording;
    library.add("Rough notes only", 70).roughNotes = "agenda";

    const std::vector<RecordingRecovery::Item> items = library.items();
    // Stops the test here on a wrong count, since the lines below index up to items[3].
    ASSERT_EQ(items.size(), 4u);
    // Attention first, newest first.
    EXPECT_EQ(items[0].meeting.title, "Failed notes");
    // Creation times come out as 30, 20, 40, 10: the two needing attention go before the newer
    // transcript from 40, and each group runs from newest to oldest.
    EXPECT_EQ(items[0].title, "Work needs attention");
    EXPECT_FALSE(items[0].canProcess);
    EXPECT_EQ(items[1].title, "Recording unavailable");
    EXPECT_EQ(items[1].kind, Kind::attention);
    EXPECT_EQ(items[1].missingCount, 1);
    EXPECT_TRUE(items[1].canProcess);
    EXPECT_TRUE(items[1].transcribeAudio);
    EXPECT_TRUE(items[1].detail.starts_with("1 recording is missing or empty."));
    EXPECT_EQ(items[2].title, "Transcript ready for notes");
    EXPECT_EQ(items[2].savedCount, 0);
    EXPECT_FALSE(items[2].transcribeAudio);
    EXPECT_EQ(items[3].title, "Audio ready to process");
    EXPECT_EQ(items[3].kind, Kind::unfinished);
    EXPECT_TRUE(items[3].canProcess);
}

TEST(RecordingRecovery, TheSearchLooksAtTitlesOnlyIgnoringCaseAccentsAndSurroundingSpace) {
    Library library;
    Meeting& meeting = library.add("Café planning", 10);
    meeting.audio = {recording("microphone-A-001.m4a")};
    meeting.roughNotes = "budget";
    // A query of only white space is trimmed to nothing and so matches every meeting, as no query
    // does.
    EXPECT_EQ(library.items(" \n").size(), 1u);
    EXPECT_EQ(library.items("CAFE").size(), 1u);
    // The word stands in the rough notes, not in the title, so it finds nothing.
    EXPECT_TRUE(library.items("budget").empty());
}

TEST(RecordingRecovery, TheDescriptionNamesTheProvidersAndWhetherContentLeavesThisComputer) {
    RecordingRecovery::Item item;
    item.transcribeAudio = true;
    DevicePreferences device;
    device.transcription = ModelChoice(AIProvider::whisper, "base");
    // Whisper transcribes here, but the model name ending in "cloud" is enough for the sentence to
    // warn that content can leave, although the provider is Ollama.
    device.writing = ModelChoice(AIProvider::ollama, "llama3:cloud");
    EXPECT_EQ(RecordingRecovery::processingDescription(item, device),
              "Uses " + std::string(device.transcription.provider().displayName()) + " \u2192 " +
                  std::string(device.writing.provider().displayName()) +
                  ". This selection can send meeting content off this computer.");
    // With no audio to transcribe, only the writing provider is named, though a transcription
    // model is still chosen.
    item.transcribeAudio = false;
    device.writing = ModelChoice(AIProvider::embeddedLlama, "model");
    EXPECT_EQ(RecordingRecovery::processingDescription(item, device),
              "Uses " + std::string(device.writing.provider().displayName()) +
                  ". This selection processes on this computer.");
}

}  // namespace
}  // namespace nolt
