// A libavcodec audio decoder whose output is converted to 32-bit floating-point planes in the
// format of its first decoded frame and queued until read: the engine behind the FFmpeg
// AudioFileReaders. Later frames of another format are converted to the first one. Internal to
// nolt-segments; owns its FFmpeg objects, one thread at a time.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "segments/FFmpegHandles.h"

namespace nolt {

class AudioDecoder {
public:
    // A decoder for `parameters` (a stream's codec parameters), single-threaded so that the
    // frames come out in order, one packet at a time.
    [[nodiscard]] static std::expected<AudioDecoder, std::string> open(const AVCodecParameters& parameters);

    AudioDecoder(AudioDecoder&&) noexcept = default;
    AudioDecoder& operator=(AudioDecoder&&) noexcept = default;

    // Decodes `packet` (null: the end of the stream, which drains the decoder) and queues what
    // comes out. An error is FFmpeg's text; frames queued before it stay.
    [[nodiscard]] std::expected<void, std::string> send(const AVPacket* packet);
    // Queues `frames` frames of silence (once the format is known).
    void addSilence(std::int64_t frames);

    // Whether a frame has been decoded, so that the format below is the output's.
    bool hasFormat() const { return fifo_ != nullptr; }
    double sampleRate() const { return sampleRate_; }
    int channelCount() const { return channels_; }
    std::int64_t queued() const;

    // Moves up to `frames` queued frames into `planes` (channelCount() of them); returns how many.
    std::int64_t take(std::span<float* const> planes, std::int64_t frames);
    // Drops every queued frame.
    void discardQueued();

private:
    AudioDecoder() = default;
    [[nodiscard]] std::expected<void, std::string> receiveAll();
    [[nodiscard]] std::expected<void, std::string> queue(const AVFrame& frame);

    ffmpeg::CodecContext context_;
    ffmpeg::Frame frame_;
    ffmpeg::Fifo fifo_;
    ffmpeg::Resampler resampler_;
    // The input format the resampler was made for.
    int resamplerFormat_ = -1;
    int resamplerRate_ = 0;
    int resamplerChannels_ = 0;
    double sampleRate_ = 0;
    int channels_ = 0;
};

}  // namespace nolt
