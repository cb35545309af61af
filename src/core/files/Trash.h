// Where items go that a person may still want back: moving to the Trash instead of deleting.
// An implementation moves the item whole, by rename, never replacing anything already in the
// Trash and never falling back to copying or deleting; a failure leaves the item where it was.
// Implementations say their own thread rules.
#pragma once

#include <expected>
#include <filesystem>

#include "core/files/FileError.h"

namespace nolt {

class Trash {
public:
    using Path = std::filesystem::path;

    virtual ~Trash() = default;

    // Moves the file, link or folder at `item` (links not followed) into the Trash and returns
    // the path it has there.
    [[nodiscard]] virtual std::expected<Path, FileError> moveToTrash(const Path& item) = 0;
};

}  // namespace nolt
