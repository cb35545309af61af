/*
 * Recognises an install folder by its layout, finds the one this process runs from, and supplies
 * the steps an installer needs to replace it. hasLayout() is the base test: containing() and
 * verify() both rely on it, and runningCopy() reaches it through containing(). Builds are told
 * apart by running the program with --version and reading its first output line. Failures come
 * back as empty values, codes or Error values.
 */
#include "app/shell/InstallFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "app/shell/DiskImageVolume.h"
#include "app/shell/UpdateArchive.h"
#include "app/shell/UpdateSettingsText.h"
#include "core/files/FileSystem.h"
#include "core/files/Trash.h"
#include "core/process/ChildProcess.h"

namespace nolt::InstallFolder {

// lstat does not follow links, so a program or libraries folder that is itself a symbolic link
// fails the test. The program must also carry its owner's execute bit.
bool hasLayout(const Path& folder) {
    struct stat status {};
    const Path executable = folder / program;
    if (::lstat(executable.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || (status.st_mode & S_IXUSR) == 0) {
        return false;
    }
    const Path libs = folder / libraries;
    return ::lstat(libs.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Goes two levels up from the executable: /opt/app/bin/x gives /opt/app, if x is the program's
// file name and the layout holds. A relative bin/x leaves an empty folder and gives nothing.
std::optional<Path> containing(const Path& executable) {
    const Path folder = executable.parent_path().parent_path();
    if (executable.filename() != Path(program).filename() || executable.parent_path().filename() != "bin" ||
        folder.empty() || !hasLayout(folder)) {
        return std::nullopt;
    }
    return folder;
}

bool replaceable(const Path& folder) {
    // Normalised first so that /opt/../usr/lib/app is still seen as under /usr. The slash in the
    // prefix keeps a sibling such as /usrdata out of the match.
    const std::string text = folder.lexically_normal().string();
    if (text == "/usr" || text.starts_with("/usr/") || folder.parent_path() == folder) return false;
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid()) return false;
    // The parent must be writable too, because renaming or removing a folder changes its parent's
    // entries.
    return ::access(folder.c_str(), W_OK) == 0 && ::access(folder.parent_path().c_str(), W_OK) == 0;
}

std::optional<Path> runningCopy() {
    std::error_code error;
    const Path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    return containing(executable);
}

std::optional<Path> replaceableRunningCopy() {
    std::optional<Path> folder = runningCopy();
    if (!folder || !replaceable(*folder)) return std::nullopt;
    return folder;
}

// Returns 0 only when the program exits successfully and its first line equals expectedLine
// exactly. The exit status is judged before the line, so a program that fails with code 3 yields
// 3, not otherBuild. The read and the wait each get checkTimeout, so the two together can take
// twice that.
std::int32_t verify(const Path& folder, std::string_view expectedLine) {
    if (!hasLayout(folder)) return missingProgram;
    auto child = ChildProcess::spawn(ChildProcess::Options{.program = (folder / program).string(),
                                                           .arguments = {"--version"},
                                                           .captureErrorOutput = false});
    if (!child) return couldNotRun;
    auto line = child->readOutputLine(checkTimeout);
    auto ended = child->wait(checkTimeout);
    if (!ended) return couldNotRun;
    if (!ended->succeeded()) return ended->code.value_or(couldNotRun);
    if (!line || !*line || **line != expectedLine) return otherBuild;
    return 0;
}

// Unlike verify(), this takes the first line without looking at the exit status; no child or no
// line gives a default BundleVersion.
BundleVersion version(const Path& folder) {
    auto child = ChildProcess::spawn(ChildProcess::Options{.program = (folder / program).string(),
                                                           .arguments = {"--version"},
                                                           .captureErrorOutput = false});
    if (!child) return {};
    auto line = child->readOutputLine(versionTimeout);
    if (!line || !*line) return {};
    return UpdateSettingsText::versionOfLine(**line);
}

AppInstallInventory inventory(std::string_view home) {
    Path running = runningCopy().value_or(Path());
    // A copy running outside an install layout is still reported by its plain executable path; the
    // path stays empty only if the link cannot be read.
    if (running.empty()) {
        std::error_code error;
        running = std::filesystem::read_symlink("/proc/self/exe", error);
    }
    return AppInstallInventory::of(
        running, home,
        AppInstallInventory::Probe{.installed = [](const Path& folder) { return hasLayout(folder); },
                                   .version = [](const Path& folder) { return version(folder); },
                                   .volume = [](std::string_view path) { return DiskImageVolume::mountPoint(path); }});
}

// The returned steps hold references to files and trash, so both must outlive the installer;
// expectedLine is moved into the verify step.
AppInstaller installer(FileSystem& files, Trash& trash, std::string expectedLine) {
    using Error = AppInstaller::Error;
    return AppInstaller{
        .copy = [&files](const Path& archive, const Path& target) -> std::expected<void, Error> {
            auto unpacked = UpdateArchive::unpack(files, archive, target);
            if (!unpacked) {
                // A non-zero errorNumber marks a file system failure, so ENOSPC (28 on Linux)
                // gives domain files with code 28; 0 means the archive itself was at fault.
                return std::unexpected(Error{.domain = unpacked.error().errorNumber != 0 ? Error::Domain::files
                                                                                         : Error::Domain::archive,
                                             .code = unpacked.error().errorNumber,
                                             .description = unpacked.error().description});
            }
            return {};
        },
        .prepare = [](const Path& staged) { (void)::chmod(staged.c_str(), 0755); },
        .verify = [expectedLine = std::move(expectedLine)](const Path& staged) { return verify(staged, expectedLine); },
        .recycle = [&trash](const Path& item) -> std::expected<void, Error> {
            auto trashed = trash.moveToTrash(item);
            if (!trashed) {
                return std::unexpected(
                    Error{.code = trashed.error().errorNumber, .description = trashed.error().message()});
            }
            return {};
        },
    };
}

}  // namespace nolt::InstallFolder
