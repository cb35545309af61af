/*
 * Codes the call detection switches as one JSON object of two members, each read leniently, so an
 * unusable switch falls back to its default and does not fail the device settings around it.
 */
#include "app/store/CallDetectionPreferences.h"

#include "core/json/RecordReader.h"

namespace nolt {

std::expected<CallDetectionPreferences, JSONError> CallDetectionPreferences::fromJSON(JSONElement element) {
    RecordReader reader(element);
    CallDetectionPreferences preferences;
    reader.lenient("enabled", preferences.enabled, true);
    reader.lenient("apps", preferences.apps, {});
    return std::move(reader).finish(std::move(preferences));
}

void CallDetectionPreferences::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "enabled", enabled);
    RecordCoding::encodeMember(writer, "apps", apps);
    writer.endObject();
}

}  // namespace nolt
