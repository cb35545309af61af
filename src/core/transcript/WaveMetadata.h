// What a WAVE, RF64 or BW64 file says about itself, as WaveFileReader reads it without touching
// the audio: the sample format, the size of the audio data, the Broadcast Wave extension, cue
// points, the LIST "INFO" texts and the iXML fields. The derived values below turn it into
// what the audio file import shows and stores: a format description, a duration, a title,
// notes, marker times and the instant the recording began. All are computed on demand.
// A plain value for any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/transcript/BroadcastExtension.h"
#include "core/transcript/IXMLInfo.h"
#include "core/transcript/WaveMarker.h"
#include "core/transcript/WaveMarkerTime.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

class TimeZone;

struct WaveMetadata {
    struct DateParts {
        int year = 0;
        int month = 0;
        int day = 0;
        bool operator==(const DateParts&) const = default;
    };
    struct TimeParts {
        int hour = 0;
        int minute = 0;
        int second = 0;
        bool operator==(const TimeParts&) const = default;
    };

    // The file begins with "RF64" or "BW64".
    bool isRF64 = false;
    // Some chunk's declared size runs past the end of the file.
    bool isTruncated = false;
    // The "fmt " format code; for the extensible format (0xFFFE) the first two bytes of its
    // sub-format GUID, which is the plain code (1 PCM, 3 float) for the standard GUIDs.
    std::optional<std::uint16_t> formatTag;
    std::optional<std::int64_t> channels;
    std::optional<std::int64_t> sampleRate;
    std::optional<std::int64_t> bitsPerSample;
    std::optional<std::int64_t> blockAlign;
    // The size of the "data" chunk, cut to the bytes the file really holds.
    std::optional<std::uint64_t> dataByteCount;
    std::optional<BroadcastExtension> broadcast;
    // Sorted by sample offset, then by ID.
    std::vector<WaveMarker> markers;
    // The LIST "INFO" texts by their four-character IDs ("INAM", "ICMT", "ICRD", ...).
    std::map<std::string, std::string> info;
    std::optional<IXMLInfo> iXML;

    // The format tag is 3 (IEEE float).
    bool isFloat() const;
    // "16-bit PCM, 48 kHz, stereo"; "unknown format" for an empty record. Never empty.
    std::string formatDescription() const;
    // Seconds of audio data, for PCM and float files whose rate and block size are known.
    std::optional<double> durationSeconds() const;
    // The INFO "INAM" text, trimmed; none when missing or blank.
    std::optional<std::string> title() const;
    // The first non-blank of the iXML note, INFO "ICMT" and the broadcast description, trimmed.
    std::optional<std::string> notes() const;
    // The markers' times at `sampleRate`, in marker order; empty without a rate above 0.
    std::vector<WaveMarkerTime> markerTimes() const;
    // When the recording began, read as a civil time in `timeZone` from the broadcast
    // extension, else the iXML fields, else INFO "ICRD"; none when none holds a date, or when
    // the first that does names no real date and time.
    std::optional<Timestamp> recordedAt(const TimeZone& timeZone) const;

    // "yyyy?MM?dd..." with each "?" one of "-_:. /", after trimming spaces and tabs; what
    // follows the day is ignored. Ranges are not checked.
    static std::optional<DateParts> parseDate(std::string_view text);
    // "HH?mm?ss..." with each "?" one of "-_:. ", the same way.
    static std::optional<TimeParts> parseTime(std::string_view text);

    bool operator==(const WaveMetadata&) const = default;
};

}  // namespace nolt
