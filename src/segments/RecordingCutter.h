// One saved recording opened for cutting clips: its duration as the container states it, and
// cuts of a time range re-encoded to AAC in a fragmented M4A file (one channel at 64 kbit/s,
// or two at 96 kbit/s for a recording of two channels or more). A cut seeks in the container
// to just before the range, decodes from there and drops what comes before the range's first
// frame, so a cut late in a long recording reads little of it.
//
// The recording is read through the open file it is made from (the file's descriptor, not its
// name), so what is cut is the very file whose identity the caller checked. That file must
// stay open for the cutter's lifetime. One thread at a time; owns its FFmpeg objects.
#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "core/files/FileError.h"
#include "core/files/ReadableFile.h"
#include "core/files/WritableFile.h"
#include "segments/FFmpegHandles.h"

namespace nolt {

class RecordingCutter {
public:
    // Why a cut or an opening failed.
    struct Failure {
        enum class Step {
            read,     // the recording does not open or decode
            noAudio,  // the recording holds no audio stream, or no encoder for the clip opens
            write,    // the clip could not be written
        };
        Step step = Step::read;
        // FFmpeg's or the encoder's text.
        std::string detail;
        // The file system's error when a write to the clip failed.
        std::optional<FileError> fileFailure;
    };

    [[nodiscard]] static std::expected<RecordingCutter, Failure> open(const ReadableFile& recording);

    RecordingCutter(RecordingCutter&&) noexcept = default;
    RecordingCutter& operator=(RecordingCutter&&) noexcept = default;

    // Seconds, when the container states a finite, positive length of the audio stream.
    std::optional<double> durationSeconds() const { return duration_; }

    // Writes `length` seconds from `start` into `clip`, a new empty file, and closes it. A
    // recording that ends inside the range gives a shorter clip; one that ends before it fails.
    [[nodiscard]] std::expected<void, Failure> cut(double start, double length, std::unique_ptr<WritableFile> clip);

private:
    RecordingCutter() = default;

    ffmpeg::Input input_;
    int stream_ = -1;
    std::optional<double> duration_;
};

}  // namespace nolt
