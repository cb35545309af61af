// What identifies the content of one saved audio file: the SHA-256 of its bytes (64 lower-case
// hex digits), how many bytes were hashed and its playable duration (none when the file does
// not decode as audio or reports no positive, finite length). The app model stores the three
// in the recording's record; imports compare them to recognise a file brought in before.
//
// compute() reads in 1 MiB chunks, so memory stays constant whatever the size, and does all of
// its reading on the given pool: never on the caller's thread. The file system, opener and
// pool must outlive the task.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "core/async/Task.h"
#include "core/async/ThreadPool.h"
#include "core/capture/AudioFileOpener.h"
#include "core/files/FileError.h"
#include "core/files/FileSystem.h"

namespace nolt {

struct AudioFingerprint {
    static constexpr std::size_t chunkBytes = 1 << 20;

    std::string sha256;
    std::int64_t byteCount = 0;
    std::optional<double> durationSeconds;

    // Fails with the file's open or read error; a file that is not audio has no duration.
    static Task<std::expected<AudioFingerprint, FileError>> compute(std::filesystem::path path, FileSystem& files,
                                                                    AudioFileOpener& audio, ThreadPool& pool);
    // The hash and byte count alone (no duration), on the caller's thread.
    [[nodiscard]] static std::expected<AudioFingerprint, FileError> content(const std::filesystem::path& path,
                                                                            FileSystem& files);
    // The same work as compute() on the caller's thread.
    [[nodiscard]] static std::expected<AudioFingerprint, FileError> read(const std::filesystem::path& path,
                                                                         FileSystem& files, AudioFileOpener& audio);

    bool operator==(const AudioFingerprint&) const = default;
};

}  // namespace nolt
