// The capture sidecar, "capture.json": one recording made on a paired recorder device (who
// recorded it, when, in which time zone, the audio format of its segments, its pauses, segment
// timings, calendar event, title, handoff record and photos).
//
// decode() reads and then validates; encoded() is the one canonical writer (pretty, keys sorted
// at every depth, slashes unescaped, dates in the capture's own zone), so equal records give
// identical bytes on every device: handoff digests are computed over them. Keys the record does
// not know are dropped. Plain values: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONError.h"
#include "handoff/CapturePhoto.h"
#include "handoff/CaptureSidecarError.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct CaptureSidecar {
    enum class DeviceKind { iphone, watch };
    enum class HandoffPath { local, airdrop, icloud };

    struct AudioDescription {
        std::string codec;
        double sampleRate = 0;
        std::int64_t channels = 0;
        std::int64_t bitrate = 0;
        // AAC in ADTS frames, 48 kHz mono at 64 kbit/s.
        static AudioDescription adtsMono() { return {"aac", 48000, 1, 64000}; }
        bool operator==(const AudioDescription&) const = default;
    };
    struct Pause {
        Timestamp from;
        Timestamp to;
        bool operator==(const Pause&) const = default;
    };
    struct SegmentTiming {
        std::string name;
        Timestamp startedAt;
        double durationSeconds = 0;
        std::optional<bool> estimated;
        bool operator==(const SegmentTiming&) const = default;
    };
    struct CalendarStamp {
        std::string icalUID;
        std::string title;
        Timestamp start;
        Timestamp end;
        std::optional<std::string> calendarName;
        bool operator==(const CalendarStamp&) const = default;
    };
    struct HandoffRecord {
        HandoffPath path = HandoffPath::local;
        Timestamp sentAt;
        std::optional<Timestamp> receivedAt;
        bool operator==(const HandoffRecord&) const = default;
    };

    static constexpr std::int64_t currentSchemaVersion = 2;
    static constexpr std::int64_t firstSchemaVersion = 1;

    std::int64_t schemaVersion = firstSchemaVersion;
    UUID captureId;
    DeviceKind deviceKind = DeviceKind::iphone;
    std::string deviceName;
    std::string appVersion;
    Timestamp startedAt;
    std::optional<Timestamp> endedAt;
    std::string timezone;
    AudioDescription audio;
    std::vector<Pause> pauses;
    std::optional<std::vector<SegmentTiming>> segmentTimings;
    std::optional<CalendarStamp> calendar;
    std::optional<std::string> recordingTitle;
    std::optional<HandoffRecord> handoff;
    std::optional<std::vector<CapturePhoto>> photos;

    // A new capture: schema version 1, still running, no pauses, nothing optional.
    static CaptureSidecar make(UUID captureId, DeviceKind deviceKind, std::string deviceName, std::string appVersion,
                               Timestamp startedAt, std::string timezone, AudioDescription audio);

    // Reads `bytes` and validates the record. A document that cannot be read but names a schema
    // version other than 1 or 2 is unsupportedSchemaVersion; otherwise unreadable with the
    // reader's failure.
    [[nodiscard]] static std::expected<CaptureSidecar, CaptureSidecarError> decode(std::string_view bytes);
    // The canonical bytes; does not validate (writers call validate() first). Fails only for a
    // number JSON cannot carry.
    [[nodiscard]] std::expected<std::string, JSONError> encoded() const;
    // The rules in their fixed order; the first broken one decides the error.
    [[nodiscard]] std::expected<void, CaptureSidecarError> validate() const;

    bool operator==(const CaptureSidecar&) const = default;
};

}  // namespace nolt
