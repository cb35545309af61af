// A self-contained install of Nolt: one folder (for example "~/Applications/Nolt" or
// "~/.local/opt/Nolt") that holds "bin/nolt" with its helpers "bin/nolt-llm" and
// "bin/nolt-mcp", the libraries it brings in "lib/", and whatever else it ships below those.
// An update archive holds the same layout at its top. This is what the staged installer
// replaces on this system: the running copy's folder is the one above the folder of
// /proc/self/exe, and it is replaced in place only when the person owns it and may write it and
// its parent, and it lies outside "/usr" (a package's files belong to the package manager).
//
// verify() runs the staged "bin/nolt --version" and compares its first line with the one the
// update's build prints (UpdateSettingsText::versionLine); its statuses are the program's own exit status or the
// codes below. Any thread; verify() blocks for at most `checkTimeout`.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/feedback/AppInstallInventory.h"
#include "app/feedback/BundleVersion.h"
#include "app/updates/AppInstaller.h"

namespace nolt {

class FileSystem;
class Trash;

namespace InstallFolder {

using Path = std::filesystem::path;

inline constexpr std::string_view program = "bin/nolt";
inline constexpr std::string_view libraries = "lib";
inline constexpr std::chrono::milliseconds checkTimeout{10'000};

// verify()'s statuses other than the program's exit status.
inline constexpr std::int32_t missingProgram = -1;  // no executable "bin/nolt" or no "lib/"
inline constexpr std::int32_t couldNotRun = -2;     // it did not start, or did not answer in time
inline constexpr std::int32_t otherBuild = -3;      // it reports another version or build

// Whether `folder` has the layout above. Every check below asks `files`.
bool hasLayout(FileSystem& files, const Path& folder);

// The install folder of the program at `executable` ("<folder>/bin/nolt"); none when it does
// not lie in one.
std::optional<Path> containing(FileSystem& files, const Path& executable);

// The running copy's install folder; none when the program does not lie in one.
std::optional<Path> runningCopy(FileSystem& files);
// The running copy's install folder when it may be replaced in place (see above); none
// otherwise, and then updates are only downloaded and offered.
std::optional<Path> replaceableRunningCopy(FileSystem& files);
bool replaceable(FileSystem& files, const Path& folder);

// The installer of an install folder: copy unpacks the update archive (UpdateArchive), prepare
// opens the staged folder to 0755, verify checks the layout and the build the staged program
// reports against `expectedLine`, recycle moves to `trash`. Both must outlive the installer.
class Installer : public AppInstaller {
public:
    Installer(FileSystem& files, Trash& trash, std::string expectedLine)
        : files_(files), trash_(trash), expectedLine_(std::move(expectedLine)) {}

    std::expected<void, Error> copy(const Path& archive, const Path& target) const override;
    void prepare(const Path& staged) const override;
    std::int32_t verify(const Path& staged) const override;
    std::expected<void, Error> recycle(const Path& item) const override;

private:
    FileSystem& files_;
    Trash& trash_;
    std::string expectedLine_;
};

std::int32_t verify(FileSystem& files, const Path& folder, std::string_view expectedLine);

// The version and build the copy in `folder` reports ("bin/nolt --version"); both unknown when
// it has none, does not run or does not answer within `versionTimeout`.
inline constexpr std::chrono::milliseconds versionTimeout{3'000};
BundleVersion version(const Path& folder);

// The running program's inventory: the places above and the mount table, with each other
// copy's version as version() reads it (at most a few seconds each).
AppInstallInventory inventory(FileSystem& files, std::string_view home);

}  // namespace InstallFolder

}  // namespace nolt
