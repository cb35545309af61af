// The rules of the passage repair sheet that its view and its retry and accept steps follow:
// which engine a retry uses, whether the chosen stretch of audio is usable, the engine text a
// stored correction carries, and the sheet's fixed sentences. Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/speech/WhisperModelName.h"
#include "core/model/ModelChoice.h"

namespace nolt::PassageRepair {

// The entries of the engine picker, also its stored selection values.
inline constexpr std::string_view kCurrentEngine = "Current engine";
// The system's own recognizer (on Linux, PocketSphinx).
inline constexpr std::string_view kBuiltIn = "Built-in recognizer";
inline constexpr std::string_view kWhisper = WhisperModelName::v3;

inline constexpr std::string_view kPassageGone = "This passage is no longer available.";
inline constexpr std::string_view kInvalidRange = "Choose a valid range in seconds from this recording.";
inline constexpr std::string_view kChangedWhileRecognizing =
    "The passage changed while recognition was running. Open it again to compare.";
inline constexpr std::string_view kNoWords = "No words were found in this passage.";
inline constexpr std::string_view kChangedBeforeAccept =
    "The passage changed. Close and reopen it before accepting a correction.";
inline constexpr std::string_view kTeachBothForms =
    "To suggest later corrections, change this passage from the exact misheard phrase to the correct spelling, then "
    "enter both forms.";
inline constexpr std::string_view kFirstRetryDownloads = "The first retry may download the whisper.cpp model.";
// The clip is cut with this much more audio on each side.
inline constexpr double kClipPadding = 0.25;

// The choice a retry uses for `entry`: this computer's transcription choice for the current
// engine; the system's speech analyzer when the system has one, else its speech recognizer,
// for the built-in entry; the neural model "v3" for Whisper.
ModelChoice choice(std::string_view entry, const ModelChoice& deviceChoice, bool speechAnalyzerAvailable);

// The range error, or none when `start` and `end` are finite, `start` at least 0 and `end`
// after it.
std::optional<std::string> rangeError(double start, double end);

// The sentence under the engine row when the choice sends the clip off this computer.
std::optional<std::string> offDeviceNotice(const ModelChoice& choice);

// The engine a correction is stored with: the recognizing provider when `accepted` is its
// text unchanged, "manual after <provider>" when edited after a recognition, else "manual".
std::string revisionEngine(const std::string& accepted, const std::string& candidate,
                           const std::string& candidateEngine);

}  // namespace nolt::PassageRepair
