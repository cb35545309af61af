/*
 * Reduces a route to its two device ids and codes them as JSON; of() refuses a route with either
 * id empty, so identities made from routes can be compared directly.
 */
#include "app/capture/AudioRouteIdentity.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

std::optional<AudioRouteIdentity> AudioRouteIdentity::of(const AudioRoute& route) {
    if (route.input.id.empty() || route.output.id.empty()) return std::nullopt;
    return AudioRouteIdentity{.inputUID = route.input.id, .outputUID = route.output.id};
}

std::optional<AudioRouteIdentity> AudioRouteIdentity::of(const std::optional<AudioRoute>& route) {
    // Dereferencing selects the AudioRoute overload, an exact match, so this does not call itself.
    return route ? of(*route) : std::nullopt;
}

std::expected<AudioRouteIdentity, JSONError> AudioRouteIdentity::fromJSON(JSONElement element) {
    RecordReader reader(element);
    AudioRouteIdentity identity;
    reader.required("inputUID", identity.inputUID);
    reader.required("outputUID", identity.outputUID);
    // Either id missing makes the whole decode fail, as both were read as required.
    return std::move(reader).finish(std::move(identity));
}

void AudioRouteIdentity::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "inputUID", inputUID);
    RecordCoding::encodeMember(writer, "outputUID", outputUID);
    writer.endObject();
}

}  // namespace nolt
