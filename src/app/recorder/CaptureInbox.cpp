/*
 * Derives the inbox path from the library path's text alone, without touching the disk.
 */
#include "app/recorder/CaptureInbox.h"

#include "core/base/SHA256.h"

#include <string>

namespace nolt::CaptureInbox {

std::filesystem::path folder(const std::filesystem::path& libraryRoot, std::string_view way) {
    std::filesystem::path root = libraryRoot.lexically_normal();
    // "/a/Lib/" has an empty filename, so its parent "/a/Lib" is hashed, the same text as without
    // the separator.
    if (!root.has_filename() && root.has_parent_path() && root != root.root_path()) root = root.parent_path();
    const std::string digest = SHA256::hexDigest(root.string());
    return root.parent_path() / (".nolt-" + std::string(way) + "-inbox-" + digest.substr(0, 24));
}

}  // namespace nolt::CaptureInbox
