// The marker that a meeting was deleted: "meetings/<ID>/tombstone.json", written before the
// folder is emptied and kept alone in it for good, so that the deletion holds on every later
// load and on every machine that shares the library, even when emptying the folder was cut
// short.
//
// JSON: {"schemaVersion":2,"meetingID":"<UUID>","deletedAt":<seconds>[,"deletedBy":"<text>"]},
// in that order. "schemaVersion" (any whole number), "meetingID" and "deletedAt" are required;
// a value of the wrong kind in any key, "deletedBy" included, means the file is no tombstone.
// Other keys are dropped. A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/storage/StorageDefaults.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace nolt {

struct MeetingTombstone {
    std::int64_t schemaVersion = StorageDefaults::MeetingTombstone::schemaVersion;
    UUID meetingID;
    Timestamp deletedAt;
    // The deleting installation's device identifier.
    std::optional<std::string> deletedBy;

    [[nodiscard]] static std::expected<MeetingTombstone, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const MeetingTombstone&) const = default;
};

}  // namespace nolt
