/*
 * Turns the raw fields of a WAVE file into what can be shown or stored: a format line, duration,
 * title, notes, marker times and the moment of recording. Where several chunks can supply the same
 * fact, the sources are tried in a fixed order and a blank or unreadable one gives way to the
 * next. recordedAt takes its date and time from recordingDateAndTime, which relies on parseDate
 * and parseTime, and both of those share parseGroups. Nothing is changed or cached, so results
 * follow the current field values.
 */
#include "core/transcript/WaveMetadata.h"

#include "core/base/AsciiDigits.h"
#include "core/base/CivilTime.h"
#include "core/text/Graphemes.h"
#include "core/text/NumberText.h"
#include "core/text/TimeZone.h"
#include "core/text/Whitespace.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

namespace nolt {

namespace {

constexpr std::uint16_t kPCM = 1;
constexpr std::uint16_t kFloat = 3;

// A trimmed text, or none when nothing remains.
std::optional<std::string> nonBlank(std::string_view text) {
    const std::string_view trimmed = Whitespace::trimmed(text);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    return std::string(trimmed);
}

// Three groups of digits of the given widths with one separator out of `separators` between
// them, at the start of `text` once spaces and tabs are trimmed.
std::optional<std::array<int, 3>> parseGroups(std::string_view text, std::array<std::size_t, 3> widths,
                                              std::string_view separators) {
    // For widths 4, 2, 2 the groups start at 0, 5 and 8, so "2024-03-05" gives 2024, 3 and 5. Only
    // the shape is checked: the two separators may differ, and text after the last group is
    // ignored.
    const std::string_view trimmed = Whitespace::trimmed(text, Whitespace::Set::horizontal);
    std::array<int, 3> values{};
    std::size_t offset = 0;
    for (std::size_t group = 0; group < 3; ++group) {
        if (group > 0) {
            // The length test must come first, because the text may end right after a group.
            if (offset >= trimmed.size() || separators.find(trimmed[offset]) == std::string_view::npos) {
                return std::nullopt;
            }
            ++offset;
        }
        const std::optional<int> value = AsciiDigits::read(trimmed, offset, widths[group]);
        if (!value) {
            return std::nullopt;
        }
        values[group] = *value;
        offset += widths[group];
    }
    return values;
}

// The time of day `samples` after midnight at `sampleRate`; none without a rate, for 0 samples
// and from a whole day on.
std::optional<WaveMetadata::TimeParts> timeOfDay(std::uint64_t samples, std::optional<std::int64_t> sampleRate) {
    // Zero samples count as no time given, not as midnight; the rate must be above 0 before it is
    // cast and divided by.
    if (!sampleRate || *sampleRate <= 0 || samples == 0) {
        return std::nullopt;
    }
    const std::uint64_t seconds = samples / static_cast<std::uint64_t>(*sampleRate);
    if (seconds >= 86'400) {
        return std::nullopt;
    }
    // The value is below 86,400 here, so it fits an int. At 48,000 Hz, 178,800,000 samples are
    // 3725 seconds, which gives 1:02:05.
    const int s = static_cast<int>(seconds);
    return WaveMetadata::TimeParts{s / 3600, (s % 3600) / 60, s % 60};
}

struct DateAndTime {
    WaveMetadata::DateParts date;
    WaveMetadata::TimeParts time;
};

// The first source that holds a date, with its time (midnight when it holds none).
std::optional<DateAndTime> recordingDateAndTime(const WaveMetadata& metadata) {
    // A time is never paired with a date from another source: once a date is found, its own source
    // supplies the time or it is midnight. Only the broadcast extension has a second chance,
    // through its sample count since midnight.
    if (metadata.broadcast) {
        if (const auto date = WaveMetadata::parseDate(metadata.broadcast->originationDate)) {
            auto time = WaveMetadata::parseTime(metadata.broadcast->originationTime);
            if (!time) {
                time = timeOfDay(metadata.broadcast->timeReferenceSamples, metadata.sampleRate);
            }
            return DateAndTime{*date, time.value_or(WaveMetadata::TimeParts{})};
        }
    }
    if (metadata.iXML) {
        if (const auto date = WaveMetadata::parseDate(metadata.iXML->originationDate.value_or(""))) {
            const auto time = WaveMetadata::parseTime(metadata.iXML->originationTime.value_or(""));
            return DateAndTime{*date, time.value_or(WaveMetadata::TimeParts{})};
        }
    }
    if (const auto found = metadata.info.find("ICRD"); found != metadata.info.end()) {
        if (const auto date = WaveMetadata::parseDate(found->second)) {
            const std::string_view text = found->second;
            // The date part is ten characters long (4+1+2+1+2), so "2024-03-05 14:30:00" leaves "
            // 14:30:00" for the time. This counts on text without leading blanks, which
            // WaveFileReader::text provides.
            const std::string_view rest = text.substr(Graphemes::prefix(text, 10).size());
            const auto time = WaveMetadata::parseTime(Whitespace::trimmed(rest, Whitespace::Set::horizontal));
            return DateAndTime{*date, time.value_or(WaveMetadata::TimeParts{})};
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> WaveMarker::seconds(std::optional<std::int64_t> sampleRate) const {
    if (!sampleRate || *sampleRate <= 0) {
        return std::nullopt;
    }
    // Offset 96,000 at 48,000 Hz gives 2 seconds.
    return static_cast<double>(sampleOffset) / static_cast<double>(*sampleRate);
}

// False when there is no format tag, since an empty optional equals no value.
bool WaveMetadata::isFloat() const { return formatTag == kFloat; }

std::string WaveMetadata::formatDescription() const {
    std::string out;
    // A missing bit depth is shown as 0.
    const std::int64_t bits = bitsPerSample.value_or(0);
    if (!formatTag) {
        out = "unknown format";
    } else if (*formatTag == kPCM) {
        out = fmt::format("{}-bit PCM", bits);
    } else if (*formatTag == kFloat) {
        out = fmt::format("{}-bit float", bits);
    } else {
        out = fmt::format("format 0x{:X} (not PCM)", *formatTag);
    }
    if (sampleRate) {
        const double kilohertz = static_cast<double>(*sampleRate) / 1000.0;
        // Whole kilohertz are written without a decimal: 48,000 gives "48 kHz", while 44,100 gives
        // "44.1 kHz".
        if (kilohertz == std::floor(kilohertz)) {
            out += fmt::format(", {} kHz", static_cast<std::int64_t>(kilohertz));
        } else {
            out += ", " + NumberText::fixed(kilohertz, 1) + " kHz";
        }
    }
    if (channels) {
        if (*channels == 1) {
            out += ", mono";
        } else if (*channels == 2) {
            out += ", stereo";
        } else {
            out += fmt::format(", {} channels", *channels);
        }
    }
    return out;
}

std::optional<double> WaveMetadata::durationSeconds() const {
    // Byte count converts to time only when each frame has the same size, so just the PCM and
    // float tags are accepted; a missing tag matches neither.
    if (!dataByteCount || !sampleRate || !blockAlign || *sampleRate <= 0 || *blockAlign <= 0 ||
        (formatTag != kPCM && formatTag != kFloat)) {
        return std::nullopt;
    }
    // blockAlign is the bytes per frame: 576,000 bytes at 48,000 Hz and 6 bytes a frame last 2
    // seconds. The product is formed in double, where it cannot overflow an integer.
    return static_cast<double>(*dataByteCount) / (static_cast<double>(*sampleRate) * static_cast<double>(*blockAlign));
}

std::optional<std::string> WaveMetadata::title() const {
    const auto found = info.find("INAM");
    if (found == info.end()) {
        return std::nullopt;
    }
    return nonBlank(found->second);
}

// The iXML note comes first, then the "ICMT" comment, then the broadcast description. A blank text
// falls through to the next source and does not hide it.
std::optional<std::string> WaveMetadata::notes() const {
    if (iXML && iXML->note) {
        if (auto note = nonBlank(*iXML->note)) {
            return note;
        }
    }
    if (const auto found = info.find("ICMT"); found != info.end()) {
        if (auto comment = nonBlank(found->second)) {
            return comment;
        }
    }
    if (broadcast) {
        return nonBlank(broadcast->description);
    }
    return std::nullopt;
}

std::vector<WaveMarkerTime> WaveMetadata::markerTimes() const {
    std::vector<WaveMarkerTime> times;
    for (const WaveMarker& marker : markers) {
        // Depends only on the shared sample rate, so the markers either all get a time or, without
        // a rate above 0, all drop out. Their order is kept.
        if (const auto seconds = marker.seconds(sampleRate)) {
            times.push_back(WaveMarkerTime{*seconds, marker.label ? marker.label : marker.note});
        }
    }
    return times;
}

// The file's date and time carry no zone, so the result depends on the one passed in: the same
// file gives different instants in different zones.
std::optional<Timestamp> WaveMetadata::recordedAt(const TimeZone& timeZone) const {
    const std::optional<DateAndTime> found = recordingDateAndTime(*this);
    if (!found) {
        return std::nullopt;
    }
    const CivilTime civil{.year = found->date.year,
                          .month = found->date.month,
                          .day = found->date.day,
                          .hour = found->time.hour,
                          .minute = found->time.minute,
                          .second = found->time.second};
    return timeZone.instant(civil);
}

std::optional<WaveMetadata::DateParts> WaveMetadata::parseDate(std::string_view text) {
    // A slash is accepted between the parts of a date but not between those of a time in
    // parseTime.
    const auto groups = parseGroups(text, {4, 2, 2}, "-_:. /");
    if (!groups) {
        return std::nullopt;
    }
    return DateParts{(*groups)[0], (*groups)[1], (*groups)[2]};
}

std::optional<WaveMetadata::TimeParts> WaveMetadata::parseTime(std::string_view text) {
    // All three groups are required, so "14:30" without seconds gives no time.
    const auto groups = parseGroups(text, {2, 2, 2}, "-_:. ");
    if (!groups) {
        return std::nullopt;
    }
    return TimeParts{(*groups)[0], (*groups)[1], (*groups)[2]};
}

}  // namespace nolt
