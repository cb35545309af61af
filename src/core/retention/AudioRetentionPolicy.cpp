/*
 * Reads and writes the retention policy as a JSON object with the keys "mode" and "days".
 */
#include "core/retention/AudioRetentionPolicy.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

std::expected<AudioRetentionPolicy, JSONError> AudioRetentionPolicy::fromJSON(JSONElement element) {
    RecordReader reader(element);
    AudioRetentionPolicy policy;
    // The mode is given keepForever as its fallback, while days is read without one.
    reader.lenient("mode", policy.mode, Mode::keepForever);
    reader.lenient("days", policy.days);
    // The reader is given up here, so every member must be read before this.
    return std::move(reader).finish(std::move(policy));
}

void AudioRetentionPolicy::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "mode", mode);
    RecordCoding::encodeMember(writer, "days", days);
    writer.endObject();
}

}  // namespace nolt
