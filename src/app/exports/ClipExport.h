// Cuts one passage out of a saved recording into an M4A clip: the passage with some context on
// each side, kept inside the recording, re-encoded to AAC by the `ffmpeg` program (started
// directly, no shell, with the paths as single arguments). The clip is written into a private
// staging folder (".nolt-clip-<UUID>", 0700) beside the destination, checked to be a non-empty
// regular file, made 0600 and renamed over the destination in one step, so that a failure
// leaves an existing file untouched; the staging folder always goes. Cutting into the
// recording itself, through any path or link, is refused before anything is read.
//
// Threads: the pure functions anywhere; exportClip() runs FFmpeg and the file work on the pool
// and resumes on the task's loop. The pool and file system must outlive the exporter.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/exports/ClipError.h"
#include "app/pipeline/ClipExporter.h"
#include "core/async/ThreadPool.h"
#include "core/files/FileSystem.h"

namespace nolt {

class ClipExport final : public ClipExporter {
public:
    // The clip's start and length in seconds within the recording.
    using Range = std::pair<double, double>;

    ClipExport(ThreadPool& pool, FileSystem& files, std::string ffmpeg = "ffmpeg")
        : pool_(pool), files_(files), ffmpeg_(std::move(ffmpeg)) {}

    // "Q3 review- plan 02m05s.m4a": the title with characters file names refuse replaced by
    // "-" (or "Meeting clip"), the time in whole minutes and seconds.
    static std::string fileName(std::string_view meetingTitle, double seconds);
    // The passage with `padding` seconds (none when negative) on each side, from 0 and, when
    // the recording's duration is known, to its end; none when the passage is not a forward
    // range that starts inside the recording.
    static std::optional<Range> timeRange(double start, double end, double padding, std::optional<double> duration);

    // The blocking cut: on the caller's thread.
    [[nodiscard]] std::expected<void, ClipError> cut(const std::filesystem::path& recording, double start, double end, double padding,
                                       const std::filesystem::path& destination);

    std::string suggestedFileName(std::string_view meetingTitle, double meetingSeconds) const override {
        return fileName(meetingTitle, meetingSeconds);
    }
    Task<std::expected<void, std::string>> exportClip(std::filesystem::path recording, double start, double end,
                                                      double padding, std::filesystem::path destination) override;

private:
    bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);
    [[nodiscard]] std::expected<void, ClipError> encode(const std::filesystem::path& recording, const Range& range,
                                          const std::filesystem::path& staged);

    ThreadPool& pool_;
    FileSystem& files_;
    std::string ffmpeg_;
};

}  // namespace nolt
