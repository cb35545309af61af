/*
 * Serves decoded samples from an in-memory recording. open() finds the whole frames, opens a
 * decoder and feeds it until its output format is known; what those first frames yield stays
 * queued for read(), which feeds further frames when the queue runs short. feedNext() moves the
 * cursor made of run_ and inRun_, and sets ended_ once the last run is used up, which stops both
 * feeding loops.
 */
#include "segments/ADTSFileReader.h"

#include <algorithm>

#include "segments/ADTSFrameScan.h"
#include "segments/ADTSHeader.h"

namespace nolt {

std::expected<std::unique_ptr<ADTSFileReader>, AudioFileError> ADTSFileReader::open(std::string bytes) {
    ADTSFrameRuns runs = ADTSFrameRuns::find(bytes);
    if (runs.frames == 0) {
        return std::unexpected(
            AudioFileError{.step = AudioFileError::Step::open, .detail = "The file holds no whole AAC frame"});
    }
    AVCodecParameters* parameters = avcodec_parameters_alloc();
    if (!parameters)
        return std::unexpected(
            AudioFileError{.step = AudioFileError::Step::open, .detail = ffmpeg::errorText(AVERROR(ENOMEM))});
    parameters->codec_type = AVMEDIA_TYPE_AUDIO;
    parameters->codec_id = AV_CODEC_ID_AAC;
    std::expected<AudioDecoder, std::string> decoder = AudioDecoder::open(*parameters);
    // Freed before the result is looked at, so that success and failure both release it.
    avcodec_parameters_free(&parameters);
    if (!decoder) return std::unexpected(AudioFileError{.step = AudioFileError::Step::open, .detail = decoder.error()});
    std::unique_ptr<ADTSFileReader> reader(new ADTSFileReader(std::move(bytes), std::move(runs), std::move(*decoder)));
    if (!reader->packet_)
        return std::unexpected(
            AudioFileError{.step = AudioFileError::Step::open, .detail = ffmpeg::errorText(AVERROR(ENOMEM))});
    while (!reader->decoder_.hasFormat() && !reader->ended_) reader->feedNext();
    if (!reader->decoder_.hasFormat()) {
        return std::unexpected(
            AudioFileError{.step = AudioFileError::Step::open, .detail = "No AAC frame of the file decodes"});
    }
    return reader;
}

// length_ is computed from the member runs_, because the parameter has been moved from by then.
// Three raw data blocks give a length of 3072.
ADTSFileReader::ADTSFileReader(std::string bytes, ADTSFrameRuns runs, AudioDecoder decoder)
    : bytes_(std::move(bytes)), runs_(std::move(runs)), decoder_(std::move(decoder)), packet_(av_packet_alloc()),
      length_(runs_.frames * ADTSFrameScan::samplesPerFrame) {}

void ADTSFileReader::feedNext() {
    if (run_ >= runs_.runs.size()) {
        (void)decoder_.send(nullptr);
        ended_ = true;
        return;
    }
    const ADTSFrameRuns::Run& run = runs_.runs[run_];
    const auto* header = reinterpret_cast<const std::uint8_t*>(bytes_.data()) + run.offset + inRun_;
    // find() has already checked that each frame of a run lies wholly within the bytes, so neither
    // the header nor the payload reads past the end.
    const std::int64_t frameBytes = adts::frameLength(header);
    // A packet that borrows the frame's bytes; the decoder copies what it keeps.
    packet_->data = const_cast<std::uint8_t*>(header);
    packet_->size = static_cast<int>(frameBytes);
    if (!decoder_.send(packet_.get()))
        decoder_.addSilence(adts::rawDataBlocks(header) * ADTSFrameScan::samplesPerFrame);
    inRun_ += frameBytes;
    // Frame lengths add up to exactly run.bytes; the next run may lie beyond a stretch of damaged
    // bytes.
    if (inRun_ >= run.bytes) {
        ++run_;
        inRun_ = 0;
    }
}

std::expected<std::int64_t, AudioFileError> ADTSFileReader::read(std::span<float* const> planes, std::int64_t frames) {
    // At position 3000 of 3072, a request for 1024 frames becomes one for 72; at the end it
    // becomes 0, which is no error.
    frames = std::min(frames, length_ - position_);
    if (frames <= 0) return 0;
    while (decoder_.queued() < frames && !ended_) feedNext();
    const std::int64_t taken = decoder_.take(planes, frames);
    position_ += taken;
    return taken;
}

}  // namespace nolt
