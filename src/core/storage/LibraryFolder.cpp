#include "core/storage/LibraryFolder.h"

#include "core/json/JSONCodec.h"
#include "core/json/JSONObject.h"
#include "core/json/RecordCoding.h"
#include "core/storage/MeetingFolder.h"
#include "core/text/Whitespace.h"

namespace nolt {

std::optional<LibraryFolder> LibraryFolder::fromJSON(JSONElement element) {
    const std::expected<JSONObject, JSONError> object = element.object();
    if (!object) {
        return std::nullopt;
    }
    const std::optional<UUID> id = RecordCoding::decodeLenient<UUID>(*object, "id");
    if (!id) {
        return std::nullopt;
    }
    LibraryFolder folder{.id = *id, .name = std::string(MeetingFolder::untitledName)};
    if (const std::optional<std::string> name = RecordCoding::decodeLenient<std::string>(*object, "name")) {
        if (const std::string_view trimmed = Whitespace::trimmed(*name); !trimmed.empty()) {
            folder.name = std::string(trimmed);
        }
    }
    folder.deletedAt = RecordCoding::decodeLenient<Timestamp>(*object, "deletedAt");
    return folder;
}

}  // namespace nolt
