/*
 * Recognises an installation folder by its layout, decides whether the running copy may be
 * replaced, and supplies the steps for putting an unpacked update in its place. runningCopy() and
 * replaceableRunningCopy() build on containing(), hasLayout() and replaceable(). verify() and
 * version() learn a copy's build by running its program with "--version". Installer wraps
 * unpacking, permissions, that check and the trash, turning their failures into
 * AppInstaller::Error.
 */
#include "app/updates/InstallFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include "app/updates/RemovableMount.h"
#include "app/updates/UpdateArchive.h"
#include "app/updates/UpdateSettingsText.h"
#include "core/files/FileSystem.h"
#include "core/files/RunningProgram.h"
#include "core/files/Trash.h"
#include "core/process/ChildProcess.h"

namespace nolt::InstallFolder {

// Needs a regular program file that its owner may execute, and a real libraries folder. linkStatus
// looks at the entry itself, so a symbolic link in either place does not count.
bool hasLayout(FileSystem& files, const Path& folder) {
    const std::expected<FileStatus, FileError> executable = files.linkStatus(folder / program);
    if (!executable || !executable->isRegular() || (executable->permissions & S_IXUSR) == 0) return false;
    const std::expected<FileStatus, FileError> libs = files.linkStatus(folder / libraries);
    return libs && libs->isDirectory();
}

// Goes two levels up from the program: "/opt/x/bin/p" gives "/opt/x", if the names and the layout
// fit. A relative "bin/p" leaves an empty folder and is refused.
std::optional<Path> containing(FileSystem& files, const Path& executable) {
    const Path folder = executable.parent_path().parent_path();
    if (executable.filename() != Path(program).filename() || executable.parent_path().filename() != "bin" ||
        folder.empty() || !hasLayout(files, folder)) {
        return std::nullopt;
    }
    return folder;
}

bool replaceable(FileSystem& files, const Path& folder) {
    // Normalised first, so "/opt/../usr/x" is refused as "/usr/x". The slash in the prefix keeps
    // "/usrdata" out of the rule. The comparison with its own parent catches the root folder.
    const std::string text = folder.lexically_normal().string();
    if (text == "/usr" || text.starts_with("/usr/") || folder.parent_path() == folder) return false;
    const std::expected<FileStatus, FileError> status = files.linkStatus(folder);
    if (!status || !status->isDirectory() || status->owner != ::getuid()) return false;
    // Exchanging a folder changes entries in its parent, so write access to the folder alone is
    // not enough.
    return files.checkAccess(folder, FileAccess::write) && files.checkAccess(folder.parent_path(), FileAccess::write);
}

std::optional<Path> runningCopy(FileSystem& files) {
    const std::optional<Path> executable = runningProgram(files);
    if (!executable) return std::nullopt;
    return containing(files, *executable);
}

std::optional<Path> replaceableRunningCopy(FileSystem& files) {
    std::optional<Path> folder = runningCopy(files);
    if (!folder || !replaceable(files, *folder)) return std::nullopt;
    return folder;
}

// Returns 0 when the copy runs and prints exactly the expected line. Otherwise it is the program's
// own exit code or one of the constants here; a program that ended without an exit code counts as
// couldNotRun.
std::int32_t verify(FileSystem& files, const Path& folder, std::string_view expectedLine) {
    if (!hasLayout(files, folder)) return missingProgram;
    auto child = ChildProcess::spawn(ChildProcess::Options{
        .program = (folder / program).string(), .arguments = {"--version"}, .captureErrorOutput = false});
    if (!child) return couldNotRun;
    // Reading and waiting each have their own limit, so the check can take up to twice
    // checkTimeout. A failed exit is reported before the line is compared.
    auto line = child->readOutputLine(checkTimeout);
    auto ended = child->wait(checkTimeout);
    if (!ended) return couldNotRun;
    if (!ended->succeeded()) return ended->code.value_or(couldNotRun);
    if (!line || !*line || **line != expectedLine) return otherBuild;
    return 0;
}

// For display in the inventory, not for approval: the exit status is not looked at, and a copy
// that won't start or prints nothing in time gives an empty version.
BundleVersion version(const Path& folder) {
    auto child = ChildProcess::spawn(ChildProcess::Options{
        .program = (folder / program).string(), .arguments = {"--version"}, .captureErrorOutput = false});
    if (!child) return {};
    auto line = child->readOutputLine(versionTimeout);
    if (!line || !*line) return {};
    return UpdateSettingsText::versionOfLine(**line);
}

AppInstallInventory inventory(FileSystem& files, std::string_view home) {
    Path running = runningCopy(files).value_or(Path());
    // A program running outside an installation layout is listed by its own path; if that is
    // unknown too, the path stays empty.
    if (running.empty()) running = runningProgram(files).value_or(Path());
    return AppInstallInventory::of(
        running, home,
        AppInstallInventory::Probe{
            .installed = [&files](const Path& folder) { return hasLayout(files, folder); },
            .version = [](const Path& folder) { return version(folder); },
            .volume = [&files](std::string_view path) { return RemovableMount::mountPoint(files, path); }});
}

// A nonzero errorNumber marks a failure of the file system and goes to Domain::files; zero means
// the archive itself was at fault and goes to Domain::archive.
std::expected<void, AppInstaller::Error> Installer::copy(const Path& archive, const Path& target) const {
    auto unpacked = UpdateArchive::unpack(files_, archive, target);
    if (!unpacked) {
        return std::unexpected(
            Error{.domain = unpacked.error().errorNumber != 0 ? Error::Domain::files : Error::Domain::archive,
                  .code = unpacked.error().errorNumber,
                  .description = unpacked.error().description});
    }
    return {};
}

void Installer::prepare(const Path& staged) const { (void)files_.setPermissions(staged, 0755); }

std::int32_t Installer::verify(const Path& staged) const {
    // The qualified name is needed, since this method hides the free function of the same name.
    return InstallFolder::verify(files_, staged, expectedLine_);
}

std::expected<void, AppInstaller::Error> Installer::recycle(const Path& item) const {
    auto trashed = trash_.moveToTrash(item);
    if (!trashed)
        return std::unexpected(Error{.code = trashed.error().errorNumber, .description = trashed.error().message()});
    return {};
}

}  // namespace nolt::InstallFolder
