/*
 * Opens a recording and picks its reader from the first bytes: an ADTS sync selects the in-memory
 * ADTS reader, anything else the container reader. The bytes read for the check are kept and
 * completed for the former, while the latter reads by offset from the start.
 */
#include "segments/FFmpegAudioFileOpener.h"

#include <algorithm>
#include <string>

#include "segments/ADTSFileReader.h"
#include "segments/ADTSHeader.h"
#include "segments/ContainerFileReader.h"
#include "segments/FFmpegLog.h"

namespace nolt {

namespace {

std::unexpected<AudioFileError> openError(const FileError& error) {
    return std::unexpected(AudioFileError{.step = AudioFileError::Step::open, .detail = error.message()});
}

}  // namespace

// Quiets FFmpeg's log for the whole process, not just this opener.
FFmpegAudioFileOpener::FFmpegAudioFileOpener(FileSystem& files) : files_(files) { ffmpeg::silenceLog(); }

std::expected<std::unique_ptr<AudioFileReader>, AudioFileError> FFmpegAudioFileOpener::open(
    const std::filesystem::path& path) {
    std::expected<std::unique_ptr<ReadableFile>, FileError> opened = files_.openForReading(path, SymbolicLinks::follow);
    if (!opened) return openError(opened.error());
    std::shared_ptr<ReadableFile> file = std::move(*opened);
    std::string start(adts::kHeaderBytes, '\0');
    std::expected<std::size_t, FileError> got = file->read(start);
    if (!got) return openError(got.error());
    // The sync check needs two bytes, so shorter files go to the container reader.
    const bool adtsStream = *got >= 2 && adts::isSync(reinterpret_cast<const std::uint8_t*>(start.data()));
    if (!adtsStream) return ContainerFileReader::open(std::move(file));
    std::string bytes = start.substr(0, *got);
    // Never shrinks below what was already read, even if the reported size is smaller.
    bytes.resize(std::max<std::size_t>(static_cast<std::size_t>(file->status().size), *got));
    std::expected<std::size_t, FileError> rest =
        file->read(std::span(bytes.data() + *got, bytes.size() - std::min(bytes.size(), *got)));
    if (!rest) return openError(rest.error());
    // Drops the zero padding left when fewer bytes arrived than the size promised.
    bytes.resize(*got + *rest);
    return ADTSFileReader::open(std::move(bytes));
}

}  // namespace nolt
