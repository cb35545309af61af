// A meeting's subtitles (TranscriptSubtitles.h) with each passage's speaker named by the
// meeting's speaker roster for `yourName` (MeetingSpeakers::speakerRoster): the roster's
// distinct name of the passage, so that the generic "You", "Them" and other unnamed track
// labels are left out. Pure functions; any thread.
#pragma once

#include "core/transcript/TranscriptSubtitles.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::SpeakerSubtitles {

[[nodiscard]] std::expected<std::string, TranscriptSubtitles::ExportError> srt(
    const Meeting& meeting, std::optional<std::string_view> yourName);
[[nodiscard]] std::expected<std::string, TranscriptSubtitles::ExportError> vtt(
    const Meeting& meeting, std::optional<std::string_view> yourName);
std::vector<TranscriptSubtitles::Cue> cues(const Meeting& meeting, std::optional<std::string_view> yourName);

}  // namespace nolt::SpeakerSubtitles
