// The JSON form of "capture.json": reading into the record and the one canonical writer.
#include "handoff/CaptureSidecar.h"

#include "core/json/JSONDocument.h"
#include "core/json/JSONObject.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordReader.h"
#include "handoff/HandoffDates.h"
#include "handoff/HandoffJSONMembers.h"

namespace nolt {

namespace {

// Used in both directions: known() turns the word into the value and pathText() the value into the
// word, so a new path needs a row here to be read and written. The first row is also the filler
// that known() returns after a failure.
constexpr std::pair<std::string_view, CaptureSidecar::HandoffPath> kPaths[] = {
    {"local", CaptureSidecar::HandoffPath::local},
    {"airdrop", CaptureSidecar::HandoffPath::airdrop},
    {"icloud", CaptureSidecar::HandoffPath::icloud}};
// Used for reading only. encoded() spells the same two words itself, so a changed word must be
// changed in both places or a written file no longer reads back.
constexpr std::pair<std::string_view, CaptureSidecar::DeviceKind> kKinds[] = {
    {"iphone", CaptureSidecar::DeviceKind::iphone}, {"watch", CaptureSidecar::DeviceKind::watch}};

// One reading of a sidecar: the members go through record readers, and the first failure is
// the text that `unreadable` carries. The sidecar's own refusals (a date that is not ISO-8601,
// a value it does not know, a capture id that is not a UUID) keep their own sentence; any other
// failure is the reader's JSONError sentence.
class Reading {
public:
    // The sentence of the reader's failure; only once it has failed.
    std::string failure(const RecordReader& reader) const { return sentence_ ? *sentence_ : reader.error()->message(); }

    // After a failure the default Timestamp only fills the field so that the caller can go on
    // reading. read() looks at the reader's state before it hands out the record.
    Timestamp date(RecordReader& reader, std::string_view key) {
        std::string text;
        reader.required(key, text);
        return dateOf(reader, key, text).value_or(Timestamp());
    }

    // An absent member gives nullopt and leaves the reader unfailed. A member that is present but
    // is not a date also gives nullopt, so only the reader's state tells the two apart.
    std::optional<Timestamp> optionalDate(RecordReader& reader, std::string_view key) {
        std::optional<std::string> text;
        reader.optional(key, text);
        if (!text) return std::nullopt;
        return dateOf(reader, key, *text);
    }

    // Looks the text up by exact comparison: with kKinds, "watch" gives DeviceKind::watch, while
    // "Watch" matches no row and is refused. The table's type fixes both E and N, so one method
    // serves both tables.
    template <class E, std::size_t N>
    E known(RecordReader& reader, std::string_view key, const std::pair<std::string_view, E> (&cases)[N]) {
        std::string text;
        reader.required(key, text);
        // A failure here or earlier leaves no text worth looking up. Going on would let refuse()
        // cover the first error with a sentence about a value that was not read.
        if (reader.failed()) return cases[0].second;
        for (const auto& [name, value] : cases) {
            if (text == name) return value;
        }
        refuse(reader, key, "The value \u201c" + text + "\u201d is not one this record knows.");
        return cases[0].second;
    }

    // The default UUID is a filler after a failure, as in date(). The refusal quotes the text as
    // it was found, so the diagnostics show what stood in the document.
    UUID captureID(RecordReader& reader) {
        std::string text;
        reader.required("captureId", text);
        if (reader.failed()) return UUID();
        const std::optional<UUID> id = UUID::parse(text);
        if (!id) refuse(reader, "captureId", "The capture id \u201c" + text + "\u201d is not a UUID.");
        return id.value_or(UUID());
    }

private:
    // Shared end of date() and optionalDate(). The early return keeps the first failure: without
    // it, text left over from a failed read would be parsed and its sentence would replace the
    // earlier one.
    std::optional<Timestamp> dateOf(RecordReader& reader, std::string_view key, std::string_view text) {
        if (reader.failed()) return std::nullopt;
        const std::optional<Timestamp> date = HandoffDates::date(text);
        if (!date) refuse(reader, key, "Not an ISO-8601 date: " + std::string(text));
        return date;
    }

    // Sets two things that belong together: the sentence that failure() prefers, and a failure in
    // the reader so that later steps stop. It overwrites sentence_ without a check, so callers
    // must test reader.failed() first.
    void refuse(RecordReader& reader, std::string_view key, std::string sentence) {
        sentence_ = std::move(sentence);
        reader.fail(JSONError{.code = JSONError::Code::typeMismatch, .path = std::string(key)});
    }

