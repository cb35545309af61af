// What the transcript and audio column of a meeting's detail pane shows, section by section:
// the header with the "Full text"/"Passages" switch (once there are passages); where the call
// played, with "Remember my choice" before any audio exists and the note for a meeting played
// on another device; the transcription language box while a local speech engine transcribes,
// with the latest transcription that found speech; the note of an import without audio; the
// banner of the statement being linked to a passage; the guidance about recordings that held no
// speech; the saved recordings, each with its parts, availability, length, play control and
// the warnings of parts that found no speech; whether the speakers section shows; and whether
// the body is the full-text editor or the passage list.
//
// A plain value; of() is pure. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/detail/AvailableAudio.h"
#include "app/detail/MeetingActivity.h"
#include "app/playback/SavedRecordingGroup.h"
#include "core/model/EvidenceClaim.h"
#include "core/model/Meeting.h"
#include "core/model/ModelChoice.h"

namespace nolt {

struct TranscriptPane {
    struct ClaimBanner {
        std::string title;
        std::string text;
        bool operator==(const ClaimBanner&) const = default;
    };
    // A part that found no speech.
    struct PartWarning {
        UUID artifactID;
        std::string title;
        // A system part of a meeting played elsewhere: "Quiet (expected)" and no retry.
        bool quietExpected = false;
        bool retryEnabled = false;
        bool operator==(const PartWarning&) const = default;
    };
    struct Recording {
        // The first part, which plays the whole recording.
        UUID firstArtifactID;
        std::string systemImage;
        std::string title;
        std::optional<std::string> parts;
        bool fullyAvailable = false;
        std::optional<std::string> duration;
        bool playing = false;
        std::vector<PartWarning> warnings;
        bool operator==(const Recording&) const = default;
    };
    struct Inputs {
        // The transcription choice of this computer, and whether it is a local speech engine.
        ModelChoice transcription;
        bool rememberRecordingChoice = false;
        std::optional<std::string> selectedEvidenceClaimKey;
        bool showRawTranscript = false;
        const std::vector<EvidenceClaim>& claims;
        const std::vector<SavedRecordingGroup>& recordings;
        // Find speakers has a recording to analyse.
        bool speakerCandidates = false;
    };

    static constexpr std::string_view title = "Transcript & audio";
    static constexpr std::string_view captureModeTitle = "Where did the call play?";
    static constexpr std::string_view thisComputer = "This computer";
    static constexpr std::string_view anotherDevice = "Another device";
    static constexpr std::string_view rememberChoiceTitle = "Remember my choice";
    static constexpr std::string_view partUnavailable = "Part unavailable";
    static constexpr std::string_view quietExpectedText = "Quiet (expected)";
    static constexpr std::string_view noSpeechFound = "No speech found";
    static constexpr std::string_view retryTitle = "Retry transcription";
    static constexpr std::string_view retryHelp =
        "If you hear speech, choose another transcription model in Settings and retry this part.";
    static constexpr std::string_view playHelp = "Play the complete saved recording; all parts must be available";
    static constexpr std::string_view placeholder = "The transcript will appear here after transcription.";
    static constexpr std::string_view languageHelp =
        "The language the engine expects when this meeting's audio is transcribed or a passage is repaired";

    // The "Full text" or "Passages" switch; none without passages.
    std::optional<std::string> toggleTitle;
    std::string toggleHelp;
    MeetingCaptureMode captureMode = MeetingCaptureMode::thisComputer;
    bool showsRememberChoice = false;
    bool rememberChoice = false;
    std::optional<std::string> otherDeviceNote;
    bool showsLanguage = false;
    std::optional<std::string> lastTranscribed;
    std::optional<std::string> importNote;
    std::optional<ClaimBanner> claimBanner;
    std::optional<std::string> silenceGuidance;
    static constexpr std::string_view silenceSymbol = "waveform.slash";
    // The guidance is expected quiet (another device) rather than a caution.
    bool silenceExpected = false;
    std::vector<Recording> recordings;
    // "Saved recordings (2)".
    std::string recordingsTitle;
    // The speakers panel: passages to name, or a recording Find speakers can analyse.
    bool showsSpeakers = false;
    bool showsPassages = false;

    static TranscriptPane of(const Meeting& meeting, const MeetingActivity& activity, const Inputs& inputs,
                             AvailableAudio available);

    // A part's label when not empty, else "Microphone · part 1", "System audio · part 2", ….
    static std::string recordingTitle(const AudioArtifact& part);

    bool operator==(const TranscriptPane&) const = default;
};

}  // namespace nolt
