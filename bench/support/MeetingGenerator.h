// Meetings for benchmarks: random identifiers and sentences from a seeded generator, so that
// every run measures the same library. A meeting has two one-hour tracks, rough and AI notes,
// tags and `passages` transcript passages. One thread.
#pragma once

#include "core/model/Meeting.h"

#include <cstdint>
#include <random>
#include <string>

namespace nolt::bench {

// Builds whole meetings from one random stream that ids and sentences share. Each call moves the
// stream on, so the same seed gives the same library only if the calls come in the same order; an
// added or removed draw changes everything generated after it.
class MeetingGenerator {
public:
    explicit MeetingGenerator(std::uint64_t seed) : random_(seed) {}

    UUID id() {
        UUID::Bytes bytes;
        for (std::uint8_t& byte : bytes) {
            byte = static_cast<std::uint8_t>(random_());
        }
        // Sets the version and variant bits of a version 4 UUID and keeps the other bits random:
        // 0xFF becomes 0x4F in byte 6 and 0xBF in byte 8.
        bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
        bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
        return UUID(bytes);
    }

    std::string sentence() {
        static const char* const words[] = {"the", "launch", "moves", "to",      "Friday", "because", "Zoë",  "found",
                                            "a",   "bug",    "in",    "billing", "so",     "we",      "wait", "for/QA"};
        std::string text;
        // Gives 6 to 23 words.
        const std::size_t count = 6 + random_() % 18;
        for (std::size_t i = 0; i < count; ++i) {
            text.append(i ? " " : "").append(words[random_() % std::size(words)]);
        }
        return text + ".";
    }

    Meeting meeting(std::size_t index, std::size_t passages) {
        // Meetings begin an hour apart by index, so index 2 is 7,200 s after index 0 and a higher
        // index is always newer.
        Meeting meeting(Timestamp(790'000'000.0 + 3'600.0 * static_cast<double>(index)));
        meeting.id = id();
        meeting.title = "Meeting " + std::to_string(index);
        meeting.startedAt = meeting.createdAt + 5;
        // The end lies 3,600 s after startedAt, which matches the duration of both tracks.
        meeting.endedAt = meeting.createdAt + 3'605;
        meeting.modifiedAt = meeting.endedAt;
        meeting.modifiedBy = "BENCH-MAC";
        meeting.roughNotes = sentence() + "\n" + sentence();
        for (int section = 0; section < 6; ++section) {
            // Each section has one "- " line, which NoteLineVerifier turns into one statement: six
            // per meeting, two of each kind.
            meeting.enhancedNotes += "## Topic\n- " + sentence() + "\n";
        }
        meeting.setTags({"Roadmap", "Q3"});
        for (std::int64_t track = 0; track < 2; ++track) {
            meeting.audio.push_back(
                AudioArtifact{.id = id(),
                              .source = track ? AudioArtifact::Source::system : AudioArtifact::Source::microphone,
                              .relativePath = "audio/track-" + std::to_string(track) + ".m4a",
                              .recordedAt = meeting.startedAt,
                              .byteCount = 28'000'000,
                              .durationSeconds = 3'600});
        }
        // Must follow the loop above, as the passages refer to the ids of the recordings.
        transcribe(meeting, passages);
        return meeting;
    }

    // Gives the meeting a generated transcript of `passages` passages in place of its own, taken
    // in turn from its first two recordings.
    void transcribe(Meeting& meeting, std::size_t passages) {
        meeting.transcriptSegments.clear();
        meeting.generatedTranscript.clear();
        double start = 0;
        for (std::size_t p = 0; p < passages; ++p) {
            // Needs at least two recordings as soon as there are two passages; with none, the
            // audio isn't touched.
            const AudioArtifact& track = meeting.audio[p % 2];
            meeting.transcriptSegments.push_back(TranscriptSegment{.id = id(),
                                                                   .audioArtifactID = track.id,
                                                                   .source = track.source,
                                                                   .startSeconds = start,
                                                                   .endSeconds = start + 4.25,
                                                                   .text = sentence()});
            meeting.generatedTranscript += meeting.transcriptSegments.back().text + "\n";
            // A passage lasts 4.25 s but the next starts after 3.5 s, so neighbours overlap by
            // 0.75 s: 0 to 4.25, then 3.5 to 7.75. Up to 1,028 passages end within the hour of the
            // tracks; more run past it.
            start += 3.5;
        }
    }

private:
    std::mt19937_64 random_;
};

}  // namespace nolt::bench
