// An AudioFileReader for ADTS AAC files that feeds the decoder straight from the file's bytes,
// frame by frame, without a demuxer: only the whole frames that ADTSFrameRuns finds are
// decoded, so a file torn by a crash reads up to its last whole frame and a damaged header
// costs only its own frame. A whole frame that does not decode is read as silence of its
// length, so that the length stays the count of frames times 1024. The processing format is
// the decoder's (LC AAC: 1024 frames per raw data block). Internal to nolt-segments.
#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "core/capture/AudioFileReader.h"
#include "segments/ADTSFrameRuns.h"
#include "segments/AudioDecoder.h"

namespace nolt {

class ADTSFileReader final : public AudioFileReader {
public:
    // The file's bytes; fails when they hold no whole ADTS frame that decodes.
    [[nodiscard]] static std::expected<std::unique_ptr<ADTSFileReader>, AudioFileError> open(std::string bytes);

    double sampleRate() const override { return decoder_.sampleRate(); }
    int channelCount() const override { return decoder_.channelCount(); }
    std::int64_t length() const override { return length_; }
    std::int64_t framePosition() const override { return position_; }
    [[nodiscard]] std::expected<std::int64_t, AudioFileError> read(std::span<float* const> planes,
                                                                   std::int64_t frames) override;

private:
    ADTSFileReader(std::string bytes, ADTSFrameRuns runs, AudioDecoder decoder);
    // Decodes the next whole frame, or drains the decoder after the last one.
    void feedNext();

    std::string bytes_;
    ADTSFrameRuns runs_;
    AudioDecoder decoder_;
    ffmpeg::Packet packet_;
    std::size_t run_ = 0;
    // Offset of the next frame within the current run.
    std::int64_t inRun_ = 0;
    bool ended_ = false;
    std::int64_t length_ = 0;
    std::int64_t position_ = 0;
};

}  // namespace nolt
