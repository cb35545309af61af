// A meeting's transcript as subtitles, in SubRip (SRT) or WebVTT form, on the meeting clock.
// Every passage becomes one or more cues of at most two lines of at most 42 characters where
// the words allow, and no longer than seven seconds as far as the passage has lines to spread
// over more cues; each cue carries the speaker's name when it is known. The export is refused
// as a whole when any passage's timing cannot be placed, so no file with wrong or missing times
// is written.
//
// Texts are made safe for their format: in WebVTT "&", "<" and ">" are written as entities;
// in both formats a line break inside a speaker's name or a line becomes a space and no line is
// left empty, and in SRT "-->" inside a text becomes "→", so no text can end a cue or pose
// as a timing line.
//
// Pure functions; any thread.
#pragma once

#include "core/base/UUID.h"

#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {
class Meeting;
}

namespace nolt::TranscriptSubtitles {

// The longest a cue should last, in seconds.
inline constexpr double maximumCueSeconds = 7;
// The longest line that wrapping builds from several words, in user-perceived characters.
inline constexpr std::size_t maximumLineCharacters = 42;
// The most lines in one cue.
inline constexpr std::size_t maximumLines = 2;

struct Cue {
    double start = 0;  // seconds on the meeting clock
    double end = 0;
    std::optional<std::string> speaker;
    std::vector<std::string> lines;

    bool operator==(const Cue&) const = default;
};

struct ExportError {
    enum class Kind { invalidTiming };
    Kind kind = Kind::invalidTiming;

    std::string message() const;

    bool operator==(const ExportError&) const = default;
};

// The name shown with a passage's cues, by the passage's identifier; none when its speaker is
// not known by name.
using SpeakerName = std::function<std::optional<std::string>(const UUID& segmentID)>;

// The SRT text of the meeting's passages in meeting-clock order. Fails with invalidTiming,
// before anything is built, when a passage with text has a start or end that is not finite, a
// negative start, an end before its start, or a meeting time that cannot be written; passages
// of only white space are not checked.
[[nodiscard]] std::expected<std::string, ExportError> srt(const Meeting& meeting, const SpeakerName& speakerName);
// The same as WebVTT.
[[nodiscard]] std::expected<std::string, ExportError> vtt(const Meeting& meeting, const SpeakerName& speakerName);
// The cues of the meeting's passages in meeting-clock order; a passage whose end is not after
// its start counts as lasting one second.
std::vector<Cue> cues(const Meeting& meeting, const SpeakerName& speakerName);

// SpeakerSubtitles.h names each passage's speaker by the meeting's speaker roster.

// The SRT text of `cues`, numbered from 1; empty for no cues. Fails with invalidTiming when a
// cue's range is unusable (not finite, negative, empty, or beyond whole milliseconds).
[[nodiscard]] std::expected<std::string, ExportError> srt(const std::vector<Cue>& cues);
// The WebVTT text of `cues`; "WEBVTT\n" for no cues. Fails as srt() does.
[[nodiscard]] std::expected<std::string, ExportError> vtt(const std::vector<Cue>& cues);

// The cues of one passage whose text starts at `start` on the meeting clock and lasts
// `duration` seconds: its words wrapped into lines, spread over as many cues as the duration
// and the two-line limit ask for, each timed in proportion to its characters. None for a text
// without words or an unusable range.
std::vector<Cue> passageCues(std::string_view text, double start, double duration,
                             const std::optional<std::string>& speaker);

}  // namespace nolt::TranscriptSubtitles
