// One AAC file being written: FFmpeg's native AAC encoder (LC profile) at 48 kHz, fed 32-bit
// floating-point planes at 48 kHz, in one of two containers:
// - ADTS: every packet reaches the file as soon as the encoder gives it out, so a file cut off
//   by a crash holds every frame encoded up to the crash, whole but perhaps the last;
// - fragmented M4A: the "ipod" muxer writes an empty movie box first and then one movie
//   fragment (moof + mdat) per half second of audio, each reaching the file whole when it is
//   complete, so a file cut off by a crash decodes up to its last complete fragment, and a
//   kill takes at most the fragment being filled and the encoder's delay: well under a second.
// The file is created exclusively (an existing name is never overwritten) and its folder
// synced once it exists.
//
// close() drains the encoder and ends the file; destroying an open file without close()
// leaves it as a crash would, without its buffered frames. Owns its FFmpeg objects and the
// file; not copyable. One thread at a time.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/files/FileSystem.h"
#include "segments/FFmpegHandles.h"
#include "segments/PCMBuffer.h"
#include "segments/SampleRateConverter.h"

namespace nolt {

class AACAudioFile {
public:
    static constexpr int kSampleRate = 48000;
    // The length of one movie fragment of a fragmented M4A file: what a kill may take of it,
    // besides the two frames the encoder holds. Each costs a movie fragment box (about 100
    // bytes) and one write.
    static constexpr double kFragmentSeconds = 0.5;

    enum class Container { adts, fragmentedM4A };

    // Creates the `container` file at `path` for `channels` (1 or 2) channels at `bitRate` bit/s. Fails
    // with the text of the failing step (EEXIST's text when the name is taken). A failed sync
    // of the folder does not fail the file: it is reported in `folderSyncFailure`.
    [[nodiscard]] static std::expected<std::unique_ptr<AACAudioFile>, std::string> create(
        FileSystem& files, const std::filesystem::path& path, int channels, int bitRate,
        Container container = Container::adts);

    // The same on `file`, a new empty file opened for writing that the caller created.
    [[nodiscard]] static std::expected<std::unique_ptr<AACAudioFile>, std::string> create(
        std::unique_ptr<WritableFile> file, int channels, int bitRate, Container container = Container::adts);

    // The initial padding of the encoder this build uses (for one channel at 64 kbit/s):
    // FFmpeg's native encoder reports 1024. Computed once; 0 if no encoder opens.
    static std::int64_t encoderPrimingFrames();

    ~AACAudioFile();
    AACAudioFile(const AACAudioFile&) = delete;
    AACAudioFile& operator=(const AACAudioFile&) = delete;

    int channelCount() const { return channels_; }
    // Frames of encoder delay at the start of the file: the encoder's initial padding.
    std::int64_t primingFrames() const { return priming_; }
    // The text of a failed sync of the folder after the file was created, or empty.
    const std::string& folderSyncFailure() const { return folderSyncFailure_; }

    // The file system's error of the first failed write, if any: what a caller reads to tell
    // a full disk from a failure of the encoder.
    const std::optional<FileError>& fileFailure() const { return fileFailure_; }

    // Encodes `frames` frames of `planes` (channelCount() planes at 48 kHz).
    [[nodiscard]] std::expected<void, std::string> write(std::span<const float* const> planes, std::int64_t frames);
    // Encodes `buffer`, converted to the file's rate and channel count when it has another
    // format; the resampler's state carries over while the format stays. Returns the 48 kHz
    // frames handed to the encoder.
    [[nodiscard]] std::expected<std::int64_t, std::string> write(const PCMBuffer& buffer);

    // Encodes what is left, drains the encoder, ends the stream and closes the file.
    [[nodiscard]] std::expected<void, std::string> close();

private:
    AACAudioFile() = default;
    // The encoder and its queue, before any file.
    [[nodiscard]] static std::expected<std::unique_ptr<AACAudioFile>, std::string> prepare(int channels, int bitRate);
    // Takes `file` and writes the container's header to it.
    [[nodiscard]] std::expected<void, std::string> start(std::unique_ptr<WritableFile> file, Container container);
    // An open encoder for `channels` channels at `bitRate`.
    [[nodiscard]] static std::expected<ffmpeg::CodecContext, std::string> openEncoder(int channels, int bitRate);
    [[nodiscard]] std::expected<void, std::string> encode(const AVFrame* frame);
    [[nodiscard]] std::expected<void, std::string> encodeQueued(bool includingPartial);
    static int writePacket(void* opaque, uint8_t* buffer, int size);

    std::unique_ptr<WritableFile> file_;
    std::string writeFailure_;
    ffmpeg::CodecContext encoder_;
    ffmpeg::IOContext io_;
    ffmpeg::Output muxer_;
    ffmpeg::Fifo fifo_;
    ffmpeg::Frame frame_;
    ffmpeg::Packet packet_;
    std::unique_ptr<SampleRateConverter> converter_;
    std::int64_t nextPts_ = 0;
    std::int64_t priming_ = 0;
    int channels_ = 0;
    std::string folderSyncFailure_;
    std::optional<FileError> fileFailure_;
    bool closed_ = false;
};

}  // namespace nolt
