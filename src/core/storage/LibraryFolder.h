// One folder of the library's folder list as the library reader sees it: decoded only, never
// written, with rules of its own that are more forgiving than the app's (FolderDirectory.h):
// "id" is required (an element without a readable UUID is dropped); "name" is only trimmed of
// white space and line breaks, and reads as "Untitled folder" when it is missing, null, not a
// text or empty; an unreadable "deletedAt" reads as absent; every other key is ignored.
// A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"

#include <optional>
#include <string>

namespace nolt {

struct LibraryFolder {
    UUID id;
    std::string name;
    std::optional<Timestamp> deletedAt;

    // Nothing for an element that is no object or has no readable "id".
    static std::optional<LibraryFolder> fromJSON(JSONElement element);
    bool operator==(const LibraryFolder&) const = default;
};

}  // namespace nolt
