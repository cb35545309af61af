// Small builders for the speaker tests: numbered identifiers, roster inputs gathered in one
// value, and meetings with recordings, passages and diarizations.
#pragma once

#include "core/model/Meeting.h"
#include "core/model/SpeakerAnalysis.h"
#include "core/speakers/SpeakerRoster.h"
#include "core/speakers/SpeakerVoice.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nolt::test {

// 00000000-0000-4000-8000-0000000000NN, so identifiers sort as their numbers.
inline UUID numbered(std::uint8_t n) {
    // The array starts zeroed, so only three bytes need setting. Bytes 6 and 8 hold the UUID
    // version (4) and variant bits, and the last byte carries `n`, which makes equal numbers give
    // equal identifiers.
    UUID::Bytes bytes{};
    bytes[6] = 0x40;
    bytes[8] = 0x80;
    bytes[15] = n;
    return UUID(bytes);
}

// Recording ids start at 0xA1 to stay clear of the passage ids, which `RosterInputs::passage`
// counts up from 1. The two ranges would meet at the 161st passage.
inline const UUID kMicrophone = numbered(0xA1);
inline const UUID kSystem = numbered(0xA2);
inline const UUID kDesk = numbered(0xA3);  // imported, labelled "Desk Mic"
inline const UUID kImported = numbered(0xA4);
inline const UUID kPhone = numbered(0xA5);  // source "phone"

// Builds the key with the production function, so tests follow its format instead of repeating it.
inline std::string voiceOf(const UUID& recording, std::string_view speaker) {
    return SpeakerVoice::voice(recording, speaker);
}

inline std::string personKey(const UUID& stored) { return std::string(SpeakerRoster::personPrefix) + stored.text(); }

// Everything a roster is built from, with the five recordings above as its tracks.
struct RosterInputs {
    std::vector<SpeakerRoster::Passage> passages;
    // The padding around "Desk Mic" is deliberate input: a test using this track sees how a label
    // with outer spaces is handled.
    std::vector<SpeakerRoster::Track> tracks = {{kMicrophone, "microphone", std::nullopt},
                                                {kSystem, "system", std::nullopt},
                                                {kDesk, "imported", "  Desk Mic "},
                                                {kImported, "imported", std::nullopt},
                                                {kPhone, "phone", std::nullopt}};
    std::vector<SpeakerRoster::Analysis> analyses;
    std::vector<MeetingSpeaker> people;
    std::vector<SpeakerAssignment> assignments;
    std::optional<std::string> yourName;
    bool microphoneIsMixed = false;

    // Appends a passage of `recording` (its source taken from the track) and returns its id.
    UUID passage(const UUID& recording, double start, double end) {
        // Used when no track has this id. With duplicate ids the last track's source wins, as the
        // loop does not stop at a match.
        std::string source = "imported";
        for (const SpeakerRoster::Track& track : tracks) {
            if (track.id == recording) {
                source = track.source;
            }
        }
        // Taken before the append, so the first passage gets 1, the second 2. The numbers stay
        // unique only while passages are not removed and number at most 255.
        const UUID id = numbered(static_cast<std::uint8_t>(passages.size() + 1));
        passages.push_back({id, recording, source, start, end});
        return id;
    }

    // Each call appends its own analysis, so two calls for one recording give two entries, not one
    // merged list.
    void turns(const UUID& recording, std::vector<SpeakerRoster::Turn> turns) {
        analyses.push_back({recording, std::move(turns)});
    }

    // Reads the fields as they stand, so set them before calling; a later change needs another
    // build.
    SpeakerRoster build() const {
        return SpeakerRoster(passages, tracks, analyses, people, assignments, yourName, microphoneIsMixed);
    }
};

// Fields not set here keep their defaults. A test that depends on the recording's start must set
// `recordedAt` itself. The path is only derived from the id; no file is created.
inline AudioArtifact recordingOf(const UUID& id, std::string source, std::optional<std::string> label = std::nullopt) {
    AudioArtifact artifact;
    artifact.id = id;
    artifact.source = AudioArtifact::Source(std::move(source));
    artifact.relativePath = id.text() + ".m4a";
    artifact.label = std::move(label);
    return artifact;
}

// Takes the recording's id and source so the passage matches its track. Without an `id` each
// passage gets a random one; pass one when a test must know it beforehand. Times go in unchecked,
// which lets tests supply negative or NaN values.
inline TranscriptSegment segmentOf(const AudioArtifact& recording, double start, double end, std::string text,
                                   std::optional<UUID> id = std::nullopt) {
    return TranscriptSegment{.id = id.value_or(UUID::random()),
                             .audioArtifactID = recording.id,
                             .source = recording.source,
                             .startSeconds = start,
                             .endSeconds = end,
                             .text = std::move(text)};
}

// Turn times use the recording's own clock, like the passages they are matched with. Engine and
// analysis time are fixed filler, equal in every result.
inline SpeakerAnalysis analysisOf(const UUID& recording, std::vector<SpeakerTurn> turns) {
    return SpeakerAnalysis{
        .audioArtifactID = recording, .engine = "offlineVBx", .analyzedAt = Timestamp(10), .turns = std::move(turns)};
}

}  // namespace nolt::test
