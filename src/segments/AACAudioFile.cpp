/*
 * Encodes PCM to AAC and muxes it into a file through FFmpeg. Samples gather in `fifo_`,
 * encodeQueued() cuts them into encoder frames, encode() passes the resulting packets to the
 * muxer, and the muxer's bytes come back through writePacket() to `file_`. Objects are made in two
 * steps, prepare() for what needs no file and start() for the rest, and must be ended with
 * close(). A file error inside the callback is kept in `writeFailure_`, so that callers get its
 * text instead of FFmpeg's general I/O error.
 */
#include "segments/AACAudioFile.h"

#include <cmath>
#include <vector>

#include "segments/FFmpegLog.h"

namespace nolt {

namespace {

constexpr int kIOBufferBytes = 16 * 1024;

std::unexpected<std::string> failure(int code) { return std::unexpected(ffmpeg::errorText(code)); }

}  // namespace

// Opens the encoder and allocates the frame, packet and queue, so that a bad setting or lack of
// memory shows before a file name is taken.
std::expected<std::unique_ptr<AACAudioFile>, std::string> AACAudioFile::prepare(int channels, int bitRate) {
    ffmpeg::silenceLog();
    std::unique_ptr<AACAudioFile> made(new AACAudioFile());
    made->channels_ = channels;
    std::expected<ffmpeg::CodecContext, std::string> encoder = openEncoder(channels, bitRate);
    if (!encoder) return std::unexpected(encoder.error());
    made->encoder_ = std::move(*encoder);
    made->frame_.reset(av_frame_alloc());
    made->packet_.reset(av_packet_alloc());
    if (!made->frame_ || !made->packet_) return failure(AVERROR(ENOMEM));
    AVCodecContext& encoderContext = *made->encoder_;
    made->priming_ = encoderContext.initial_padding;
    // Room for four encoder frames, 4096 samples a channel at a frame size of 1024. This is only a
    // starting size: the queue grows when a write needs more.
    made->fifo_.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, channels, encoderContext.frame_size * 4));
    if (!made->fifo_) return failure(AVERROR(ENOMEM));
    return made;
}

std::expected<std::unique_ptr<AACAudioFile>, std::string> AACAudioFile::create(FileSystem& files,
                                                                               const std::filesystem::path& path,
                                                                               int channels, int bitRate,
                                                                               Container container) {
    std::expected<std::unique_ptr<AACAudioFile>, std::string> made = prepare(channels, bitRate);
    if (!made) return made;
    // The name is taken only now, when nothing but writing can fail any more.
    std::expected<std::unique_ptr<WritableFile>, FileError> file = files.createExclusive(path);
    if (!file) return std::unexpected(file.error().message());
    // A failed sync is only noted: the file exists and can be written, so the caller decides what
    // it means.
    if (std::expected<void, FileError> synced = files.syncFolder(path.parent_path()); !synced) {
        (*made)->folderSyncFailure_ = synced.error().message();
    }
    if (std::expected<void, std::string> started = (*made)->start(std::move(*file), container); !started) {
        return std::unexpected(started.error());
    }
    return made;
}

// The folder is not synced here, so folderSyncFailure() stays empty; that part is left to the
// caller who made the file.
std::expected<std::unique_ptr<AACAudioFile>, std::string> AACAudioFile::create(std::unique_ptr<WritableFile> file,
                                                                               int channels, int bitRate,
                                                                               Container container) {
    std::expected<std::unique_ptr<AACAudioFile>, std::string> made = prepare(channels, bitRate);
    if (!made) return made;
    if (std::expected<void, std::string> started = (*made)->start(std::move(file), container); !started) {
        return std::unexpected(started.error());
    }
    return made;
}

