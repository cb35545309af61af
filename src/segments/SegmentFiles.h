// The work on finished or torn ADTS segment files that needs no writer: their decoded
// length, their rewrapping as M4A without re-encoding, and the repair of a file that a crash
// left unfinished. ADTSSegmentWriter's type-level operations and its background finishing
// use one of these; tests give it failing file systems.
//
// Every file this writes reaches its final name only when complete and checked: an M4A is
// made under a hidden temporary name, synced, measured and renamed; a repaired segment is
// cut in place (only a torn tail) or replaced atomically. Holds references only: any thread,
// as far as the FileSystem and opener allow (the system ones allow every thread), but never
// two operations on one file at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/capture/AudioFileOpener.h"
#include "core/files/FileSystem.h"

namespace nolt {

class SegmentFiles {
public:
    // Every segment file is 48 kHz.
    static constexpr std::int64_t kSampleRate = 48000;
    // How far a converted file's length may stray from the content it should hold.
    static constexpr double kLengthTolerance = 0.02;

    // What happens to the ".aac" file once its ".m4a" is in place.
    enum class Source { remove, keep };

    // What a repair kept of a torn segment.
    struct Recovered {
        // The file name of the recovered file: the ".m4a" name when it was converted.
        std::string relativePath;
        // Seconds of audio content (after the priming).
        double seconds = 0;
        // Bytes cut from the ".aac" file: a torn tail and damaged stretches.
        std::int64_t trimmedBytes = 0;

        bool operator==(const Recovered&) const = default;
    };

    SegmentFiles(FileSystem& files, AudioFileOpener& audio) : files_(files), audio_(audio) {}

    // Seconds the file decodes to (length in frames over the sample rate); nothing when it
    // does not open or declares no rate.
    std::optional<double> duration(const std::filesystem::path& path) const;

    // The file's size in bytes, when its status can be read.
    std::optional<std::int64_t> fileSize(const std::filesystem::path& path) const;

    // Rewraps the ADTS file `aac` as "<base>.m4a" beside it, without re-encoding: the first
    // `primingFrames` frames and everything after `contentFrames` frames of content are left
    // out through the M4A's edit list. An older file of the target name is removed first. The
    // new file is renamed into place only when it was written, synced and measures within
    // 0.02 s of the content; then, with Source::remove, the ".aac" is removed. Nothing (and
    // the ".aac" untouched) when any step fails.
    std::optional<std::filesystem::path> convertToM4A(const std::filesystem::path& aac, std::int64_t contentFrames,
                                                      std::int64_t primingFrames, Source source = Source::remove) const;

    // Repairs the ".aac" file a crash left unfinished: keeps its whole frames (resynchronising
    // past damaged headers), cutting off a torn tail in place or replacing the file atomically
    // when damage lies inside it, measures what remains and, with `convertsToM4A` and content
    // left after the priming, converts it. Nothing when the file cannot be read, holds no
    // whole frame, cannot be repaired or does not decode.
    std::optional<Recovered> recover(const std::filesystem::path& aac, bool convertsToM4A,
                                     std::int64_t primingFrames) const;

private:
    // Writes the M4A of `bytes` (an ADTS stream) to `path`; the text of the failure, if any.
    std::optional<std::string> writeM4A(const std::string& bytes, const std::filesystem::path& path,
                                        std::int64_t contentFrames, std::int64_t primingFrames) const;

    FileSystem& files_;
    AudioFileOpener& audio_;
};

}  // namespace nolt
