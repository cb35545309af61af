#include "app/exports/ClipExport.h"

#include <fmt/format.h>

#include <cmath>
#include <system_error>

#include "core/async/Awaitables.h"
#include "core/base/UUID.h"
#include "core/process/ChildProcess.h"
#include "core/text/AudioTimeText.h"
#include "segments/ImportProbe.h"

namespace nolt {

namespace {

constexpr double timeScale = 60'000;

// Seconds as FFmpeg reads them, whatever the process locale.
std::string secondsText(double seconds) { return fmt::format("{:.6f}", seconds); }

// Standardised, with the links of the part that exists resolved.
std::filesystem::path resolved(FileSystem& files, const std::filesystem::path& path) {
    const std::filesystem::path absolute = std::filesystem::absolute(path).lexically_normal();
    if (std::expected<std::filesystem::path, FileError> real = files.resolve(absolute)) return *real;
    std::expected<std::filesystem::path, FileError> parent = files.resolve(absolute.parent_path());
    return parent ? *parent / absolute.filename() : absolute;
}

}  // namespace

std::string ClipExport::fileName(std::string_view meetingTitle, double seconds) {
    std::string name;
    for (const char c : meetingTitle) {
        // Tabs stay for the trimming below.
        const bool refused = std::string_view("/\\:?%*|\"<>\n").find(c) != std::string_view::npos ||
                             (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f;
        name += refused ? '-' : c;
    }
    const std::size_t first = name.find_first_not_of(" \t");
    name = first == std::string::npos ? "" : name.substr(first, name.find_last_not_of(" \t") - first + 1);
    if (name.empty()) name = "Meeting clip";
    const std::optional<std::int64_t> whole = AudioTimeText::integer(seconds);
    if (!whole) return name + " time-unavailable.m4a";
    return fmt::format("{} {:02d}m{:02d}s.m4a", name, *whole / 60, *whole % 60);
}

std::optional<ClipExport::Range> ClipExport::timeRange(double start, double end, double padding,
                                                        std::optional<double> duration) {
    if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(padding) || !(start < end)) return std::nullopt;
    const double pad = std::max(padding, 0.0);
    const double lower = std::max(start - pad, 0.0);
    double upper = end + pad;
    if (duration) {
        if (!std::isfinite(*duration) || !(*duration > start)) return std::nullopt;
        upper = std::min(upper, *duration);
    }
    if (!(upper > lower)) return std::nullopt;
    const std::optional<std::int64_t> scaledStart = AudioTimeText::integer(std::round(lower * timeScale));
    const std::optional<std::int64_t> scaledLength = AudioTimeText::integer(std::round((upper - lower) * timeScale));
    if (!scaledStart || !scaledLength) return std::nullopt;
    return Range{lower, upper - lower};
}

bool ClipExport::sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    if (resolved(files_, a) == resolved(files_, b)) return true;
    const std::expected<FileStatus, FileError> first = files_.status(a);
    const std::expected<FileStatus, FileError> second = files_.status(b);
    return first && second && first->device == second->device && first->inode == second->inode;
}

std::expected<void, ClipError> ClipExport::encode(const std::filesystem::path& recording, const Range& range,
                                                  const std::filesystem::path& staged) {
    std::expected<ChildProcess, ChildProcessError> started = ChildProcess::spawn({
        .program = ffmpeg_,
        .arguments = {"-nostdin", "-hide_banner", "-loglevel", "error", "-ss", secondsText(range.first), "-i",
                      recording.string(), "-t", secondsText(range.second), "-map", "0:a:0", "-vn", "-c:a", "aac",
                      "-b:a", "96k", "-f", "ipod", staged.string()},
        .captureErrorOutput = true,
    });
    if (!started) return std::unexpected(ClipError{ClipError::Code::exportUnavailable, {}});
    ChildProcess& ffmpeg = *started;
    ffmpeg.closeInput();
    // A long recording is read from its start to the cut: allow for slow disks.
    const std::expected<ExitStatus, ChildProcessError> ended = ffmpeg.wait(std::chrono::minutes(10));
    if (!ended) {
        ffmpeg.terminate(std::chrono::seconds(2));
        return std::unexpected(ClipError{ClipError::Code::invalidOutput, {}});
    }
    if (!ended->succeeded()) return std::unexpected(ClipError{ClipError::Code::invalidOutput, {}});
    return {};
}

std::expected<void, ClipError> ClipExport::cut(const std::filesystem::path& recording, double start, double end,
                                               double padding, const std::filesystem::path& destination) {
    if (sameFile(recording, destination)) return std::unexpected(ClipError{ClipError::Code::sourceRecording, {}});
    std::optional<double> duration;
    if (std::expected<ImportMediaInfo, ImportError> info = ImportProbe::read(recording)) duration = info->durationSeconds;
    const std::optional<Range> range = timeRange(start, end, padding, duration);
    if (!range) return std::unexpected(ClipError{ClipError::Code::outsideRecording, {}});

    const std::filesystem::path staging = destination.parent_path() / (".nolt-clip-" + UUID::random().text());
    if (std::expected<void, FileError> made = files_.createFolder(staging, 0700); !made) {
        return std::unexpected(ClipError{ClipError::Code::fileFailure, made.error().message()});
    }
    const std::filesystem::path staged = staging / "clip.m4a";
    std::expected<void, ClipError> result = encode(recording, *range, staged);
    if (result) {
        const std::expected<FileStatus, FileError> written = files_.linkStatus(staged);
        if (!written || !written->isRegular() || written->size < 1) {
            result = std::unexpected(ClipError{ClipError::Code::invalidOutput, {}});
        }
    }
    if (result) {
        const std::expected<void, FileError> owned = files_.setPermissions(staged, 0600);
        const std::expected<void, FileError> renamed =
            !owned ? std::expected<void, FileError>() : files_.rename(staged, destination);
        if (!owned) {
            result = std::unexpected(
                ClipError{ClipError::Code::fileFailure, std::system_category().message(owned.error().errorNumber)});
        } else if (!renamed) {
            result = std::unexpected(ClipError{ClipError::Code::fileFailure, renamed.error().message()});
        }
    }
    (void)files_.removeTree(staging);
    return result;
}

Task<std::expected<void, std::string>> ClipExport::exportClip(std::filesystem::path recording, double start, double end,
                                                              double padding, std::filesystem::path destination) {
    auto work = [this, recording, start, end, padding, destination] {
        return cut(recording, start, end, padding, destination);
    };
    const std::expected<void, ClipError> cutResult = co_await runOn(pool_, std::move(work));
    if (!cutResult) co_return std::unexpected(cutResult.error().message());
    co_return std::expected<void, std::string>();
}

}  // namespace nolt
