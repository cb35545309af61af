/*
 * Builds, words and stores the rule for deleting saved audio. Day counts are raised to at least 1
 * both when a policy is made and when it is used, because one read from JSON is kept as it stood.
 */
#include "core/model/AudioRetentionPolicy.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

#include <algorithm>

namespace nolt {

namespace {

constexpr std::int64_t kDefaultDays = 30;

}  // namespace

AudioRetentionPolicy AudioRetentionPolicy::deleteAfter(std::int64_t count) {
    // A count of 0 or -5 becomes 1, while 30 stays 30.
    return {Mode::deleteAfterDays, std::max<std::int64_t>(count, 1)};
}

std::int64_t AudioRetentionPolicy::effectiveDays() const {
    // A stored 0 counts as 1 day and no stored count as 30; the field itself is not changed.
    return days ? std::max<std::int64_t>(*days, 1) : kDefaultDays;
}

std::string AudioRetentionPolicy::summary() const {
    if (mode == Mode::keepForever) return "Keep audio forever";
    if (mode == Mode::deleteAfterProcessing) return "Delete audio after notes are written";
    if (mode == Mode::deleteAfterDays) {
        return "Delete audio " + std::to_string(effectiveDays()) + " days after notes are written or reviewed";
    }
    return "Keep audio (a newer Nolt's rule)";
}

std::expected<AudioRetentionPolicy, JSONError> AudioRetentionPolicy::fromJSON(JSONElement element) {
    RecordReader reader(element);
    AudioRetentionPolicy policy;
    // The fallback is the mode that deletes nothing, so a damaged setting cannot cost audio.
    reader.lenient("mode", policy.mode, Mode::keepForever);
    reader.lenient("days", policy.days);
    return std::move(reader).finish(std::move(policy));
}

void AudioRetentionPolicy::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "mode", mode);
    RecordCoding::encodeMember(writer, "days", days);
    writer.endObject();
}

}  // namespace nolt
