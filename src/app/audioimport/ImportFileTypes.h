// The file kinds an import tells apart by name extension: audio, video, a transcript that comes
// with a recording, a recording format Nolt cannot read (with the sentence that says what to do),
// or anything else, which an import passes over. Pure functions; any thread.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace nolt::ImportFileTypes {

// Lower-case extensions whose audio is copied unchanged (when the file has no video).
inline constexpr std::array<std::string_view, 3> keptAsIs = {"m4a", "mp3", "wav"};

struct MediaKind {
    enum class Kind { audio, video, transcript, ignored, unsupported };
    Kind kind = Kind::ignored;
    // For unsupported: the sentence the person reads.
    std::string reason;

    bool operator==(const MediaKind&) const = default;
};

// The kind of `file` by its name: hidden files are ignored whatever their extension.
MediaKind kind(const std::filesystem::path& file);

// The open panel's filter of the files an import takes.
std::string panelFilter();

}  // namespace nolt::ImportFileTypes
