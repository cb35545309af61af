// Opening and copying the files a meeting or a bundle names by relative path, so that a path
// from a record, a manifest or a file name can reach no file outside its folder and nothing can
// be swapped in between the check and the copy: the path must stay inside the folder when
// joined (SafePath::join) and when every link on the way is resolved; its last step must not be
// a symbolic link; the file must be regular; and the opened descriptor must still be the file
// the path names after those checks. The copy then reads from that descriptor.
// Stateless functions on the caller's thread; the FileSystem's own thread rules apply.
#pragma once

#include "core/files/FileError.h"
#include "core/files/FileSystem.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <string_view>

namespace nolt::ContainedFile {

enum class Refusal {
    // The path is empty, absolute, climbs out of the folder, or leads out of it through a link.
    outside,
    // Nothing usable is there: missing, unreadable, a link, a folder, a FIFO or a device, or a
    // file that changed while it was being checked.
    unavailable,
};

// `folder`/`relative`, opened for reading as described above.
[[nodiscard]] std::expected<std::unique_ptr<ReadableFile>, Refusal> open(FileSystem& files,
                                                                         const std::filesystem::path& folder,
                                                                         std::string_view relative);

// Creates `target` (which must not exist) with what `source` holds from its position on, at
// most `maxBytes`, flushed and closed, with `mode` (FileModes); gives the number of bytes copied.
// A failure leaves the partial target for the caller to remove.
[[nodiscard]] std::expected<std::uint64_t, FileError> copyInto(FileSystem& files, ReadableFile& source,
                                                               std::uint64_t maxBytes,
                                                               const std::filesystem::path& target, mode_t mode);

}  // namespace nolt::ContainedFile
