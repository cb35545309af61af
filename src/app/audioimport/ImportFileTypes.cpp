/*
 * Sorts a file by its lower-cased name extension, looked up in fixed tables, and builds the open
 * panel's filter from the same tables. The file's content is never opened. An extension added to
 * an audio or video table therefore takes effect in both places.
 */
#include "app/audioimport/ImportFileTypes.h"

#include <algorithm>
#include <utility>

#include "core/text/CaseMapping.h"

namespace nolt::ImportFileTypes {

namespace {

// The media framework this build uses (FFmpeg) reads the formats other platforms refuse (WebM,
// Matroska, Windows Media, AVI, Flash video, RealMedia), so those import like any other.
constexpr std::array<std::string_view, 15> convertedAudio = {"aiff", "aif", "aifc", "caf", "flac", "ogg", "oga", "opus",
                                                             "aac",  "3gp", "3g2",  "amr", "m4b",  "wma", "ra"};
constexpr std::array<std::string_view, 11> video = {"mp4", "mov", "m4v", "mpeg", "mpg", "webm",
                                                    "mkv", "wmv", "avi", "flv",  "rm"};
constexpr std::array<std::string_view, 3> transcripts = {"srt", "vtt", "txt"};
// Dictation formats FFmpeg cannot decode.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> dictationFormats = {{
    {"ds2", "Olympus/OM System DSS Pro (.ds2)"},
    {"dss", "Olympus DSS (.dss)"},
}};

// The comparison is exact, so table and argument must both be lower-case and without the dot.
template <std::size_t N>
bool holds(const std::array<std::string_view, N>& table, std::string_view extension) {
    return std::ranges::find(table, extension) != table.end();
}

// An empty result means "not found", so no table may hold an empty name.
template <std::size_t N>
std::string_view named(const std::array<std::pair<std::string_view, std::string_view>, N>& table,
                       std::string_view extension) {
    for (const auto& [key, name] : table) {
        if (key == extension) return name;
    }
    return {};
}

}  // namespace

MediaKind kind(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    // A default MediaKind is of kind ignored.
    if (name.starts_with('.')) return {};
    std::string extension = file.extension().string();
    // ".MP3" becomes "MP3" here and "mp3" below; a name without an extension stays empty, is in no
    // table and ends as ignored.
    if (!extension.empty()) extension.erase(0, 1);
    extension = CaseMapping::lowercased(extension);
    using Kind = MediaKind::Kind;
    if (holds(keptAsIs, extension) || holds(convertedAudio, extension)) return {Kind::audio, {}};
    if (holds(video, extension)) return {Kind::video, {}};
    if (holds(transcripts, extension)) return {Kind::transcript, {}};
    if (std::string_view format = named(dictationFormats, extension); !format.empty()) {
        return {Kind::unsupported,
                std::string(format) +
                    " is a dictation format Nolt can't decode. Convert it to WAV or MP3 "
                    "with the recorder's own software (OM Dictation Management System or DSS Player: open the file, "
                    "then export or convert), then import it again. Set the recorder to record MP3 or PCM to skip "
                    "this step."};
    }
    return {};
}

// Gives "Audio and video (*.m4a *.mp3 *.wav *.aiff ...)". Transcripts and dictation formats are
// left out, although kind() recognises both.
std::string panelFilter() {
    std::string filter = "Audio and video (";
    // Keeps a space from preceding the first pattern.
    bool first = true;
    auto add = [&](std::string_view extension) {
        if (!first) filter += ' ';
        first = false;
        filter += "*.";
        filter += extension;
    };
    for (std::string_view extension : keptAsIs) add(extension);
    for (std::string_view extension : convertedAudio) add(extension);
    for (std::string_view extension : video) add(extension);
    filter += ')';
    return filter;
}

}  // namespace nolt::ImportFileTypes
