// One folder of the library's folder list ("folders.json"), which meetings name by its
// identifier. A deleted folder keeps its record, stamped with when and on which machine it was
// deleted, so that the deletion travels with the document to the other machines.
//
// Reading: "id" is required (a UUID text); "name", when present, must be a text (else the
// element cannot be read), is normalised with the folder-name rule and reads as
// "Untitled folder" when nothing remains (missing and null included); an unreadable
// "createdAt" reads as 2001-01-01 and an unreadable "modifiedAt" as the creation date; an
// unreadable "modifiedBy", "deletedAt" or "deletedBy" is dropped; other keys are kept and
// written back first. Writing: the kept keys, then "id", "name", "createdAt", "modifiedAt",
// then "modifiedBy", "deletedAt", "deletedBy" when set. A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordCoding.h"

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace nolt {

struct MeetingFolder {
    // Characters (user-perceived) a folder name keeps.
    static constexpr std::size_t maximumNameLength = 80;
    // The name of a stored folder whose name is missing or blank.
    static constexpr std::string_view untitledName = "Untitled folder";

    UUID id;
    // Always in normal form (normalize).
    std::string name;
    Timestamp createdAt;
    // The time of the last creation, rename or deletion.
    Timestamp modifiedAt;
    // Device identifier of the machine that made the last change.
    std::optional<std::string> modifiedBy;
    std::optional<Timestamp> deletedAt;
    std::optional<std::string> deletedBy;
    UnknownFields unknownFields;

    MeetingFolder() = default;
    // A live folder; `name` is stored as given (callers pass a normalised name), `modifiedAt`
    // defaults to `createdAt`.
    MeetingFolder(UUID id, std::string name, Timestamp createdAt, std::optional<Timestamp> modifiedAt = std::nullopt,
                  std::optional<std::string> modifiedBy = std::nullopt);

    bool isDeleted() const { return deletedAt.has_value(); }

    // The normal form of a folder name: trimmed of white space and line breaks, inner runs of
    // them turned into single spaces, cut to its first 80 characters (no trim after the cut); a
    // leading "#" stays. Nothing when the result is empty.
    static std::optional<std::string> normalize(std::string_view name);

    [[nodiscard]] static std::expected<MeetingFolder, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const MeetingFolder&) const = default;
};

}  // namespace nolt
