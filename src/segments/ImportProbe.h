// The media side of importing a recording file, over FFmpeg: inspect() decides whether a file
// holds audio that decodes (its first audio frame is decoded) and reads what an import needs
// to know about it; exportAudio() converts a file's audio into an M4A file (AAC-LC at 48 kHz
// with FFmpeg's native encoder, one channel at 64 kbit/s or two at 96 kbit/s, in fragmented
// form so that the file is written front to back through the FileSystem).
//
// Stateless functions. The blocking forms read and write on the caller's thread and may run on
// any thread at once; the task forms run them on the given pool, never on the caller's thread.
// The pool, file system and opener must outlive the tasks.
#pragma once

#include <expected>
#include <filesystem>
#include <variant>

#include "core/async/Task.h"
#include "core/async/ThreadPool.h"
#include "core/capture/AudioFileOpener.h"
#include "core/files/FileError.h"
#include "core/files/FileSystem.h"
#include "segments/ImportError.h"
#include "segments/ImportMediaInfo.h"

namespace nolt::ImportProbe {

// A failed conversion: `unreadable` naming the source, or the file system's own error when the
// storage refused the file (a full disk, no permission), passed on unchanged.
using ExportFailure = std::variant<ImportError, FileError>;

// unreadable when the file does not open, has neither audio nor video, or its first audio
// stream yields no decoded frame; noAudio when it has video but no audio. Missing or
// unusable duration, date and title only leave those fields absent.
[[nodiscard]] std::expected<ImportMediaInfo, ImportError> read(const std::filesystem::path& path);
Task<std::expected<ImportMediaInfo, ImportError>> inspect(std::filesystem::path path, ThreadPool& pool);

// Writes the M4A of `from`'s audio, decoded through `audio`, to `to`, a new file created
// exclusively through `files`. The destination is neither removed nor renamed, also not after
// a failure: that is the caller's.
[[nodiscard]] std::expected<void, ExportFailure> convert(const std::filesystem::path& from,
                                                         const std::filesystem::path& to, FileSystem& files,
                                                         AudioFileOpener& audio);
Task<std::expected<void, ExportFailure>> exportAudio(std::filesystem::path from, std::filesystem::path to,
                                                     FileSystem& files, AudioFileOpener& audio, ThreadPool& pool);

}  // namespace nolt::ImportProbe
