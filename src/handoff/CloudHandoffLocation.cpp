/*
 * Derives the inbox path and the fingerprint from a synced folder, and creates the identity file
 * that the fingerprint depends on. That file must exist, made by makeIdentity or brought in by the
 * sync tool, before resolve can return a location. The digest covers the file's exact bytes, so
 * even a changed line ending gives another fingerprint.
 */
#include "handoff/CloudHandoffLocation.h"

#include "core/base/Hex.h"
#include "core/base/SHA256.h"
#include "core/base/SecureRandom.h"
#include "core/base/UUID.h"
#include "handoff/TransferDisk.h"

#include <array>

namespace nolt {

namespace {

bool isFolder(FileSystem& files, const std::filesystem::path& folder) {
    // A status that fails for whatever reason counts as no folder.
    std::expected<FileStatus, FileError> status = files.status(folder);
    return status && status->isDirectory();
}

}  // namespace

CloudHandoffLocation CloudHandoffLocation::make(const std::filesystem::path& container,
                                                std::string accountFingerprint) {
    return CloudHandoffLocation{container / "Documents" / "Inbox", std::move(accountFingerprint)};
}

std::expected<CloudHandoffLocation, HandoffError> CloudHandoffLocation::resolve(FileSystem& files,
                                                                                const std::filesystem::path& folder) {
    if (folder.empty() || !isFolder(files, folder)) return handoffFailure(CloudHandoffError::unavailable);
    const std::filesystem::path identity = folder / kIdentityFileName;
    if (!files.exists(identity)) return handoffFailure(CloudHandoffError::unavailable);
    std::expected<std::string, HandoffError> bytes = TransferDisk::read(files, identity, kMaximumIdentityBytes);
    if (!bytes) return std::unexpected(bytes.error());
    return make(folder, SHA256::hexDigest(*bytes));
}

std::expected<void, HandoffError> CloudHandoffLocation::makeIdentity(FileSystem& files,
                                                                     const std::filesystem::path& folder) {
    if (folder.empty() || !isFolder(files, folder)) return handoffFailure(CloudHandoffError::unavailable);
    const std::filesystem::path identity = folder / kIdentityFileName;
    if (files.exists(identity)) return {};
    std::array<std::uint8_t, 32> random{};
    SecureRandom::fill(random);
    // The temporary file lies in the same folder because a hard link cannot cross file systems.
    // Its text is 64 hexadecimal digits and a newline, 65 bytes, well under the limit resolve
    // reads with.
    const std::filesystem::path aside = folder / ("." + UUID::random().text() + ".identity.tmp");
    std::expected<void, HandoffError> written = TransferDisk::write(files, Hex::lowerCase(random) + "\n", aside);
    if (!written) return written;
    std::expected<void, FileError> linked = files.link(aside, identity);
    (void)files.removeFile(aside);
    // An identity that appeared since the check wins, and this call still succeeds. The temporary
    // name is gone by now in either case; a linked identity keeps its content under its own name.
    if (!linked && !linked.error().alreadyExists()) return handoffFailure(linked.error());
    return TransferDisk::syncDirectory(files, folder);
}

}  // namespace nolt