    // Empty as long as no refusal of our own has happened; failure() then takes the reader's
    // error. One Reading serves the nested records too, so a bad date inside a pause ends up here
    // as well.
    std::optional<std::string> sentence_;
};

// Has no checks of its own: a failed member stays recorded in the reader, and the returned value
// means something only if the reader has not failed.
CaptureSidecar::AudioDescription readAudio(RecordReader& reader) {
    CaptureSidecar::AudioDescription audio;
    reader.required("codec", audio.codec);
    reader.required("sampleRate", audio.sampleRate);
    reader.required("channels", audio.channels);
    reader.required("bitrate", audio.bitrate);
    return audio;
}

// CapturePhoto parses the whole element itself and reports through its own result. Its error
// therefore has to be handed to this reader, or the bad photo would pass as a default one.
CapturePhoto readPhoto(RecordReader& reader) {
    if (reader.failed()) return CapturePhoto();
    std::expected<CapturePhoto, JSONError> photo = CapturePhoto::fromJSON(reader.object().element());
    if (!photo) {
        reader.fail(std::move(photo.error()));
        return CapturePhoto();
    }
    return std::move(*photo);
}

// The order of the reads decides which failure is reported. With no captureId and a startedAt of
// "yesterday", captureID() fails first, dateOf() then returns early, and the text is about
// captureId.
[[nodiscard]] std::expected<CaptureSidecar, std::string> read(const JSONDocument& document) {
    Reading reading;
    RecordReader reader(document.root());
    CaptureSidecar sidecar;
    reader.required("schemaVersion", sidecar.schemaVersion);
    sidecar.captureId = reading.captureID(reader);
    sidecar.deviceKind = reading.known(reader, "deviceKind", kKinds);
    reader.required("deviceName", sidecar.deviceName);
    reader.required("appVersion", sidecar.appVersion);
    sidecar.startedAt = reading.date(reader, "startedAt");
    sidecar.endedAt = reading.optionalDate(reader, "endedAt");
    reader.required("timezone", sidecar.timezone);
    if (std::optional<CaptureSidecar::AudioDescription> audio =
            reader.nested<CaptureSidecar::AudioDescription>("audio", readAudio)) {
        sidecar.audio = std::move(*audio);
    }
    // The lambda shares `reading`, so a refused date in a pause keeps its own sentence. A braced
    // list is evaluated left to right, so "from" is read, and can fail, before "to".
    HandoffJSON::requiredRecords(reader, "pauses", sidecar.pauses, [&](RecordReader& pause) {
        return CaptureSidecar::Pause{reading.date(pause, "from"), reading.date(pause, "to")};
    });
    HandoffJSON::optionalRecords(reader, "segmentTimings", sidecar.segmentTimings, [&](RecordReader& timing) {
        CaptureSidecar::SegmentTiming read;
        timing.required("name", read.name);
        read.startedAt = reading.date(timing, "startedAt");
        timing.required("durationSeconds", read.durationSeconds);
        timing.optional("estimated", read.estimated);
        return read;
    });
    HandoffJSON::optionalRecord(reader, "calendar", sidecar.calendar, [&](RecordReader& calendar) {
        CaptureSidecar::CalendarStamp read;
        calendar.required("icalUID", read.icalUID);
        calendar.required("title", read.title);
        read.start = reading.date(calendar, "start");
        read.end = reading.date(calendar, "end");
        calendar.optional("calendarName", read.calendarName);
        return read;
    });
    reader.optional("recordingTitle", sidecar.recordingTitle);
    HandoffJSON::optionalRecord(reader, "handoff", sidecar.handoff, [&](RecordReader& handoff) {
        CaptureSidecar::HandoffRecord read;
        read.path = reading.known(handoff, "path", kPaths);
        read.sentAt = reading.date(handoff, "sentAt");
        read.receivedAt = reading.optionalDate(handoff, "receivedAt");
        return read;
    });
    HandoffJSON::optionalRecords(reader, "photos", sidecar.photos, readPhoto);
    // Up to here a failure has only left fillers in `sidecar`; this one test keeps them from being
    // returned. failure() may dereference the reader's error, so it must come after the test.
    if (reader.failed()) return std::unexpected(reading.failure(reader));
    return sidecar;
}

// The schema version of a document that could not be read as a record, when it names one.
std::optional<std::int64_t> namedSchemaVersion(const JSONDocument& document) {
    auto object = document.root().object();
    if (!object) return std::nullopt;
    const std::optional<JSONElement> member = object->find("schemaVersion");
    // A version given as the string "3" does not count; decode() then reports the document as
    // unreadable.
    if (!member || !member->isIntegerLiteral()) return std::nullopt;
    return *member->int64();
}

// Holds the zone once so that the dates of one document are all written in the zone its "timezone"
// names.
class DateWriter {
public:
    // An identifier that names no known zone falls back to UTC, so encoding goes on instead of
    // failing here.
    explicit DateWriter(const std::string& identifier) : zone_(TimeZone::named(identifier).value_or(TimeZone::utc())) {}
    void operator()(JSONWriter& writer, std::string_view key, Timestamp time) const {
        writer.key(key);
        const std::optional<std::string> text = HandoffDates::string(time, zone_);
        if (text) {
            writer.string(*text);
        } else {
            // This operator returns nothing, so the failure travels inside the writer and comes
            // out of finish() in encoded().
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

// A value without a row in kPaths gives empty text, which known() would refuse when the file is
// read again.
std::string_view pathText(CaptureSidecar::HandoffPath path) {
    for (const auto& [name, value] : kPaths) {
        if (value == path) return name;
    }
    return {};
}

}  // namespace

// Works in three stages: parse the JSON, read the members, validate the record. The first two
// report `unreadable` with a text, apart from the version case below; an error from validate() is
// passed on as it is.
std::expected<CaptureSidecar, CaptureSidecarError> CaptureSidecar::decode(std::string_view bytes) {
    auto document = JSONDocument::parse(bytes);
    if (!document) {
        return std::unexpected(
            CaptureSidecarError{.kind = CaptureSidecarError::Case::unreadable, .detail = document.error().message()});
    }
    auto sidecar = read(*document);
    if (!sidecar) {
        // A newer schema may be the very reason that reading failed, so the version is looked up
        // again in the raw document. With a deviceKind of "tablet", version 3 gives
        // unsupportedSchemaVersion, while version 2 gives unreadable with the sentence about the
        // unknown value.
        const std::optional<std::int64_t> version = namedSchemaVersion(*document);
        if (version && *version != 1 && *version != 2) {
            return std::unexpected(
                CaptureSidecarError{.kind = CaptureSidecarError::Case::unsupportedSchemaVersion, .version = *version});
        }
        return std::unexpected(
            CaptureSidecarError{.kind = CaptureSidecarError::Case::unreadable, .detail = std::move(sidecar).error()});
    }
    // The version test above runs only after a failed read. A record that reads in full comes here
    // whatever its version.
    if (auto valid = sidecar->validate(); !valid) {
        return std::unexpected(valid.error());
    }
    return *std::move(sidecar);
}

// The keys are written in alphabetical order at each level; a new member goes in its sorted place
// here and also into read(). An unset optional member is left out, not written as null.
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
    // The words must equal those in kKinds, or decode() refuses the result.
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
    // Written even when there are no pauses, as an empty array, because read() requires the
    // member.
    writer.key("pauses");
    writer.beginArray();
    for (const Pause& pause : pauses) {
        writer.beginObject();
        date(writer, "from", pause.from);
        date(writer, "to", pause.to);
        writer.endObject();
    }
    writer.endArray();
    // Unset and empty are different: an unset list leaves the key out, an empty one writes an
    // empty array. The same holds for segmentTimings below.
    if (photos) {
        writer.key("photos");
        writer.beginArray();
        for (const CapturePhoto& photo : *photos) photo.write(writer);
        writer.endArray();
    }
    if (recordingTitle) writeText(writer, "recordingTitle", *recordingTitle);
    writer.key("schemaVersion");
    // Writes the version the record holds, so a record read as version 1 is written as version 1
    // again.
    writer.integer(schemaVersion);
    if (segmentTimings) {
        writer.key("segmentTimings");
        writer.beginArray();
        for (const SegmentTiming& timing : *segmentTimings) {
            writer.beginObject();
            writer.key("durationSeconds");
            writer.number(timing.durationSeconds);
            // Has three states: unset leaves the key out, while true and false are both written.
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
