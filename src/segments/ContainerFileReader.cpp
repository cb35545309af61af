/*
 * Reads audio from a container by running libavformat on custom I/O callbacks over a file
 * descriptor and passing the chosen stream's packets to an AudioDecoder. open() determines the
 * readable byte limit, lets start() build the whole chain up to the first decoded frame, and then
 * settles the length. read() afterwards pulls packets through feedNext() until enough frames are
 * queued. Errors met while feeding are stored and surface only when no frames can be delivered.
 */
#include "segments/ContainerFileReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "segments/MP4BoxWalk.h"

namespace nolt {

namespace {

constexpr int kReadBufferBytes = 64 * 1024;

std::unexpected<AudioFileError> openError(std::string detail) {
    return std::unexpected(AudioFileError{.step = AudioFileError::Step::open, .detail = std::move(detail)});
}

}  // namespace

// Presents the file as if it ended at the limit: with limit 100000 and position 98304, a request
// for 65536 bytes is cut to 1696. pread takes an explicit offset, so the descriptor's own position
// neither matters nor moves.
int ContainerFileReader::readPacket(void* opaque, uint8_t* buffer, int size) {
    Source& source = *static_cast<Source*>(opaque);
    const std::int64_t want = std::min<std::int64_t>(size, source.limit - source.position);
    if (want <= 0) return AVERROR_EOF;
    while (true) {
        const ssize_t got = ::pread(source.descriptor, buffer, static_cast<std::size_t>(want), source.position);
        // A signal interrupted the call before any data arrived; try again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return AVERROR(errno);
        if (got == 0) return AVERROR_EOF;
        source.position += got;
        return static_cast<int>(got);
    }
}

int64_t ContainerFileReader::seek(void* opaque, int64_t offset, int whence) {
    Source& source = *static_cast<Source*>(opaque);
    // AVSEEK_FORCE is a flag that can be combined with the mode, so it is masked off first.
    // AVSEEK_SIZE asks for the size and moves nothing.
    switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE: return source.limit;
        case SEEK_SET: break;
        case SEEK_CUR: offset += source.position; break;
        case SEEK_END: offset += source.limit; break;
        default: return AVERROR(EINVAL);
    }
    // Seeking exactly to the limit is allowed; the next read then reports the end.
    if (offset < 0 || offset > source.limit) return AVERROR(EINVAL);
    source.position = offset;
    return offset;
}

std::expected<std::unique_ptr<ContainerFileReader>, AudioFileError> ContainerFileReader::open(
    std::shared_ptr<ReadableFile> file) {
    if (file->descriptor() < 0) return openError("The file cannot be read in place");
    const auto size = static_cast<std::int64_t>(file->status().size);
    const std::int64_t limit = MP4BoxWalk::decodableBytes(file->descriptor(), size);
    std::expected<std::unique_ptr<ContainerFileReader>, AudioFileError> reader = start(file, limit);
    if (!reader) return reader;
    if (std::optional<std::int64_t> stated = (*reader)->statedLength()) {
        (*reader)->length_ = *stated;
        return reader;
    }
    // No length stated: decode the stream once to count its frames, then start again.
    std::int64_t counted = (*reader)->decoder_->queued();
    // start() has already queued the first frames, which the initial count covers. Emptying the
    // queue before each packet makes queued() afterwards exactly what that packet added, and keeps
    // memory small.
    while (!(*reader)->ended_) {
        (*reader)->decoder_->discardQueued();
        (*reader)->feedNext();
        counted += (*reader)->decoder_->queued();
    }
    // Counting used up the first reader, so a new one starts at frame 0 on the same file and
    // limit.
    reader = start(std::move(file), limit);
    if (reader) (*reader)->length_ = counted;
    return reader;
}

