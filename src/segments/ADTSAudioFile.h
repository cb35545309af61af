// One ADTS AAC file being written: FFmpeg's native AAC encoder (LC profile) at 48 kHz, fed
// 32-bit floating-point planes at 48 kHz, and the ADTS muxer, whose every packet reaches the
// file as soon as the encoder gives it out. A file cut off by a crash therefore holds every
// frame encoded up to the crash, whole but perhaps the last. The file is created exclusively
// (an existing name is never overwritten) and its folder synced once it exists.
//
// close() drains the encoder and ends the file; destroying an open file without close()
// leaves it as a crash would, without its buffered frames. Owns its FFmpeg objects and the
// file; not copyable. One thread at a time.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "core/files/FileSystem.h"
#include "segments/FFmpegHandles.h"

namespace nolt {

class ADTSAudioFile {
public:
    static constexpr int kSampleRate = 48000;

    // Creates the file at `path` for `channels` (1 or 2) channels at `bitRate` bit/s. Fails
    // with the text of the failing step (EEXIST's text when the name is taken). A failed sync
    // of the folder does not fail the file: it is reported in `folderSyncFailure`.
    static std::expected<std::unique_ptr<ADTSAudioFile>, std::string> create(FileSystem& files,
                                                                          const std::filesystem::path& path,
                                                                          int channels, int bitRate);

    // The initial padding of the encoder this build uses (for one channel at 64 kbit/s):
    // FFmpeg's native encoder reports 1024. Computed once; 0 if no encoder opens.
    static std::int64_t encoderPrimingFrames();

    ~ADTSAudioFile();
    ADTSAudioFile(const ADTSAudioFile&) = delete;
    ADTSAudioFile& operator=(const ADTSAudioFile&) = delete;

    int channelCount() const { return channels_; }
    // Frames of encoder delay at the start of the file: the encoder's initial padding.
    std::int64_t primingFrames() const { return priming_; }
    // The text of a failed sync of the folder after the file was created, or empty.
    const std::string& folderSyncFailure() const { return folderSyncFailure_; }

    // Encodes `frames` frames of `planes` (channelCount() planes at 48 kHz).
    std::expected<void, std::string> write(std::span<const float* const> planes, std::int64_t frames);

    // Encodes what is left, drains the encoder, ends the stream and closes the file.
    std::expected<void, std::string> close();

private:
    ADTSAudioFile() = default;
    // An open encoder for `channels` channels at `bitRate`.
    static std::expected<ffmpeg::CodecContext, std::string> openEncoder(int channels, int bitRate);
    std::expected<void, std::string> encode(const AVFrame* frame);
    std::expected<void, std::string> encodeQueued(bool includingPartial);
    static int writePacket(void* opaque, uint8_t* buffer, int size);

    std::unique_ptr<WritableFile> file_;
    std::string writeFailure_;
    ffmpeg::CodecContext encoder_;
    ffmpeg::IOContext io_;
    ffmpeg::Output muxer_;
    ffmpeg::Fifo fifo_;
    ffmpeg::Frame frame_;
    ffmpeg::Packet packet_;
    std::int64_t nextPts_ = 0;
    std::int64_t priming_ = 0;
    int channels_ = 0;
    std::string folderSyncFailure_;
    bool closed_ = false;
};

}  // namespace nolt
