/*
 * Takes a clip request from a path or an earlier chosen source down to one blocking cut, which the
 * asynchronous entry points run on the pool. The cut first rules out writing onto the recording,
 * then opens it, compares its identity, asks the cutter for the duration and fits the range to it.
 * Only then is anything written, through a staging folder. Failures travel as ClipError values and
 * become plain sentences at the asynchronous boundary.
 */
#include "app/exports/ClipExport.h"

#include <fmt/format.h>

#include <cmath>
#include <system_error>

#include "core/async/Awaitables.h"
#include "core/base/UUID.h"
#include "core/text/AudioTimeText.h"
#include "segments/RecordingCutter.h"

namespace nolt {

namespace {

// Units per second used by timeRange() to test that a start and a length can be held as whole
// numbers: 1.5 seconds is 90,000 units.
constexpr double timeScale = 60'000;

// Standardised, with the links of the part that exists resolved.
std::filesystem::path resolved(FileSystem& files, const std::filesystem::path& path) {
    // A destination that does not exist yet cannot be resolved itself, so its parent is resolved
    // and the file name put back. With /home/link leading to /data, /home/link/clip.m4a becomes
    // /data/clip.m4a. When the parent fails too, the normalised path is used.
    const std::filesystem::path absolute = std::filesystem::absolute(path).lexically_normal();
    if (std::expected<std::filesystem::path, FileError> real = files.resolve(absolute)) return *real;
    std::expected<std::filesystem::path, FileError> parent = files.resolve(absolute.parent_path());
    return parent ? *parent / absolute.filename() : absolute;
}

std::unexpected<ClipError> clipError(ClipError::Code code, std::string detail = {}) {
    return std::unexpected(ClipError{code, std::move(detail)});
}

std::unexpected<ClipError> fileError(const FileError& error) {
    return clipError(ClipError::Code::fileFailure, error.message());
}

// What the person reads of a failed cut: a full disk as such, anything else as no clip.
std::unexpected<ClipError> cutError(const RecordingCutter::Failure& failure) {
    // A file failure comes first whatever the step, since its message names the concrete cause.
    if (failure.fileFailure) return fileError(*failure.fileFailure);
    if (failure.step == RecordingCutter::Failure::Step::noAudio) return clipError(ClipError::Code::exportUnavailable);
    return clipError(ClipError::Code::invalidOutput);
}

}  // namespace

// 125 seconds gives "02m05s". There is no hours part, so 3725 seconds gives "62m05s".
std::string ClipExport::fileName(std::string_view meetingTitle, double seconds) {
    std::string name;
    // Bytes are compared as unsigned so that those of non-ASCII characters, negative where char is
    // signed, are not taken for control characters. The title "Q3/Q4: plan" becomes "Q3-Q4- plan".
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

// From 10 to 20 with 2 seconds of padding in a 21-second recording gives a start of 8 and a length
// of 13: the lower bound is 8, and the upper bound of 22 is cut back to 21.
std::optional<ClipExport::Range> ClipExport::timeRange(double start, double end, double padding,
                                                       std::optional<double> duration) {
    if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(padding) || !(start < end)) return std::nullopt;
    const double pad = std::max(padding, 0.0);
    const double lower = std::max(start - pad, 0.0);
    double upper = end + pad;
    if (duration) {
        // The unpadded start is compared, so a passage starting at 61 in a 60-second recording is
        // refused although its padding would reach back inside. The negated comparison also
        // refuses a start equal to the duration.
        if (!std::isfinite(*duration) || !(*duration > start)) return std::nullopt;
        upper = std::min(upper, *duration);
    }
    // Catches a passage wholly before zero: from -5 to -1 without padding, the lower bound is
    // raised to 0 while the upper stays at -1.
    if (!(upper > lower)) return std::nullopt;
    // The scaled values serve only as a test; the range is returned in unrounded seconds.
    const std::optional<std::int64_t> scaledStart = AudioTimeText::integer(std::round(lower * timeScale));
    const std::optional<std::int64_t> scaledLength = AudioTimeText::integer(std::round((upper - lower) * timeScale));
    if (!scaledStart || !scaledLength) return std::nullopt;
    return Range{lower, upper - lower};
}

std::expected<ClipExport::Source, ClipError> ClipExport::source(const std::filesystem::path& path) {
    const std::expected<FileStatus, FileError> status = files_.status(path);
    if (!status) return fileError(status.error());
    return Source{.path = path, .device = status->device, .inode = status->inode};
}

// Comparing resolved paths finds the recording under another spelling or link. Comparing device
// and inode also finds a hard link, whose path differs. A destination that does not exist has no
// status and so is a different file.
bool ClipExport::sameFile(const Source& recording, const std::filesystem::path& destination) {
    if (resolved(files_, recording.path) == resolved(files_, destination)) return true;
    const std::expected<FileStatus, FileError> target = files_.status(destination);
    return target && target->device == recording.device && target->inode == recording.inode;
}

std::expected<void, ClipError> ClipExport::writeAtomically(RecordingCutter& cutter, const Range& range,
                                                           const std::filesystem::path& destination) {
    // The destination's folder must be there already: nothing is made outside the staging folder.
    const std::filesystem::path folder = destination.parent_path();
    if (std::expected<FileStatus, FileError> there = files_.status(folder); !there) return fileError(there.error());
    // Staging inside the destination's own folder keeps both on one file system, which a rename
    // needs in order to replace the destination in one step. The random name keeps overlapping
    // exports apart.
    const std::filesystem::path staging = folder / (".nolt-clip-" + UUID::random().text());
    if (std::expected<void, FileError> made = files_.createFolder(staging, 0700); !made) return fileError(made.error());
    const std::filesystem::path staged = staging / "clip.m4a";
    // The steps run in a lambda so that each early return still passes through the removal of the
    // staging folder below.
    std::expected<void, ClipError> result = [&]() -> std::expected<void, ClipError> {
        std::expected<std::unique_ptr<WritableFile>, FileError> file = files_.createExclusive(staged, 0600);
        if (!file) return fileError(file.error());
        // The cutter takes ownership of the output file, so the checks that follow go by its path.
        if (std::expected<void, RecordingCutter::Failure> cut = cutter.cut(range.first, range.second, std::move(*file));
            !cut) {
            return cutError(cut.error());
        }
        // Looks at the name itself without following a link, and catches a cut that reported
        // success but left an empty file.
        const std::expected<FileStatus, FileError> written = files_.linkStatus(staged);
        if (!written || !written->isRegular() || written->size < 1) return clipError(ClipError::Code::invalidOutput);
        if (std::expected<void, FileError> owned = files_.setPermissions(staged, 0600); !owned) {
            return clipError(ClipError::Code::fileFailure, std::system_category().message(owned.error().errorNumber));
        }
        if (std::expected<void, FileError> renamed = files_.rename(staged, destination); !renamed) {
            return fileError(renamed.error());
        }
        return {};
    }();
    (void)files_.removeTree(staging);
    // The outcome was settled before the clean-up, so a staging folder that cannot be removed does
    // not turn a finished clip into a failure.
    return result;
}

std::expected<void, ClipError> ClipExport::cut(const Source& recording, double start, double end, double padding,
                                               const std::filesystem::path& destination) {
    if (sameFile(recording, destination)) return clipError(ClipError::Code::sourceRecording);
    // This handle must outlive the cutter, which reads through it. Its declaration before the
    // cutter ensures that.
    std::expected<std::unique_ptr<ReadableFile>, FileError> opened =
        files_.openForReading(recording.path, SymbolicLinks::follow);
    if (!opened) return fileError(opened.error());
    // The identity comes from the open handle, not from a second look at the path, so a file
    // swapped in after this point cannot change what is read.
    const FileStatus& status = (*opened)->status();
    if (status.device != recording.device || status.inode != recording.inode) {
        return clipError(ClipError::Code::replacedRecording);
    }
    std::expected<RecordingCutter, RecordingCutter::Failure> cutter = RecordingCutter::open(**opened);
    if (!cutter) return cutError(cutter.error());
    // The range can be fitted only now, because the duration comes from the opened recording.
    const std::optional<Range> range = timeRange(start, end, padding, cutter->durationSeconds());
    if (!range) return clipError(ClipError::Code::outsideRecording);
    return writeAtomically(*cutter, *range, destination);
}

std::expected<void, ClipError> ClipExport::cut(const std::filesystem::path& recording, double start, double end,
                                               double padding, const std::filesystem::path& destination) {
    // The identity is taken at this moment, so this form notices a replacement only between here
    // and the opening of the file.
    const std::expected<Source, ClipError> chosen = source(recording);
    if (!chosen) return std::unexpected(chosen.error());
    return cut(*chosen, start, end, padding, destination);
}

// `work` is a by-value parameter, so the coroutine owns it.
Task<std::expected<void, std::string>> ClipExport::finish(std::function<std::expected<void, ClipError>()> work) {
    const std::expected<void, ClipError> cutResult = co_await runOn(pool_, std::move(work));
    if (!cutResult) co_return std::unexpected(cutResult.error().message());
    co_return std::expected<void, std::string>();
}

Task<std::expected<void, std::string>> ClipExport::exportClip(Source recording, double start, double end,
                                                              double padding, std::filesystem::path destination) {
    // The arguments are captured by value because the task is returned to the caller before the
    // work need have run. `this` is captured as a pointer, so the exporter must live until the
    // task has finished.
    return finish([this, recording, start, end, padding, destination] {
        return cut(recording, start, end, padding, destination);
    });
}

Task<std::expected<void, std::string>> ClipExport::exportClip(std::filesystem::path recording, double start, double end,
                                                              double padding, std::filesystem::path destination) {
    return finish([this, recording, start, end, padding, destination] {
        return cut(recording, start, end, padding, destination);
    });
}

}  // namespace nolt
