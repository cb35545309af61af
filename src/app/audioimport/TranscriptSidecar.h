// A transcript that came with an imported recording, made by another tool: an SRT or WebVTT
// subtitle file or a plain text file named like the recording and lying beside it. find()
// picks the best such file among candidates, load() reads and parses it into the same
// TranscriptionResult a transcriber returns (a named WebVTT voice leads its passage as
// "Name: "), and providedChoice() is the model choice the meeting records for it.
//
// Pure functions without state; any thread. load() reads the file on the caller's thread.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/files/FileSystem.h"
#include "core/model/ModelChoice.h"
#include "core/model/TranscriptionResult.h"

namespace nolt::TranscriptSidecar {

enum class Format { srt, vtt, text };

// "srt", "vtt", "text": the stored raw values.
std::string_view rawValue(Format format);
std::optional<Format> formatFromRawValue(std::string_view text);
// By the path's extension in lower case: "srt", "vtt" and "txt".
std::optional<Format> formatOf(const std::filesystem::path& path);

// The endings after the recording's base name that mark its transcript, in lower case.
inline constexpr std::string_view suffixes[] = {
    "", "-transcript", "_transcript", " transcript", ".transcript", " - transcript"};

// Transcript files larger than this are refused unread: a subtitle file of a day-long
// recording is a few megabytes, and a larger one would only be held whole in memory.
inline constexpr std::uint64_t maximumBytes = 64ull << 20;

struct SidecarError {
    enum class Kind { unreadable, empty };
    Kind kind = Kind::unreadable;
    // The transcript's file name with its extension.
    std::string name;

    std::string message() const;
    bool operator==(const SidecarError&) const = default;
};

// The transcript among `candidates` that lies in the recording's folder and is named like it;
// SRT before WebVTT before plain text, the first listed within one format.
std::optional<std::filesystem::path> find(const std::filesystem::path& recording,
                                          const std::vector<std::filesystem::path>& candidates);

// Reads (refusing links to nothing regular and files over maximumBytes), decodes as UTF-8,
// else UTF-16, else Latin-1, and parses; empty when no text remains.
[[nodiscard]] std::expected<std::pair<TranscriptionResult, Format>, SidecarError> load(
    const std::filesystem::path& path, FileSystem& files);

// Parses decoded text; malformed cues are skipped.
TranscriptionResult parse(std::string_view text, Format format);

// Provider "Provided transcript", model the format's raw value, as a stored meeting reads it.
ModelChoice providedChoice(Format format);

// One WebVTT text line without tags, with its character references decoded, trimmed.
std::string cleanVTT(std::string_view line);
// The speaker a WebVTT voice tag in `line` names ("<v Alice>", "<v.loud Bob Smith>").
std::optional<std::string> voiceName(std::string_view line);

}  // namespace nolt::TranscriptSidecar
