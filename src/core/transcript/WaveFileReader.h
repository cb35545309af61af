// Reads the descriptive metadata of a WAVE-family audio file (RIFF/WAVE, RF64, BW64) without
// decoding or loading its audio: the chunk walk, the 64-bit sizes of "ds64", and the "fmt ",
// "bext", "cue ", LIST "INFO"/"adtl" and "iXML" chunks. The files come from outside, so no
// declared size is trusted: nothing is read past a chunk or past the end of the file, only
// handled chunks of at most maximumChunkBytes are read into memory, and the audio data is
// never read.
//
// Stateless functions; calls may run at the same time on any threads. read() blocks on file
// reads on the caller's thread.
#pragma once

#include "core/transcript/WaveMetadata.h"
#include "core/transcript/WaveReadError.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>

namespace nolt::WaveFileReader {

// The largest chunk read into memory (16 MiB); larger ones are passed over unread.
inline constexpr std::uint64_t maximumChunkBytes = 16'777'216;

// The metadata of the file at `path`: unreadable when it cannot be opened, notWave when it is
// no WAVE file, missingDS64 when a 64-bit file gives no size for a chunk that needs one. Any
// other damage ends the walk quietly with what was read (isTruncated says when the file ends
// inside a chunk).
[[nodiscard]] std::expected<WaveMetadata, WaveReadError> read(const std::filesystem::path& path);

// The same for the bytes of a whole file held in memory.
[[nodiscard]] std::expected<WaveMetadata, WaveReadError> read(std::span<const std::uint8_t> file);

// The text of a metadata field: the bytes before the first zero byte, as UTF-8 when they are
// valid UTF-8 and as ISO Latin-1 otherwise, trimmed of white space and line breaks.
std::string text(std::span<const std::uint8_t> bytes);

}  // namespace nolt::WaveFileReader
