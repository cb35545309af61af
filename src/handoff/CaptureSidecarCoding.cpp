// The JSON form of "capture.json": reading into the record and the one canonical writer.
#include "handoff/CaptureSidecar.h"

#include "core/json/JSONArray.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONObject.h"
#include "core/json/JSONWriter.h"
#include "handoff/HandoffDates.h"

namespace nolt {

namespace {

// A reading failure, as the text that `unreadable` carries.
using Failure = std::unexpected<std::string>;
template <class T>
using Read = std::expected<T, std::string>;

Failure failed(const JSONError& error) { return Failure(error.message()); }

template <JSONReadable T>
[[nodiscard]] Read<T> required(const JSONObject& object, std::string_view key) {
    auto value = object.required<T>(key);
    if (!value) return failed(value.error());
    return *value;
}

template <JSONReadable T>
[[nodiscard]] Read<std::optional<T>> optional(const JSONObject& object, std::string_view key) {
    auto value = object.optional<T>(key);
    if (!value) return failed(value.error());
    return *value;
}

[[nodiscard]] Read<Timestamp> dateText(std::string_view text) {
    const std::optional<Timestamp> date = HandoffDates::date(text);
    if (!date) return Failure("Not an ISO-8601 date: " + std::string(text));
    return *date;
}

[[nodiscard]] Read<Timestamp> requiredDate(const JSONObject& object, std::string_view key) {
    auto text = required<std::string_view>(object, key);
    if (!text) return Failure(text.error());
    return dateText(*text);
}

[[nodiscard]] Read<std::optional<Timestamp>> optionalDate(const JSONObject& object, std::string_view key) {
    auto text = optional<std::string_view>(object, key);
    if (!text) return Failure(text.error());
    if (!*text) return std::optional<Timestamp>();
    auto date = dateText(**text);
    if (!date) return Failure(date.error());
    return std::optional<Timestamp>(*date);
}

[[nodiscard]] Read<std::optional<std::string>> optionalText(const JSONObject& object, std::string_view key) {
    auto text = optional<std::string_view>(object, key);
    if (!text) return Failure(text.error());
    if (!*text) return std::optional<std::string>();
    return std::optional<std::string>(std::string(**text));
}

[[nodiscard]] Read<JSONObject> objectOf(JSONElement element) {
    auto object = element.object();
    if (!object) return failed(object.error());
    return *object;
}

// Every member read in one expression would hide which failed; these macros keep each read a
// single line while returning the first failure.
#define NOLT_READ(name, expression)                          \
    auto name = (expression);                                \
    if (!name) return Failure(std::move(name).error())

[[nodiscard]] Read<CaptureSidecar::AudioDescription> readAudio(JSONElement element) {
    NOLT_READ(object, objectOf(element));
    NOLT_READ(codec, required<std::string_view>(*object, "codec"));
    NOLT_READ(sampleRate, required<double>(*object, "sampleRate"));
    NOLT_READ(channels, required<std::int64_t>(*object, "channels"));
    NOLT_READ(bitrate, required<std::int64_t>(*object, "bitrate"));
    return CaptureSidecar::AudioDescription{std::string(*codec), *sampleRate, *channels, *bitrate};
}

[[nodiscard]] Read<CaptureSidecar::Pause> readPause(JSONElement element) {
    NOLT_READ(object, objectOf(element));
    NOLT_READ(from, requiredDate(*object, "from"));
    NOLT_READ(to, requiredDate(*object, "to"));
    return CaptureSidecar::Pause{*from, *to};
}

[[nodiscard]] Read<CaptureSidecar::SegmentTiming> readTiming(JSONElement element) {
    NOLT_READ(object, objectOf(element));
    NOLT_READ(name, required<std::string_view>(*object, "name"));
    NOLT_READ(startedAt, requiredDate(*object, "startedAt"));
    NOLT_READ(duration, required<double>(*object, "durationSeconds"));
    NOLT_READ(estimated, optional<bool>(*object, "estimated"));
    return CaptureSidecar::SegmentTiming{std::string(*name), *startedAt, *duration, *estimated};
}

[[nodiscard]] Read<CaptureSidecar::CalendarStamp> readCalendar(JSONElement element) {
    NOLT_READ(object, objectOf(element));
    NOLT_READ(uid, required<std::string_view>(*object, "icalUID"));
    NOLT_READ(title, required<std::string_view>(*object, "title"));
    NOLT_READ(start, requiredDate(*object, "start"));
    NOLT_READ(end, requiredDate(*object, "end"));
    NOLT_READ(calendarName, optionalText(*object, "calendarName"));
    return CaptureSidecar::CalendarStamp{std::string(*uid), std::string(*title), *start, *end, *calendarName};
}

template <class E>
[[nodiscard]] Read<E> readEnum(std::string_view text, std::initializer_list<std::pair<std::string_view, E>> cases) {
    for (const auto& [name, value] : cases) {
        if (text == name) return value;
    }
    return Failure("The value \u201c" + std::string(text) + "\u201d is not one this record knows.");
}

constexpr std::pair<std::string_view, CaptureSidecar::HandoffPath> kPaths[] = {
    {"local", CaptureSidecar::HandoffPath::local},
    {"airdrop", CaptureSidecar::HandoffPath::airdrop},
    {"icloud", CaptureSidecar::HandoffPath::icloud}};
constexpr std::pair<std::string_view, CaptureSidecar::DeviceKind> kKinds[] = {
    {"iphone", CaptureSidecar::DeviceKind::iphone}, {"watch", CaptureSidecar::DeviceKind::watch}};

[[nodiscard]] Read<CaptureSidecar::HandoffRecord> readHandoff(JSONElement element) {
    NOLT_READ(object, objectOf(element));
    NOLT_READ(pathText, required<std::string_view>(*object, "path"));
    NOLT_READ(path, readEnum(*pathText, {kPaths[0], kPaths[1], kPaths[2]}));
    NOLT_READ(sentAt, requiredDate(*object, "sentAt"));
    NOLT_READ(receivedAt, optionalDate(*object, "receivedAt"));
    return CaptureSidecar::HandoffRecord{*path, *sentAt, *receivedAt};
}

[[nodiscard]] Read<CapturePhoto> readPhoto(JSONElement element) {
    auto photo = CapturePhoto::fromJSON(element);
    if (!photo) return failed(photo.error());
    return *photo;
}

template <class T>
[[nodiscard]] Read<std::vector<T>> readList(JSONElement element, Read<T> (*readOne)(JSONElement)) {
    auto list = element.array();
    if (!list) return failed(list.error());
    std::vector<T> values;
    for (const JSONElement item : *list) {
        NOLT_READ(value, readOne(item));
        values.push_back(*std::move(value));
    }
    return values;
}

template <class T>
[[nodiscard]] Read<std::optional<T>> optionalMember(const JSONObject& object, std::string_view key, Read<T> (*readOne)(JSONElement)) {
    const std::optional<JSONElement> member = object.find(key);
    if (!member || member->isNull()) return std::optional<T>();
    auto value = readOne(*member);
    if (!value) return Failure(value.error());
    return std::optional<T>(*std::move(value));
}

[[nodiscard]] Read<std::vector<CaptureSidecar::Pause>> readPauses(JSONElement e) { return readList(e, readPause); }
[[nodiscard]] Read<std::vector<CaptureSidecar::SegmentTiming>> readTimings(JSONElement e) { return readList(e, readTiming); }
[[nodiscard]] Read<std::vector<CapturePhoto>> readPhotos(JSONElement e) { return readList(e, readPhoto); }

[[nodiscard]] Read<CaptureSidecar> read(const JSONDocument& document) {
    NOLT_READ(object, objectOf(document.root()));
    CaptureSidecar sidecar;
    NOLT_READ(version, required<std::int64_t>(*object, "schemaVersion"));
    NOLT_READ(idText, required<std::string_view>(*object, "captureId"));
    const std::optional<UUID> id = UUID::parse(*idText);
    if (!id) return Failure("The capture id \u201c" + std::string(*idText) + "\u201d is not a UUID.");
    NOLT_READ(kindText, required<std::string_view>(*object, "deviceKind"));
    NOLT_READ(kind, readEnum(*kindText, {kKinds[0], kKinds[1]}));
    NOLT_READ(deviceName, required<std::string_view>(*object, "deviceName"));
    NOLT_READ(appVersion, required<std::string_view>(*object, "appVersion"));
    NOLT_READ(startedAt, requiredDate(*object, "startedAt"));
    NOLT_READ(endedAt, optionalDate(*object, "endedAt"));
    NOLT_READ(timezone, required<std::string_view>(*object, "timezone"));
    NOLT_READ(audioElement, required<JSONElement>(*object, "audio"));
    NOLT_READ(audio, readAudio(*audioElement));
    NOLT_READ(pausesElement, required<JSONElement>(*object, "pauses"));
    NOLT_READ(pauses, readPauses(*pausesElement));
    NOLT_READ(timings, optionalMember(*object, "segmentTimings", readTimings));
    NOLT_READ(calendar, optionalMember(*object, "calendar", readCalendar));
    NOLT_READ(title, optionalText(*object, "recordingTitle"));
    NOLT_READ(handoff, optionalMember(*object, "handoff", readHandoff));
    NOLT_READ(photos, optionalMember(*object, "photos", readPhotos));
    sidecar.schemaVersion = *version;
    sidecar.captureId = *id;
    sidecar.deviceKind = *kind;
    sidecar.deviceName = std::string(*deviceName);
    sidecar.appVersion = std::string(*appVersion);
    sidecar.startedAt = *startedAt;
    sidecar.endedAt = *endedAt;
    sidecar.timezone = std::string(*timezone);
    sidecar.audio = *std::move(audio);
    sidecar.pauses = *std::move(pauses);
    sidecar.segmentTimings = *std::move(timings);
    sidecar.calendar = *std::move(calendar);
    sidecar.recordingTitle = *std::move(title);
    sidecar.handoff = *std::move(handoff);
    sidecar.photos = *std::move(photos);
    return sidecar;
}

#undef NOLT_READ

// The schema version of a document that could not be read as a record, when it names one.
std::optional<std::int64_t> namedSchemaVersion(const JSONDocument& document) {
    auto object = document.root().object();
    if (!object) return std::nullopt;
    const std::optional<JSONElement> member = object->find("schemaVersion");
    if (!member || !member->isIntegerLiteral()) return std::nullopt;
    return *member->int64();
}

class DateWriter {
public:
    explicit DateWriter(const std::string& identifier)
        : zone_(TimeZone::named(identifier).value_or(TimeZone::utc())) {}
    void operator()(JSONWriter& writer, std::string_view key, Timestamp time) const {
        writer.key(key);
        const std::optional<std::string> text = HandoffDates::string(time, zone_);
        if (text) {
            writer.string(*text);
        } else {
            writer.number(time.secondsSinceReferenceDate());  // non-finite: the writer refuses it
        }
    }

private:
    TimeZone zone_;
};

void writeText(JSONWriter& writer, std::string_view key, std::string_view text) {
    writer.key(key);
    writer.string(text);
}

std::string_view pathText(CaptureSidecar::HandoffPath path) {
    for (const auto& [name, value] : kPaths) {
        if (value == path) return name;
    }
    return {};
}

}  // namespace

std::expected<CaptureSidecar, CaptureSidecarError> CaptureSidecar::decode(std::string_view bytes) {
    auto document = JSONDocument::parse(bytes);
    if (!document) {
        return std::unexpected(CaptureSidecarError{.kind = CaptureSidecarError::Case::unreadable,
                                                   .detail = document.error().message()});
    }
    auto sidecar = read(*document);
    if (!sidecar) {
        const std::optional<std::int64_t> version = namedSchemaVersion(*document);
        if (version && *version != 1 && *version != 2) {
            return std::unexpected(
                CaptureSidecarError{.kind = CaptureSidecarError::Case::unsupportedSchemaVersion, .version = *version});
        }
        return std::unexpected(
            CaptureSidecarError{.kind = CaptureSidecarError::Case::unreadable, .detail = std::move(sidecar).error()});
    }
    if (auto valid = sidecar->validate(); !valid) {
        return std::unexpected(valid.error());
    }
    return *std::move(sidecar);
}

std::expected<std::string, JSONError> CaptureSidecar::encoded() const {
    const DateWriter date(timezone);
    JSONWriter writer(JSONStyle::prettySortedPlainSlashes);
    writer.beginObject();
    writeText(writer, "appVersion", appVersion);
    writer.key("audio");
    writer.beginObject();
    writer.key("bitrate");
    writer.integer(audio.bitrate);
    writer.key("channels");
    writer.integer(audio.channels);
    writeText(writer, "codec", audio.codec);
    writer.key("sampleRate");
    writer.number(audio.sampleRate);
    writer.endObject();
    if (calendar) {
        writer.key("calendar");
        writer.beginObject();
        if (calendar->calendarName) writeText(writer, "calendarName", *calendar->calendarName);
        date(writer, "end", calendar->end);
        writeText(writer, "icalUID", calendar->icalUID);
        date(writer, "start", calendar->start);
        writeText(writer, "title", calendar->title);
        writer.endObject();
    }
    writeText(writer, "captureId", captureId.text());
    writeText(writer, "deviceKind", deviceKind == DeviceKind::iphone ? "iphone" : "watch");
    writeText(writer, "deviceName", deviceName);
    if (endedAt) date(writer, "endedAt", *endedAt);
    if (handoff) {
        writer.key("handoff");
        writer.beginObject();
        writeText(writer, "path", pathText(handoff->path));
        if (handoff->receivedAt) date(writer, "receivedAt", *handoff->receivedAt);
        date(writer, "sentAt", handoff->sentAt);
        writer.endObject();
    }
    writer.key("pauses");
    writer.beginArray();
    for (const Pause& pause : pauses) {
        writer.beginObject();
        date(writer, "from", pause.from);
        date(writer, "to", pause.to);
        writer.endObject();
    }
    writer.endArray();
    if (photos) {
        writer.key("photos");
        writer.beginArray();
        for (const CapturePhoto& photo : *photos) photo.write(writer);
        writer.endArray();
    }
    if (recordingTitle) writeText(writer, "recordingTitle", *recordingTitle);
    writer.key("schemaVersion");
    writer.integer(schemaVersion);
    if (segmentTimings) {
        writer.key("segmentTimings");
        writer.beginArray();
        for (const SegmentTiming& timing : *segmentTimings) {
            writer.beginObject();
            writer.key("durationSeconds");
            writer.number(timing.durationSeconds);
            if (timing.estimated) {
                writer.key("estimated");
                writer.boolean(*timing.estimated);
            }
            writeText(writer, "name", timing.name);
            date(writer, "startedAt", timing.startedAt);
            writer.endObject();
        }
        writer.endArray();
    }
    date(writer, "startedAt", startedAt);
    writeText(writer, "timezone", timezone);
    writer.endObject();
    return std::move(writer).finish();
}

}  // namespace nolt
