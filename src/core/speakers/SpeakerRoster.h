// Who spoke each passage of one meeting: the meeting's speakers and one attribution per
// passage, certain or marked uncertain with its reason. Built complete, in one pass, from plain
// inputs (passages, recording tracks, diarization turns, stored speakers, manual choices, the
// user's name, whether the microphone recorded the whole room) and never changed afterwards;
// nothing of it is stored. Readers of a meeting build it through MeetingSpeakers::speakerRoster,
// so that every view attributes passages alike, and keep the last one instead of rebuilding it
// per query.
//
// Precedence, per passage: a manual assignment to a stored speaker decides first; otherwise
// the user's own (not mixed) microphone is "you"; otherwise the diarization voice that covers
// most of the passage, with the uncertainty rules of `voice` below; otherwise the recording
// track's key (SpeakerVoice.h). A stored speaker claims voices and tracks by listing their
// keys; the first stored speaker that lists a key owns it.
//
// Building costs the passages times the turns of their recordings; no operation fails.
// A plain value without shared state: build on any thread, pass and read freely.
#pragma once

#include "core/base/UUID.h"
#include "core/model/MeetingSpeaker.h"
#include "core/model/SpeakerAssignment.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nolt {

class SpeakerRoster {
public:
    // --- Inputs ---------------------------------------------------------------------------------

    struct Passage {
        UUID id;
        // The recording the passage was transcribed from.
        UUID audioArtifactID;
        // The raw source text of that recording ("microphone", "system", "imported", other).
        std::string source;
        // On the time base of the recording's turns.
        double startSeconds = 0;
        double endSeconds = 0;

        bool operator==(const Passage&) const = default;
    };

    struct Track {
        // The recording (AudioArtifact::id).
        UUID id;
        // Carried only: attribution uses the passage's own source.
        std::string source;
        std::optional<std::string> label;

        bool operator==(const Track&) const = default;
    };

    struct Turn {
        // The diarization's voice id within one recording.
        std::string speakerID;
        double startSeconds = 0;
        double endSeconds = 0;

        bool operator==(const Turn&) const = default;
    };

    struct Analysis {
        UUID audioArtifactID;
        std::vector<Turn> turns;

        bool operator==(const Analysis&) const = default;
    };

    // --- Outputs --------------------------------------------------------------------------------

    // Why an attribution is uncertain; stored and shown by its raw text, the case's name.
    enum class Uncertainty { noClearVoice, overlappingVoices, shortTurn };

    static std::string_view rawValue(Uncertainty uncertainty);
    // The sentence that explains it to a person.
    static std::string_view explanation(Uncertainty uncertainty);

    struct Speaker {
        // The roster key: "person:" + the stored speaker's UUID text, or the voice key the
        // speaker stands for.
        std::string id;
        // The backing stored speaker of this meeting (MeetingSpeaker::id, not a people profile);
        // none for a speaker that is only a voice or a track.
        std::optional<UUID> personID;
        // What to show: the stored name, the user's name or the default label.
        std::string name;
        // The generic label the speaker would have without a name.
        std::string defaultLabel;
        // A person-given name, or a label that identifies someone, is shown.
        bool isNamed = false;
        bool isYou = false;
        // The stored speaker's whole voice list, or the one key of a voice speaker.
        std::vector<std::string> voices;
        // Passages attributed to it with certainty, manual or automatic.
        std::int64_t passageCount = 0;
        // Uncertain passages whose likely speaker it is.
        std::int64_t uncertainCount = 0;

        bool operator==(const Speaker&) const = default;
    };

    // One passage's attribution, read from the roster's packed form; valid while the roster
    // lives (moving the roster keeps it valid).
    class Attribution {
    public:
        const UUID& passageID() const { return *passageID_; }
        // Present exactly when certain.
        std::optional<std::string_view> speakerID() const;
        // Present exactly when uncertain.
        std::optional<std::string_view> likelySpeakerID() const;
        // Absent when certain.
        std::optional<Uncertainty> uncertainty() const;
        // Decided by a manual assignment.
        bool isManual() const { return (state_ & kManual) != 0; }
        // The speaker's name when certain, uncertainLabel when not.
        std::string_view label() const;

