// Cuts one passage out of a saved recording into an M4A clip: the passage with some context on
// each side, kept inside the recording, re-encoded to AAC in process (RecordingCutter). The
// recording is known by the identity (device and inode) of the file its path named when it was
// chosen; a file put in its place since is refused, and the cut reads the opened file itself.
// The clip is written into a private staging folder (".nolt-clip-<UUID>", 0700) beside the
// destination, checked to be a non-empty regular file, made 0600 and renamed over the
// destination in one step, so that a failure leaves an existing file untouched; the staging
// folder always goes. Cutting into the recording itself, through any path or link, is refused
// before anything is read.
//
// Threads: the pure functions anywhere; exportClip() and cutClip() do the audio and file work on
// the pool and resume on the task's loop; calls may overlap. The pool and file system must
// outlive the exporter.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/exports/ClipError.h"
#include "app/pipeline/ClipExporter.h"
#include "app/playback/ClipCutter.h"
#include "core/async/ThreadPool.h"
#include "core/files/FileSystem.h"

namespace nolt {

class RecordingCutter;

class ClipExport final : public ClipExporter, public ClipCutter {
public:
    // The clip's start and length in seconds within the recording.
    using Range = std::pair<double, double>;

    // A recording as it was chosen: its path and the file that path named then.
    struct Source {
        std::filesystem::path path;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
    };

    ClipExport(ThreadPool& pool, FileSystem& files) : pool_(pool), files_(files) {}

    // "Q3 review- plan 02m05s.m4a": the title with characters file names refuse replaced by
    // "-" (or "Meeting clip"), the time in whole minutes and seconds.
    static std::string fileName(std::string_view meetingTitle, double seconds);
    // The passage with `padding` seconds (none when negative) on each side, from 0 and, when
    // the recording's duration is known, to its end; none when the passage is not a forward
    // range that starts inside the recording.
    static std::optional<Range> timeRange(double start, double end, double padding, std::optional<double> duration);

    // The recording at `path` (links followed) as it is now.
    [[nodiscard]] std::expected<Source, ClipError> source(const std::filesystem::path& path);

    // The blocking cut: on the caller's thread. The path form takes the recording as it is now.
    [[nodiscard]] std::expected<void, ClipError> cut(const Source& recording, double start, double end, double padding,
                                                     const std::filesystem::path& destination);
    [[nodiscard]] std::expected<void, ClipError> cut(const std::filesystem::path& recording, double start, double end,
                                                     double padding, const std::filesystem::path& destination);

    std::string suggestedFileName(std::string_view meetingTitle, double meetingSeconds) const override {
        return fileName(meetingTitle, meetingSeconds);
    }
    Task<std::expected<void, std::string>> exportClip(std::filesystem::path recording, double start, double end,
                                                      double padding, std::filesystem::path destination) override;
    // The same for a recording chosen earlier.
    Task<std::expected<void, std::string>> exportClip(Source recording, double start, double end, double padding,
                                                      std::filesystem::path destination);
    // A story chapter's clip: the passage alone, without context.
    Task<std::expected<void, std::string>> cutClip(std::filesystem::path recording, double start, double end,
                                                   std::filesystem::path destination) override {
        return exportClip(std::move(recording), start, end, 0, std::move(destination));
    }

private:
    // Runs `work` on the pool; the failure's sentence.
    Task<std::expected<void, std::string>> finish(std::function<std::expected<void, ClipError>()> work);
    bool sameFile(const Source& recording, const std::filesystem::path& destination);
    // Writes the range into a staging folder beside the destination and renames it into place.
    [[nodiscard]] std::expected<void, ClipError> writeAtomically(RecordingCutter& cutter, const Range& range,
                                                                 const std::filesystem::path& destination);

    ThreadPool& pool_;
    FileSystem& files_;
};

}  // namespace nolt
