// The AudioFileOpener of the running system: decodes saved recordings with FFmpeg. A file that
// starts with an ADTS frame header is read frame by frame from its bytes (ADTSFileReader);
// any other file through libavformat (ContainerFileReader). Files are opened through the given
// FileSystem, following symbolic links, and must be regular files.
//
// Holds no state of its own: one opener may serve every thread (each reader it makes is for
// one thread at a time). The FileSystem must outlive it and its readers.
#pragma once

#include "core/capture/AudioFileOpener.h"
#include "core/files/FileSystem.h"

namespace nolt {

class FFmpegAudioFileOpener final : public AudioFileOpener {
public:
    explicit FFmpegAudioFileOpener(FileSystem& files);

    [[nodiscard]] std::expected<std::unique_ptr<AudioFileReader>, AudioFileError> open(
        const std::filesystem::path& path) override;

private:
    FileSystem& files_;
};

}  // namespace nolt