        bool isUncertain() const { return (state_ & kUncertaintyBits) != 0; }

    private:
        friend class SpeakerRoster;
        Attribution(const UUID& passageID, const Speaker& speaker, std::uint32_t state)
            : passageID_(&passageID), speaker_(&speaker), state_(state) {}

        const UUID* passageID_;
        // The certain or the likely speaker.
        const Speaker* speaker_;
        std::uint32_t state_;
    };

    static constexpr std::string_view uncertainLabel = "Speaker uncertain";
    static constexpr std::string_view personPrefix = "person:";

    // Builds the roster. Passages are processed in the order given (transcript order); a
    // repeated passage id keeps the attribution of its last occurrence. Of repeated ids among
    // tracks, analyses (those with turns) and stored speakers the first wins. An assignment
    // naming no stored speaker is ignored; of several for one passage the last wins.
    SpeakerRoster(std::span<const Passage> passages, std::span<const Track> tracks, std::span<const Analysis> analyses,
                  std::span<const MeetingSpeaker> people, std::span<const SpeakerAssignment> assignments,
                  std::optional<std::string_view> yourName, bool microphoneIsMixed);

    // In roster order: the user's speakers first, then the others in order of creation.
    const std::vector<Speaker>& speakers() const { return speakers_; }
    // Every attribution, one a passage, in no order a reader may rely on; a sized range valid
    // while the roster lives and stays where it is.
    auto attributions() const {
        return std::views::iota(std::size_t{0}, passageIDs_.size()) |
               std::views::transform([this](std::size_t index) { return attributionAt(index); });
    }

    // The passage's attribution, or nothing.
    std::optional<Attribution> attribution(const UUID& passageID) const;
    // The speaker with this roster key, or null (also for no key); valid while the roster lives.
    const Speaker* speaker(std::optional<std::string_view> key) const;
    // The name of the passage's speaker when the attribution is certain; nothing otherwise.
    std::optional<std::string> name(const UUID& passageID) const;
    // `name`, except nothing for an unnamed speaker without a stored speaker that is one of the
    // generic tracks "you", "room", "others", "imported" (an unnamed detected voice keeps its
    // numbered label): the name that tells this speaker apart from the track labels.
    std::optional<std::string> distinctName(const UUID& passageID) const;
    // The speakers whose isNamed holds, in roster order.
    std::vector<Speaker> namedSpeakers() const;

    // The display name of a whole recording track (live rows, the notes workspace): the
    // microphone is "room" when mixed, else "you"; every other source is "others". The first
    // stored speaker listing that key gives its cleaned name, when it has one; otherwise
    // "Unassigned voice", "Them", or the cleaned user name (else "You") for the own microphone.
    static std::string trackName(std::string_view source, std::span<const MeetingSpeaker> people,
                                 std::optional<std::string_view> yourName, bool microphoneIsMixed);

private:
    class Builder;

    // An attribution's state, packed with its speaker's position in speakers_ above kStateBits
    // (a meeting has far fewer than 2^29 speakers): the uncertainty's case + 1 (0 when certain)
    // and the manual flag.
    static constexpr std::uint32_t kUncertaintyBits = 0b011;
    static constexpr std::uint32_t kManual = 0b100;
    static constexpr int kStateBits = 3;
    static constexpr std::uint32_t kStateMask = (1U << kStateBits) - 1;

    Attribution attributionAt(std::size_t index) const;

    // The speaker of a certain attribution of the passage, or null.
    const Speaker* certainSpeaker(const UUID& passageID) const;

    // Hashes texts of every kind alike, so that maps keyed by std::string are searched with a
    // view without making a string.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };

    std::vector<Speaker> speakers_;
    // Roster key to position in speakers_.
    std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> speakerIndex_;
    // The attributed passages in ascending order, and each one's packed attribution: about 20
    // bytes a passage, for meetings of hundreds of thousands of them.
    std::vector<UUID> passageIDs_;
    std::vector<std::uint32_t> packed_;
};

}  // namespace nolt