std::expected<std::unique_ptr<ContainerFileReader>, AudioFileError> ContainerFileReader::start(
    std::shared_ptr<ReadableFile> file, std::int64_t limit) {
    std::unique_ptr<ContainerFileReader> reader(new ContainerFileReader());
    reader->file_ = std::move(file);
    // Allocated separately because the I/O context keeps a raw pointer to it for the callbacks.
    reader->source_ = std::make_unique<Source>(Source{.descriptor = reader->file_->descriptor(), .limit = limit});
    auto* buffer = static_cast<unsigned char*>(av_malloc(kReadBufferBytes));
    if (!buffer) return openError(ffmpeg::errorText(AVERROR(ENOMEM)));
    reader->io_.reset(
        avio_alloc_context(buffer, kReadBufferBytes, 0, reader->source_.get(), &readPacket, nullptr, &seek));
    // The I/O context takes over the buffer only when it is created; until then it must be freed
    // by hand.
    if (!reader->io_) {
        av_free(buffer);
        return openError(ffmpeg::errorText(AVERROR(ENOMEM)));
    }
    AVFormatContext* format = avformat_alloc_context();
    if (!format) return openError(ffmpeg::errorText(AVERROR(ENOMEM)));
    // Set before opening, so libavformat reads through the callbacks instead of opening a path. It
    // does not free an I/O context supplied this way; io_ does, after input_ has been closed, as
    // the member order ensures.
    format->pb = reader->io_.get();
    // On failure avformat_open_input frees the context itself.
    if (int error = avformat_open_input(&format, nullptr, nullptr, nullptr); error < 0) {
        return openError(ffmpeg::errorText(error));
    }
    reader->input_.reset(format);
    if (int error = avformat_find_stream_info(format, nullptr); error < 0) return openError(ffmpeg::errorText(error));
    reader->stream_ = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (reader->stream_ < 0) return openError(ffmpeg::errorText(reader->stream_));
    std::expected<AudioDecoder, std::string> decoder = AudioDecoder::open(*format->streams[reader->stream_]->codecpar);
    if (!decoder) return openError(decoder.error());
    reader->decoder_.emplace(std::move(*decoder));
    reader->packet_.reset(av_packet_alloc());
    if (!reader->packet_) return openError(ffmpeg::errorText(AVERROR(ENOMEM)));
    while (!reader->decoder_->hasFormat() && !reader->ended_) reader->feedNext();
    // Reached without a format when the stream ended or failed before yielding a single frame.
    if (!reader->decoder_->hasFormat())
        return openError(reader->error_.value_or("The file holds no audio that decodes"));
    return reader;
}

std::optional<std::int64_t> ContainerFileReader::statedLength() const {
    const AVStream* stream = input_->streams[stream_];
    if (input_->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE) return std::nullopt;
    if (stream->duration == AV_NOPTS_VALUE || stream->duration <= 0) return std::nullopt;
    // Converts from the stream's time base to frames at the decoder's rate, so a format must
    // already be known: 88200 ticks of 1/44100 s at 48000 Hz give 96000 frames.
    return av_rescale_q(stream->duration, stream->time_base, AVRational{1, static_cast<int>(decoder_->sampleRate())});
}

// Handles one packet of the chosen stream, skipping those of others. A packet may yield no frames,
// so callers loop on queued() or hasFormat() and stop at ended_.
void ContainerFileReader::feedNext() {
    while (true) {
        const int read = av_read_frame(input_.get(), packet_.get());
        if (read == AVERROR_EOF) {
            (void)decoder_->send(nullptr);
            ended_ = true;
            return;
        }
        // The failure is stored, not returned, so frames decoded earlier can still be read.
        if (read < 0) {
            error_ = ffmpeg::errorText(read);
            ended_ = true;
            return;
        }
        if (packet_->stream_index != stream_) {
            av_packet_unref(packet_.get());
            continue;
        }
        std::expected<void, std::string> sent = decoder_->send(packet_.get());
        av_packet_unref(packet_.get());
        if (!sent) {
            error_ = sent.error();
            ended_ = true;
        }
        return;
    }
}

// Clamps the request to the length: at position 99000 of 100000, asking for 4096 frames gives at
// most 1000. Fewer also come back when the stream ends early.
std::expected<std::int64_t, AudioFileError> ContainerFileReader::read(std::span<float* const> planes,
                                                                      std::int64_t frames) {
    frames = std::min(frames, length_ - position_);
    if (frames <= 0) return 0;
    while (decoder_->queued() < frames && !ended_) feedNext();
    const std::int64_t taken = decoder_->take(planes, frames);
    position_ += taken;
    // Remaining frames are delivered first; the stored error is returned only by a call that gets
    // none.
    if (taken == 0 && error_)
        return std::unexpected(AudioFileError{.step = AudioFileError::Step::read, .detail = *error_});
    return taken;
}

}  // namespace nolt
