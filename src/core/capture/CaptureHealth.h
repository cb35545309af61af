// The live health of one recording run: buffers per source and when the last arrived, levels
// (root-mean-square, 0 to 1 full scale), when each source was last audible, dropped buffers,
// clock restarts, a stream error, the system-audio engine and its fallbacks, the pause
// bookkeeping and a copy of the run's timeline. From it come the one warning to show, the
// state of each track, and the texts of the menu bar, status bar and recording indicator.
//
// The capture engine owns one per run and updates it on its capture queue, handing out
// copies stamped with snapshotAt; the run summary is made from the last one. Never stored.
// Every operation is a pure function of the record and a point in time: the time given, else
// snapshotAt, else the current wall-clock time. A plain value: any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/base/Timestamp.h"
#include "core/model/CaptureTimeline.h"

namespace nolt {

struct CaptureHealth {
    // A source whose last buffer is older is not arriving.
    static constexpr double staleAfter = 5;
    // How long a present but quiet track may stay quiet before its state turns quiet.
    static constexpr double quietAfter = 10;
    // How long both tracks may be quiet before the warning.
    static constexpr double bothQuietAfter = 30;
    // How long system audio may stay exactly zero.
    static constexpr double digitalSilenceSeconds = 60;

    // In priority order: the first that holds is the warning shown.
    enum class WarningKind {
        streamError,
        droppedBuffers,
        clockRestart,
        microphoneStalled,
        microphoneMissing,
        systemNotRecorded,
        systemNotArriving,
        systemStalled,
        systemMissing,
        bothQuiet,
        systemSilent,
    };
    // The case name, which is its stored text.
    static std::string_view text(WarningKind kind);
    static std::span<const WarningKind> allWarningKinds();

    enum class TrackState { starting, arriving, quiet, notArriving, notRecorded, paused };
    // "starting", "arriving", "quiet", "not arriving", "not recorded", "paused".
    static std::string_view label(TrackState state);

    Timestamp startedAt;
    // Buffers received while not paused.
    std::int64_t systemBuffers = 0;
    std::int64_t microphoneBuffers = 0;
    std::optional<Timestamp> lastSystemAt;
    std::optional<Timestamp> lastMicrophoneAt;
    // Buffers the segment writer failed to write.
    std::int64_t droppedBuffers = 0;
    std::int64_t clockRestarts = 0;
    // The last error a capture source or a failing segment writer reported.
    std::optional<std::string> streamError;
    // Levels of the last buffer (absent when it could not be measured) and the largest so far.
    std::optional<double> systemLevel;
    std::optional<double> microphoneLevel;
    std::optional<double> maxSystemLevel;
    std::optional<double> maxMicrophoneLevel;
    // Last buffers with a level of at least the quiet level: of either source, of each.
    std::optional<Timestamp> lastAudibleAt;
    std::optional<Timestamp> lastMicrophoneAudibleAt;
    std::optional<Timestamp> lastSystemAudibleAt;
    // When this copy was taken from the running capture.
    std::optional<Timestamp> snapshotAt;
    CaptureTimeline timeline;
    // The run's session identifier.
    std::optional<std::string> sessionID;
    // "coreAudioTap" or "screenCaptureKit"; absent when no system audio is recorded.
    std::optional<std::string> systemAudioEngine;
    // The notice of a fallback made when starting.
    std::optional<std::string> systemAudioFallback;
    std::optional<bool> echoReduction;
    // The run records no system audio.
    bool microphoneOnly = false;
    // A problem the system-audio source reported while running.
    std::optional<std::string> systemAudioIssue;
    // Last system buffer whose level was not exactly 0 (or could not be measured).
    std::optional<Timestamp> lastSystemNonZeroAt;
    // Start of the pause in progress, total of the pauses ended, end of the last pause.
    std::optional<Timestamp> pausedAt;
    double completedPauseSeconds = 0;
    std::optional<Timestamp> resumedAt;

    bool isPaused() const { return pausedAt.has_value(); }
    // Ends the pause in progress at `at` (a time before its start adds nothing).
    void resume(Timestamp at);
    double currentPauseSeconds(std::optional<Timestamp> at = std::nullopt) const;
    double pausedSeconds(std::optional<Timestamp> at = std::nullopt) const;

    std::optional<WarningKind> warningKind(std::optional<Timestamp> at = std::nullopt) const;
    std::optional<std::string> warning(std::optional<Timestamp> at = std::nullopt) const;
    // warning(), except for systemNotRecorded and systemNotArriving.
    std::optional<std::string> bannerWarning(std::optional<Timestamp> at = std::nullopt) const;
    // System audio arrives but has been exactly silent for a minute while the microphone hears sound.
    bool isSystemDigitallySilent(Timestamp at) const;
    // systemAudioFallback when microphoneOnly, else systemAudioIssue.
    std::optional<std::string> systemAudioProblem() const;
    // The microphone's state for `source` microphone, the system track's for any other.
    TrackState trackState(const AudioArtifact::Source& source, std::optional<Timestamp> at = std::nullopt) const;
    bool needsAttention(std::optional<Timestamp> at = std::nullopt) const;
    // Clock texts of the run's length so far (pauses included) and of the pause in progress.
    std::string elapsedText(std::optional<Timestamp> at = std::nullopt) const;
    std::string pausedText(std::optional<Timestamp> at = std::nullopt) const;
    // "Recording 04:05 · Mic arriving · System quiet", or "Paused ..." while paused.
    std::string liveStatusLine(std::optional<Timestamp> at = std::nullopt) const;

    bool operator==(const CaptureHealth&) const = default;

private:
    Timestamp reference(std::optional<Timestamp> at) const;
};

}  // namespace nolt