std::expected<void, std::string> AACAudioFile::start(std::unique_ptr<WritableFile> file, Container container) {
    // Must be set before the header is written, because writePacket() appends to it.
    file_ = std::move(file);
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIOBufferBytes));
    if (!buffer) return failure(AVERROR(ENOMEM));
    // `this` is handed to the callback, so the object must keep its address; it lives behind a
    // unique_ptr and cannot be copied. With no seek callback the output only goes forward, and the
    // muxer cannot return to fill in an earlier box.
    io_.reset(avio_alloc_context(buffer, kIOBufferBytes, 1, this, nullptr, &writePacket, nullptr));
    if (!io_) {
        // The context takes over the buffer only when it is created; until then it has to be freed
        // here.
        av_free(buffer);
        return failure(AVERROR(ENOMEM));
    }
    AVFormatContext* muxer = nullptr;
    const bool fragmented = container == Container::fragmentedM4A;
    if (int error = avformat_alloc_output_context2(&muxer, nullptr, fragmented ? "ipod" : "adts", nullptr); error < 0) {
        return failure(error);
    }
    muxer_.reset(muxer);
    muxer->pb = io_.get();
    // Tells FFmpeg that the I/O context belongs to the caller.
    muxer->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVStream* stream = avformat_new_stream(muxer, nullptr);
    if (!stream) return failure(AVERROR(ENOMEM));
    // Needs the opened encoder, since the codec's setup data exists only after avcodec_open2().
    if (int error = avcodec_parameters_from_context(stream->codecpar, encoder_.get()); error < 0) return failure(error);
    stream->time_base = encoder_->time_base;
    AVDictionary* settings = nullptr;
    if (fragmented) {
        // An empty movie box up front and a fragment every half second of audio, each with its
        // own base offset, so that every complete fragment decodes without the ones after it.
        av_dict_set(&settings, "movflags", "+empty_moov+default_base_moof+frag_custom", 0);
        // The option is in microseconds: 0.5 s gives 500000, or 24000 samples, a little over 23
        // frames of 1024.
        av_dict_set_int(&settings, "frag_duration", std::llround(kFragmentSeconds * 1e6), 0);
    }
    const int written = avformat_write_header(muxer, &settings);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed on success and
    // failure alike.
    av_dict_free(&settings);
    if (written < 0) return failure(written);
    return {};
}

// Members go in reverse order of declaration: the muxer before the I/O context it points to, and
// the file last.
AACAudioFile::~AACAudioFile() = default;

std::expected<ffmpeg::CodecContext, std::string> AACAudioFile::openEncoder(int channels, int bitRate) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) return std::unexpected("No AAC encoder is available");
    ffmpeg::CodecContext encoder(avcodec_alloc_context3(codec));
    if (!encoder) return failure(AVERROR(ENOMEM));
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder->sample_rate = kSampleRate;
    av_channel_layout_default(&encoder->ch_layout, channels);
    encoder->bit_rate = bitRate;
    encoder->profile = FF_PROFILE_AAC_LOW;
    // One tick is one sample, so timestamps are plain sample counts.
    encoder->time_base = AVRational{1, kSampleRate};
    encoder->thread_count = 1;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "aac_coder", "fast", 0);
    const int opened = avcodec_open2(encoder.get(), codec, &options);
    av_dict_free(&options);
    if (opened < 0) return failure(opened);
    return encoder;
}

// The first call opens a throwaway encoder and the result is kept for the life of the process,
// including the 0 of a failed open.
std::int64_t AACAudioFile::encoderPrimingFrames() {
    static const std::int64_t priming = [] {
        ffmpeg::silenceLog();
        std::expected<ffmpeg::CodecContext, std::string> encoder = openEncoder(1, 64000);
        return encoder ? static_cast<std::int64_t>((*encoder)->initial_padding) : std::int64_t(0);
    }();
    return priming;
}

// Called by FFmpeg with bytes to store. An error cannot pass through the C interface as text, so
// it is kept in the object; the negative result marks the I/O context as failed, which encode()
// checks.
int AACAudioFile::writePacket(void* opaque, uint8_t* buffer, int size) {
    auto& self = *static_cast<AACAudioFile*>(opaque);
    std::expected<void, FileError> appended =
        self.file_->append(std::string_view(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(size)));
    if (!appended) {
        self.writeFailure_ = appended.error().message();
        self.fileFailure_ = appended.error();
        return AVERROR(EIO);
    }
    return size;
}

std::expected<void, std::string> AACAudioFile::write(std::span<const float* const> planes, std::int64_t frames) {
    if (closed_) return std::unexpected("The file is closed");
    if (frames <= 0) return {};
    // The cast only satisfies the C signature; the queue copies the samples and does not change
    // them.
    if (av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(const_cast<float**>(planes.data())),
                            static_cast<int>(frames)) < frames) {
        return failure(AVERROR(ENOMEM));
    }
    // Only full frames are encoded now. After a first write of 1500 samples, 1024 go to the
    // encoder and 476 wait for the next write or for close().
    return encodeQueued(false);
}

