// Where the cloud inbox is and which synced folder it belongs to. The folder is one the person
// chose and a sync tool (Syncthing, rclone, Nextcloud, Dropbox...) keeps in step between this
// computer and the recorder. Turning cloud handoff on makes a random identity file in it; the
// fingerprint is that file's SHA-256, so another folder or a replaced identity is another
// account. The inbox is "<folder>/Documents/Inbox". A plain value; the functions block on the
// disk and run off the main thread.
#pragma once

#include "core/files/FileSystem.h"
#include "handoff/HandoffError.h"

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace nolt {

struct CloudHandoffLocation {
    static constexpr std::string_view kIdentityFileName = ".nolt-cloud-identity";
    static constexpr std::int64_t kMaximumIdentityBytes = 4'096;

    std::filesystem::path inbox;
    // 64 lower-case hexadecimal digits.
    std::string accountFingerprint;

    // The location of a container folder with a known fingerprint.
    static CloudHandoffLocation make(const std::filesystem::path& container, std::string accountFingerprint);

    // The location of the synced folder: CloudHandoffError::unavailable when it is no folder or
    // holds no identity file (not made yet, or not synced here yet). Creates nothing.
    static std::expected<CloudHandoffLocation, HandoffError> resolve(FileSystem& files,
                                                                     const std::filesystem::path& folder);

    // Makes the identity file unless one is there: random text written aside, flushed, then
    // linked to its name, which never replaces an identity that another device synced in
    // meanwhile; the folder is flushed after. CloudHandoffError::unavailable when `folder` is
    // no folder.
    static std::expected<void, HandoffError> makeIdentity(FileSystem& files, const std::filesystem::path& folder);

    friend bool operator==(const CloudHandoffLocation&, const CloudHandoffLocation&) = default;
};

}  // namespace nolt
