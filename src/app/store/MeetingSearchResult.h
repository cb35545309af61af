// One meeting found by the library search field: where its best match lies and a short
// excerpt of it. A plain value, identified by `meetingID`.
#pragma once

#include "app/store/MeetingSearchDocument.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"

#include <optional>
#include <string>

namespace nolt {

struct MeetingSearchResult {
    UUID meetingID;
    std::string title;
    // The place of the best match ("Title", "Enhanced notes", ...), or "Tags" / "Folder" for
    // a listing by filters alone.
    std::string source;
    // At most 140 characters of the matching text, with "…" where it was cut.
    std::string excerpt;
    // The best place's score; 0 for a listing by filters alone.
    double score = 0;
    Timestamp createdAt;
    // The field of the best match, which the window opens at; none for a listing by filters.
    std::optional<MeetingSearchDocument::Location::Field> field;

    bool operator==(const MeetingSearchResult&) const = default;
};

}  // namespace nolt
