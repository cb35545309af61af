/*
 * Keeps one demuxer open on the recording and re-encodes time ranges of it. open() picks the audio
 * stream and its duration; cut() then makes a decoder and an encoder of its own, seeks, and passes
 * packets through the one to the other. Where a frame plays is found by counting decoded frames
 * from the time of the first packet after the seek, not from each packet's stamp. The demuxer's
 * read position is shared by successive cuts, which is why a cut starts with a seek.
 */
#include "segments/RecordingCutter.h"

extern "C" {
#include <libavutil/intreadwrite.h>
}

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "segments/AACAudioFile.h"
#include "segments/AudioDecoder.h"
#include "segments/FFmpegLog.h"
#include "segments/PCMBuffer.h"

namespace nolt {

namespace {

// AAC frames overlap their neighbours: decoding starts this far before the range so that its
// first frame comes out whole.
constexpr double prerollSeconds = 0.1;

std::unexpected<RecordingCutter::Failure> failure(RecordingCutter::Failure::Step step, std::string detail) {
    return std::unexpected(RecordingCutter::Failure{.step = step, .detail = std::move(detail)});
}

// When the first sample a packet decodes to plays, in seconds: its time stamp, moved on by
// the priming samples the container tells the decoder to drop.
double packetStart(const AVPacket& packet, const AVStream& stream) {
    // The presentation stamp is preferred, then the decoding stamp; a packet with neither counts
    // as playing at 0.
    const std::int64_t stamp = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
    double seconds = stamp == AV_NOPTS_VALUE ? 0 : static_cast<double>(stamp) * av_q2d(stream.time_base);
    std::size_t size = 0;
    const std::uint8_t* skip = av_packet_get_side_data(&packet, AV_PKT_DATA_SKIP_SAMPLES, &size);
    // The side data opens with a little-endian 32-bit count of samples to drop from the front. A
    // packet stamped 0 that skips 1024 samples at 48000 Hz therefore starts at about 0.0213 s.
    // Without this the whole clip would be shifted by the priming.
    if (skip && size >= 4 && stream.codecpar->sample_rate > 0) {
        seconds += static_cast<double>(AV_RL32(skip)) / stream.codecpar->sample_rate;
    }
    return seconds;
}

std::optional<double> statedDuration(const AVFormatContext& input, const AVStream& stream) {
    // A length worked out from the bit rate is an estimate, not something the container states, so
    // it is reported as unknown.
    if (input.duration_estimation_method == AVFMT_DURATION_FROM_BITRATE) return std::nullopt;
    // Stays NaN when neither the stream nor the container has a duration, which the finite check
    // below turns into nothing. The stream's own value wins, in ticks of its time base; the
    // container's is in AV_TIME_BASE units.
    double seconds = NAN;
    if (stream.duration != AV_NOPTS_VALUE) {
        seconds = static_cast<double>(stream.duration) * av_q2d(stream.time_base);
    } else if (input.duration != AV_NOPTS_VALUE) {
        seconds = static_cast<double>(input.duration) / AV_TIME_BASE;
    }
    if (!std::isfinite(seconds) || seconds <= 0) return std::nullopt;
    return seconds;
}

}  // namespace

std::expected<RecordingCutter, RecordingCutter::Failure> RecordingCutter::open(const ReadableFile& recording) {
    ffmpeg::silenceLog();
    if (recording.descriptor() < 0) return failure(Failure::Step::read, "The recording cannot be read in place.");
    // The descriptor's own entry reopens the very file it holds, whatever its name names now.
    const std::string path = "/proc/self/fd/" + std::to_string(recording.descriptor());
    AVFormatContext* format = nullptr;
    // On failure avformat_open_input frees the context itself.
    if (const int error = avformat_open_input(&format, path.c_str(), nullptr, nullptr); error < 0) {
        return failure(Failure::Step::read, ffmpeg::errorText(error));
    }
    RecordingCutter cutter;
    // The cutter owns the context from here on, so the failure returns below need no cleanup of
    // their own.
    cutter.input_.reset(format);
    if (const int error = avformat_find_stream_info(format, nullptr); error < 0) {
        return failure(Failure::Step::read, ffmpeg::errorText(error));
    }
    // The two -1 arguments ask for no particular stream and no related one. A negative result is
    // an FFmpeg error code, which is why it can be passed on as the error text.
    cutter.stream_ = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (cutter.stream_ < 0) return failure(Failure::Step::noAudio, ffmpeg::errorText(cutter.stream_));
    cutter.duration_ = statedDuration(*format, *format->streams[cutter.stream_]);
    return cutter;
}

std::expected<void, RecordingCutter::Failure> RecordingCutter::cut(double start, double length,
                                                                   std::unique_ptr<WritableFile> clip) {
    const AVStream& stream = *input_->streams[stream_];
    // A new decoder for this cut starts without frames or overlap left from an earlier one.
    std::expected<AudioDecoder, std::string> opened = AudioDecoder::open(*stream.codecpar);
    if (!opened) return failure(Failure::Step::noAudio, opened.error());
    AudioDecoder& decoder = *opened;
    const int channels = std::clamp(stream.codecpar->ch_layout.nb_channels, 1, 2);
    std::expected<std::unique_ptr<AACAudioFile>, std::string> created = AACAudioFile::create(
        std::move(clip), channels, channels == 1 ? 64000 : 96000, AACAudioFile::Container::fragmentedM4A);
    if (!created) return failure(Failure::Step::write, created.error());
    AACAudioFile& file = **created;

    // A failed seek leaves the demuxer where it stands; the time stamps below still place what
    // it reads, at the cost of decoding more.
    const double from = std::max(start - prerollSeconds, 0.0);
    (void)av_seek_frame(input_.get(), stream_, std::llround(from / av_q2d(stream.time_base)), AVSEEK_FLAG_BACKWARD);

    ffmpeg::Packet packet(av_packet_alloc());
    if (!packet) return failure(Failure::Step::read, ffmpeg::errorText(AVERROR(ENOMEM)));
    // Where the first decoded frame plays, and the range in frames once the decoder's rate is known.
    std::optional<double> anchor;
    // All four count frames at the decoder's rate. `decoded`, `first` and `end` share one origin,
    // the first frame decoded after the seek; `kept` counts the frames handed to the encoder.
    std::int64_t decoded = 0;
    std::int64_t first = 0;
    std::int64_t end = 0;
    std::int64_t kept = 0;
    bool ended = false;
    // `end` is still 0 until the decoder knows its format, so the format test keeps the loop from
    // stopping before it has read anything.
    while (!ended && (!decoder.hasFormat() || decoded < end)) {
        const int read = av_read_frame(input_.get(), packet.get());
        if (read == AVERROR_EOF) {
            ended = true;
            // The null packet makes the decoder give up the frames it still holds. They pass
            // through the code below in this same round, before `ended` stops the loop.
            if (std::expected<void, std::string> drained = decoder.send(nullptr); !drained) {
                return failure(Failure::Step::read, drained.error());
            }
        } else if (read < 0) {
            return failure(Failure::Step::read, ffmpeg::errorText(read));
        } else if (packet->stream_index != stream_) {
            av_packet_unref(packet.get());
            continue;
        } else {
            // Only the first audio packet sets the anchor, because `decoded` runs on from it.
            if (!anchor) anchor = packetStart(*packet, stream);
            std::expected<void, std::string> sent = decoder.send(packet.get());
            av_packet_unref(packet.get());
            if (!sent) return failure(Failure::Step::read, sent.error());
        }
        if (!decoder.hasFormat()) continue;
        // Done once, as the rate is not known earlier. With start 10 s, anchor 9.9 s, 48000 Hz and
        // a length of 2 s, `first` is 4800 and `end` is 100800. An anchor later than the start
        // makes `first` negative: nothing is dropped and the clip is shorter. Even a tiny length
        // asks for one frame.
        if (end == 0) {
            const double rate = decoder.sampleRate();
            first = std::llround((start - anchor.value_or(0)) * rate);
            end = first + std::max<std::int64_t>(std::llround(length * rate), 1);
        }
        // Frames before the range are dropped; the ones inside it go to the encoder.
        while (decoder.queued() > 0 && decoded < end) {
            const bool before = decoded < first;
            // A take stops at `first`, so a buffer is either dropped whole or written whole. With
            // `first` at 4800, `decoded` at 4096 and 1024 frames queued, 704 are dropped and the
            // next round writes the other 320.
            const std::int64_t wanted = std::min(decoder.queued(), before ? first - decoded : end - decoded);
            PCMBuffer buffer(decoder.sampleRate(), decoder.channelCount(), wanted);
            std::vector<float*> planes;
            for (int channel = 0; channel < buffer.bufferCount(); ++channel)
                planes.push_back(buffer.buffer(channel).data());
            const std::int64_t taken = decoder.take(planes, wanted);
            decoded += taken;
            if (before) continue;
            kept += taken;
            if (std::expected<std::int64_t, std::string> written = file.write(buffer); !written) {
                return std::unexpected(Failure{
                    .step = Failure::Step::write, .detail = written.error(), .fileFailure = file.fileFailure()});
            }
        }
    }
    // The recording ran out before any frame of the range was decoded.
    if (kept == 0) return failure(Failure::Step::read, "The recording ends before the clip's start.");
    // Closing can itself fail, so the clip counts as made only after this has succeeded.
    if (std::expected<void, std::string> closed = file.close(); !closed) {
        return std::unexpected(
            Failure{.step = Failure::Step::write, .detail = closed.error(), .fileFailure = file.fileFailure()});
    }
    return {};
}

}  // namespace nolt
