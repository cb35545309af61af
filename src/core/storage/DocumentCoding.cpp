#include "core/storage/DocumentCoding.h"

#include "core/json/JSONObject.h"
#include "core/json/SchemaVersion.h"

namespace nolt::DocumentCoding {

bool isNewerVersion(std::string_view bytes) {
    const std::expected<JSONDocument, JSONError> document = JSONDocument::parse(bytes);
    return document && isNewerVersion(*document);
}

bool isNewerVersion(const JSONDocument& document) {
    const std::expected<JSONObject, JSONError> object = document.root().object();
    if (!object) {
        return false;
    }
    const std::optional<JSONElement> version = object->find("schemaVersion");
    if (!version) {
        return false;
    }
    const std::expected<std::int64_t, JSONError> number = version->int64();
    return number && *number > SchemaVersion::current;
}

}  // namespace nolt::DocumentCoding