std::expected<std::int64_t, std::string> AACAudioFile::write(const PCMBuffer& buffer) {
    std::vector<const float*> planes(static_cast<std::size_t>(channels_));
    std::int64_t frames = 0;
    // A planar buffer with the file's rate and channel count is queued straight from its own
    // memory; anything else goes through the converter.
    const bool asFile = buffer.sampleRate() == kSampleRate && buffer.layout() == PCMBuffer::Layout::planar &&
                        buffer.channelCount() == channels_;
    if (asFile) {
        for (int channel = 0; channel < channels_; ++channel) {
            planes[static_cast<std::size_t>(channel)] = buffer.buffer(channel).data();
        }
        frames = buffer.frameCount();
    } else {
        // The converter is kept while the format stays the same, as a new one would lose the
        // resampler's state between buffers.
        if (!converter_ || !converter_->accepts(buffer)) {
            std::expected<std::unique_ptr<SampleRateConverter>, std::string> made =
                SampleRateConverter::make(buffer, channels_);
            if (!made) {
                converter_.reset();
                return std::unexpected("The audio format could not be converted.");
            }
            converter_ = std::move(*made);
        }
        std::expected<std::int64_t, std::string> converted = converter_->convert(buffer);
        if (!converted) return converted;
        for (int channel = 0; channel < channels_; ++channel) {
            planes[static_cast<std::size_t>(channel)] = converter_->plane(channel);
        }
        frames = *converted;
    }
    // A conversion that gives no frames is not an error.
    if (frames < 1) return 0;
    if (std::expected<void, std::string> written = write(planes, frames); !written)
        return std::unexpected(written.error());
    return frames;
}

std::expected<void, std::string> AACAudioFile::encodeQueued(bool includingPartial) {
    const int frameSize = encoder_->frame_size;
    // A short frame is allowed only as the last one, so `includingPartial` is set by close()
    // alone; the 476 samples left above would then form a frame of 476.
    while (av_audio_fifo_size(fifo_.get()) >= frameSize || (includingPartial && av_audio_fifo_size(fifo_.get()) > 0)) {
        const int count = std::min(frameSize, av_audio_fifo_size(fifo_.get()));
        frame_->nb_samples = count;
        frame_->format = AV_SAMPLE_FMT_FLTP;
        frame_->sample_rate = kSampleRate;
        if (int error = av_channel_layout_copy(&frame_->ch_layout, &encoder_->ch_layout); error < 0)
            return failure(error);
        // The sample count, format and layout must be set before this call, which sizes the buffer
        // by them. They are set anew each round because av_frame_unref() clears them.
        if (int error = av_frame_get_buffer(frame_.get(), 0); error < 0) return failure(error);
        if (av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(frame_->data), count) < count) {
            av_frame_unref(frame_.get());
            return failure(AVERROR(EIO));
        }
        // Counts samples from the start of the file: 0, 1024, 2048 and so on.
        frame_->pts = nextPts_;
        nextPts_ += count;
        std::expected<void, std::string> encoded = encode(frame_.get());
        av_frame_unref(frame_.get());
        if (!encoded) return encoded;
    }
    return {};
}

// Sends one frame and takes out every packet that is ready, which may be none while the encoder
// fills its delay. A null frame starts the draining; the loop then runs to AVERROR_EOF, and no
// frame can be sent afterwards.
std::expected<void, std::string> AACAudioFile::encode(const AVFrame* frame) {
    if (int error = avcodec_send_frame(encoder_.get(), frame); error < 0) return failure(error);
    while (true) {
        const int received = avcodec_receive_packet(encoder_.get(), packet_.get());
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return {};
        if (received < 0) return failure(received);
        // Writing the header may have changed the stream's time base, so the encoder's timestamps
        // are converted to the one in force.
        av_packet_rescale_ts(packet_.get(), encoder_->time_base, muxer_->streams[0]->time_base);
        packet_->stream_index = 0;
        const int written = av_write_frame(muxer_.get(), packet_.get());
        av_packet_unref(packet_.get());
        // Each frame goes to the file at once, so that a crash leaves it in.
        avio_flush(muxer_->pb);
        // A flush returns nothing, so its failure is read from the I/O context. The file's own
        // message is preferred when there is one.
        if (written < 0 || muxer_->pb->error < 0) {
            if (!writeFailure_.empty()) return std::unexpected(writeFailure_);
            return failure(written < 0 ? written : muxer_->pb->error);
        }
    }
}

std::expected<void, std::string> AACAudioFile::close() {
    if (closed_) return {};
    // Set before the work, so a second close() does nothing and returns success even if the first
    // failed, and later writes are refused.
    closed_ = true;
    std::expected<void, std::string> ended = encodeQueued(true);
    // The order matters: queued samples first, then the packets the encoder still holds, then the
    // trailer, which ends the stream. A failed step skips those after it.
    if (ended) ended = encode(nullptr);
    if (ended) {
        if (int error = av_write_trailer(muxer_.get()); error < 0) ended = failure(error);
    }
    avio_flush(muxer_->pb);
    // Catches a failure in the final flush, which no return value reports.
    if (ended && !writeFailure_.empty()) ended = std::unexpected(writeFailure_);
    // The file is closed even after an earlier failure, but that first failure is the one
    // returned.
    if (std::expected<void, FileError> shut = file_->close(); !shut && ended)
        ended = std::unexpected(shut.error().message());
    return ended;
}

}  // namespace nolt
