// Owning handles for the FFmpeg objects that nolt-segments uses, each freed by its own FFmpeg
// function, and the text of an FFmpeg error code. Internal to nolt-segments.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/bsf.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
}

#include <memory>
#include <string>

namespace nolt::ffmpeg {

struct CodecContextDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ResamplerDeleter {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
struct FifoDeleter {
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};
struct BitstreamFilterDeleter {
    void operator()(AVBSFContext* context) const { av_bsf_free(&context); }
};
// A custom I/O context and the buffer it currently holds (which FFmpeg may have replaced).
struct IOContextDeleter {
    void operator()(AVIOContext* context) const {
        if (context) av_freep(&context->buffer);
        avio_context_free(&context);
    }
};
// An input opened with avformat_open_input.
struct InputDeleter {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
// An output made with avformat_alloc_output_context2 whose I/O context is owned elsewhere.
struct OutputDeleter {
    void operator()(AVFormatContext* context) const { avformat_free_context(context); }
};

using CodecContext = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;
using Packet = std::unique_ptr<AVPacket, PacketDeleter>;
using Resampler = std::unique_ptr<SwrContext, ResamplerDeleter>;
using Fifo = std::unique_ptr<AVAudioFifo, FifoDeleter>;
using BitstreamFilter = std::unique_ptr<AVBSFContext, BitstreamFilterDeleter>;
using IOContext = std::unique_ptr<AVIOContext, IOContextDeleter>;
using Input = std::unique_ptr<AVFormatContext, InputDeleter>;
using Output = std::unique_ptr<AVFormatContext, OutputDeleter>;

// FFmpeg's description of an error code ("Invalid data found when processing input").
std::string errorText(int code);

}  // namespace nolt::ffmpeg
