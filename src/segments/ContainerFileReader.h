// An AudioFileReader over libavformat for recordings in a container (M4A and the other formats
// FFmpeg demuxes): the best audio stream, decoded in order, with the start trim of an edit
// list applied by the decoder. The length is the container's duration of the stream (for M4A
// the edited duration, without priming and end padding) unless the container only estimates
// it from the bit rate; then the stream is decoded once to count its frames. MP4 files are
// read only up to their last complete fragment (MP4BoxWalk). Reads never pass the length.
// Internal to nolt-segments.
#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "core/capture/AudioFileReader.h"
#include "core/files/ReadableFile.h"
#include "segments/AudioDecoder.h"
#include "segments/FFmpegHandles.h"

namespace nolt {

class ContainerFileReader final : public AudioFileReader {
public:
    // Reads through the file's descriptor, which must be open for the reader's lifetime.
    [[nodiscard]] static std::expected<std::unique_ptr<ContainerFileReader>, AudioFileError> open(
        std::shared_ptr<ReadableFile> file);

    double sampleRate() const override { return decoder_->sampleRate(); }
    int channelCount() const override { return decoder_->channelCount(); }
    std::int64_t length() const override { return length_; }
    std::int64_t framePosition() const override { return position_; }
    [[nodiscard]] std::expected<std::int64_t, AudioFileError> read(std::span<float* const> planes,
                                                                   std::int64_t frames) override;

private:
    // Where the I/O callbacks read: the descriptor, up to `limit` bytes.
    struct Source {
        int descriptor = -1;
        std::int64_t limit = 0;
        std::int64_t position = 0;
    };

    ContainerFileReader() = default;
    // Opens the demuxer and decoder and decodes up to the first frame; the length is not set.
    [[nodiscard]] static std::expected<std::unique_ptr<ContainerFileReader>, AudioFileError> start(
        std::shared_ptr<ReadableFile> file, std::int64_t limit);
    // The container's length of the stream in frames, when it states one.
    std::optional<std::int64_t> statedLength() const;
    // Reads and decodes the next packet of the stream, or drains the decoder at the end.
    void feedNext();

    static int readPacket(void* opaque, uint8_t* buffer, int size);
    static int64_t seek(void* opaque, int64_t offset, int whence);

    std::shared_ptr<ReadableFile> file_;
    std::unique_ptr<Source> source_;
    ffmpeg::IOContext io_;
    ffmpeg::Input input_;
    int stream_ = -1;
    // Present once open() succeeded.
    std::optional<AudioDecoder> decoder_;
    ffmpeg::Packet packet_;
    bool ended_ = false;
    std::optional<std::string> error_;
    std::int64_t length_ = 0;
    std::int64_t position_ = 0;
};

}  // namespace nolt
