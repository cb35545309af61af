/*
 * Works out a recording's title, date and source from its file or folder name, then settles them
 * against the dates and title found elsewhere. derive() tries the dated name patterns from the
 * most specific to the loosest, then a recorder's counter name, and at last takes the cleaned name
 * as the title. zoomFolder() does the same for one folder form. resolve() takes such a result and
 * picks the final date and title by precedence. A time zone is passed in throughout, as most names
 * carry local time.
 */
#include "app/audioimport/ImportNaming.h"
#include "core/text/OutsideText.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "app/audioimport/RecorderPairing.h"
#include "core/text/CaseMapping.h"
#include "core/text/ConstantRegex.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

namespace nolt::ImportNaming {

namespace {

// Space, hyphen, en dash, em dash and middle dot. The underscore is missing because clean() has
// turned it into a space by then.
bool isTrimmed(char32_t scalar) {
    return scalar == U' ' || scalar == U'-' || scalar == U'\u2013' || scalar == U'\u2014' || scalar == U'\u00B7';
}

std::string formatted(Timestamp date, bool dayOnly, const TimeZone& zone) {
    const CivilTime time = zone.civilTime(date);
    // Gives "2024-03-05", or with the time "2024-03-05 09:07"; seconds are dropped.
    if (dayOnly) return fmt::format("{:04}-{:02}-{:02}", time.year, time.month, time.day);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", time.year, time.month, time.day, time.hour, time.minute);
}

// The zone decides: 23:30 UTC and 00:30 UTC the next day fall on one day in a zone five hours
// behind.
bool sameDay(Timestamp first, Timestamp second, const TimeZone& zone) {
    const CivilTime a = zone.civilTime(first);
    const CivilTime b = zone.civilTime(second);
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// Whole-name patterns. Digits are ASCII only: names are matched as recorders write them.
const Regex& voiceMemo() {
    // Takes "20240305 090712", with or without a hexadecimal tail such as "-1A2B".
    static const Regex pattern =
        constantRegex("^([0-9]{4})([0-9]{2})([0-9]{2}) ([0-9]{2})([0-9]{2})([0-9]{2})(?:-[0-9A-Fa-f]+)?$");
    return pattern;
}
// In "GMT20240305-090712_Recording" the seventh group is "_Recording", separator included.
const Regex& zoomCloud() {
    static const Regex pattern =
        constantRegex("^GMT([0-9]{4})([0-9]{2})([0-9]{2})-([0-9]{2})([0-9]{2})([0-9]{2})(.*)$");
    return pattern;
}
const Regex& recorderDated() {
    static const Regex pattern = constantRegex("^([0-9]{2})([0-9]{2})([0-9]{2})-([0-9]{2})([0-9]{2})([0-9]{2})$");
    return pattern;
}
// Takes "240305_0907"; dated() decides whether "0907" is a time.
const Regex& recorderDateNumber() {
    static const Regex pattern = constantRegex("^([0-9]{2})([0-9]{2})([0-9]{2})_([0-9]{2})([0-9]{2})$");
    return pattern;
}
const Regex& leadingDate() {
    // The time counts only when complete with seconds: in "2024-03-05 09-07 Sync" it takes no
    // part, and " 09-07 Sync" becomes the rest.
    static const Regex pattern =
        constantRegex("^([0-9]{4})-([0-9]{2})-([0-9]{2})(?:[ _T]([0-9]{2})[._:\\-]([0-9]{2})[._:\\-]([0-9]{2}))?(.*)$");
    return pattern;
}
// The prefix is lazy: the shortest text before a separator that the date and time follow.
const Regex& compactDateTime() {
    static const Regex pattern =
        constantRegex("^(?:(.*?)[ _-])?([0-9]{4})([0-9]{2})([0-9]{2})[ _-]?([0-9]{2})([0-9]{2})([0-9]{2})(.*)$");
    return pattern;
}
// Takes "REC_0012" or "DSC0012": capitals, at most one separator, then three to five digits.
const Regex& recorderCounter() {
    static const Regex pattern = constantRegex("^[A-Z]{2,8}[ _-]?[0-9]{3,5}$");
    return pattern;
}
// Capitals alone match up to eight letters, so "LECTURE" counts as a tag and "INTERVIEW", with
// nine, does not.
const Regex& deviceTag() {
    static const Regex pattern = constantRegex("^[A-Z]{1,8}(?:[ _-]?(?:TX|MIC|CH|RX|M|T)?[0-9]{1,2})?$");
    return pattern;
}
const Regex& zoomLocal() {
    static const Regex pattern =
        constantRegex("^([0-9]{4})-([0-9]{2})-([0-9]{2}) ([0-9]{2})\\.([0-9]{2})\\.([0-9]{2}) (.+)$");
    return pattern;
}
// The whitespace is required, so a meeting named by digits alone keeps its name.
const Regex& trailingMeetingID() {
    static const Regex pattern = constantRegex("\\s+[0-9]{9,11}$");
    return pattern;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Cheap tests every name meets before a pattern of its kind can match, so the common names
// ("Weekly sync") reach the last rule without running the patterns.
bool startsWithDigit(std::string_view text) { return !text.empty() && isDigit(text.front()); }
// The digits must be in one run, as the compact pattern writes year, month and day without
// separators; "2024-03-05" does not pass.
bool hasEightDigits(std::string_view text) {
    int run = 0;
    for (char c : text) {
        run = isDigit(c) ? run + 1 : 0;
        if (run == 8) return true;
    }
    return false;
}

// A pattern's whole match of `text`, its groups as texts ("" for a group that took no part).
struct Groups {
    // Views into the matched text, which must outlive this value.
    std::vector<std::string_view> texts;
    // Tells a group that took no part from one that matched nothing; both have empty text.
    std::vector<bool> matched;

    std::string_view operator[](std::size_t index) const { return texts[index]; }
};

std::optional<Groups> wholeMatch(const Regex& pattern, std::string_view text) {
    const std::optional<Regex::Match> match = pattern.firstMatch(text);
    // Demands that the match span the text from end to end. Index 0 holds that whole match, so a
    // pattern's first group is at 1.
    if (!match || match->range().begin != 0 || match->range().end != text.size()) return std::nullopt;
    Groups groups;
    for (std::size_t index = 0; index < match->groups.size(); ++index) {
        const std::optional<TextRange> range = match->group(index);
        groups.texts.push_back(range ? range->of(text) : std::string_view());
        groups.matched.push_back(range.has_value());
    }
    return groups;
}

std::optional<int> number(std::string_view digits) {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Refuses empty text, trailing characters and overflow; "05" reads as 5.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// The instant the components name in `zone`; none when they are no valid date and time.
std::optional<Timestamp> makeDate(std::string_view year, std::string_view month, std::string_view day,
                                  std::string_view hour, std::string_view minute, std::string_view second,
                                  const TimeZone& zone) {
    const std::optional<int> parts[] = {number(year), number(month),  number(day),
                                        number(hour), number(minute), number(second)};
    if (std::ranges::any_of(parts, [](const std::optional<int>& part) { return !part; })) return std::nullopt;
    const CivilTime time{.year = *parts[0],
                         .month = *parts[1],
                         .day = *parts[2],
                         .hour = *parts[3],
                         .minute = *parts[4],
                         .second = *parts[5]};
    // The patterns check digits only: "20241305" gets this far with month 13 and is refused here,
    // after which dated() goes on to its next rule.
    if (!time.isValid()) return std::nullopt;
    return zone.instant(time);
}

// "24" becomes "2024" and "99" becomes "2099".
std::string twentieth(std::string_view twoDigits) { return "20" + std::string(twoDigits); }

ImportSourceKind callCheck(std::string_view title) {
    const std::string lower = CaseMapping::lowercased(title);
    return lower.starts_with("call with ") || lower.starts_with("call recording") ? ImportSourceKind::phoneCall
                                                                                  : ImportSourceKind::file;
}

std::string recordingTitle(Timestamp date, bool dayOnly, const TimeZone& zone) {
    return "Recording " + formatted(date, dayOnly, zone);
}

std::string lowerExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    return CaseMapping::lowercased(extension);
}

// Rules 1 to 6: the dated names, in the order they are tried; none when no date was read.
std::optional<ImportName> dated(std::string_view stem, const std::filesystem::path& file, const TimeZone& zone) {
    using Kind = ImportSourceKind;
    const bool digitFirst = startsWithDigit(stem);
    // Comes before the compact pattern, which also takes "20240305 090712" but would call it a
    // recorder's file.
    if (digitFirst) {
        if (const std::optional<Groups> g = wholeMatch(voiceMemo(), stem)) {
            if (const auto date =
                    makeDate(g->texts[1], g->texts[2], g->texts[3], g->texts[4], g->texts[5], g->texts[6], zone)) {
                return ImportName{"Voice memo " + formatted(*date, false, zone), date, Kind::voiceMemo, false};
            }
        }
    }
    if (stem.starts_with("GMT")) {
        if (const std::optional<Groups> g = wholeMatch(zoomCloud(), stem)) {
            // The name holds UTC while the title shows local time: "GMT20240305-233000" one hour
            // ahead of UTC becomes "Zoom recording 2024-03-06 00:30".
            if (const auto date = makeDate(g->texts[1], g->texts[2], g->texts[3], g->texts[4], g->texts[5], g->texts[6],
                                           TimeZone::utc())) {
                std::string title = clean(g->texts[7]);
                if (title.empty() || CaseMapping::lowercased(title) == "recording") {
                    title = "Zoom recording " + formatted(*date, false, zone);
                }
                return ImportName{std::move(title), date, Kind::zoom, false};
            }
        }
    }
    if (digitFirst) {
        if (const std::optional<Groups> g = wholeMatch(recorderDated(), stem)) {
            if (const auto date = makeDate(twentieth(g->texts[1]), g->texts[2], g->texts[3], g->texts[4], g->texts[5],
                                           g->texts[6], zone)) {
                return ImportName{recordingTitle(*date, false, zone), date, Kind::recorder, false};
            }
        }
        if (const std::optional<Groups> g = wholeMatch(recorderDateNumber(), stem)) {
            // Two numbers after the date are a time only in an MP3's name; elsewhere a take counter.
            const bool isTime = lowerExtension(file) == "mp3" && number(g->texts[4]).value_or(99) <= 23 &&
                                number(g->texts[5]).value_or(99) <= 59;
            // "240305_0907.mp3" gives 09:07, whereas "240305_0907.wav" and "240305_2460.mp3" give
            // midnight marked as day only, which resolve() may replace by a fuller date.
            if (const auto date = makeDate(twentieth(g->texts[1]), g->texts[2], g->texts[3],
                                           isTime ? g->texts[4] : "00", isTime ? g->texts[5] : "00", "00", zone)) {
                return ImportName{recordingTitle(*date, !isTime, zone), date, Kind::recorder, !isTime};
            }
        }
        if (const std::optional<Groups> g = wholeMatch(leadingDate(), stem)) {
            const bool hasTime = g->matched[4];
            if (const auto date = makeDate(g->texts[1], g->texts[2], g->texts[3], hasTime ? g->texts[4] : "00",
                                           hasTime ? g->texts[5] : "00", hasTime ? g->texts[6] : "00", zone)) {
                std::string title = clean(g->texts[7]);
                if (title.empty()) {
                    // Without a time, the ten characters of the date are taken from the name as
                    // written.
                    title = "Recording " + (hasTime ? formatted(*date, false, zone) : std::string(stem.substr(0, 10)));
                }
                // Must run before the title is moved into the result.
                const Kind source = callCheck(title);
                return ImportName{std::move(title), date, source, !hasTime};
            }
        }
    }
    // Not tied to a leading digit, since a title or device tag may stand before the date.
    if (hasEightDigits(stem)) {
        if (const std::optional<Groups> g = wholeMatch(compactDateTime(), stem)) {
            if (const auto date =
                    makeDate(g->texts[2], g->texts[3], g->texts[4], g->texts[5], g->texts[6], g->texts[7], zone)) {
                // A recorder's device or track tag ("DJI 01", "TX1") is no title.
                for (const std::string& candidate :
                     {clean(g->texts[1]), clean(RecorderPairing::strippingTokens(g->texts[8]))}) {
                    // The text before the date has first say: "Interview_20240305_090712" is
                    // titled "Interview". With "DJI_01_20240305_090712" the prefix is a tag, so
                    // the text after the date gets its turn, and failing that the title is built
                    // from the date.
                    if (!candidate.empty() && !deviceTag().matchesWhole(candidate)) {
                        return ImportName{candidate, date, callCheck(candidate), false};
                    }
                }
                return ImportName{recordingTitle(*date, false, zone), date, Kind::recorder, false};
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::string clean(std::string_view text) {
    std::string spaced(text);
    for (char& c : spaced) {
        if (c == '_') c = ' ';
    }
    // Collapsing after the underscores are replaced makes "Weekly__sync" into "Weekly sync".
    std::string collapsed = Whitespace::collapsed(spaced);
    std::string_view view = collapsed;
    // Starting at the end means that a text of nothing but separators comes out empty.
    std::size_t begin = view.size();
    for (Utf8::Scalar scalar : Utf8::scalars(view)) {
        if (!isTrimmed(scalar.value)) {
            begin = scalar.offset;
            break;
        }
    }
    view.remove_prefix(begin);
    // Steps back by whole scalars, as the dashes take three bytes in UTF-8 and a cut inside one
    // would leave broken text. Only the ends are trimmed: "Weekly - sync--" becomes "Weekly -
    // sync".
    while (true) {
        std::optional<Utf8::Scalar> last = Utf8::lastScalar(view);
        if (!last || !isTrimmed(last->value)) break;
        view.remove_suffix(view.size() - last->offset);
    }
    return std::string(view);
}

// Always yields a title, but a date only when the name holds a valid one.
ImportName derive(const std::filesystem::path& file, const TimeZone& timeZone) {
    const std::string stem = file.stem().string();
    if (std::optional<ImportName> name = dated(stem, file, timeZone)) return *std::move(name);
    // The first-letter test spares other names the pattern. "REC_0012" becomes "Recording
    // REC_0012", a provisional title that resolve() replaces once a date is known.
    if (!stem.empty() && stem.front() >= 'A' && stem.front() <= 'Z' && recorderCounter().matchesWhole(stem)) {
        return ImportName{"Recording " + stem, std::nullopt, ImportSourceKind::recorder, false};
    }
    std::string title = clean(RecorderPairing::strippingVariantSuffix(stem));
    if (title.empty()) title = "Imported recording";
    // Read before the title is moved out below.
    const ImportSourceKind source = callCheck(title);
    return ImportName{std::move(title), std::nullopt, source, false};
}

// "2024-03-05 09.07.12 Weekly sync 12345678901" gives the title "Weekly sync" and 09:07:12 in the
// given zone, unlike the cloud names, which are in UTC. None means that the folder does not have
// this form or holds no valid date.
std::optional<ImportName> zoomFolder(std::string_view folderName, const TimeZone& timeZone) {
    if (!startsWithDigit(folderName)) return std::nullopt;
    const std::optional<Groups> g = wholeMatch(zoomLocal(), folderName);
    if (!g) return std::nullopt;
    const std::optional<Timestamp> date =
        makeDate(g->texts[1], g->texts[2], g->texts[3], g->texts[4], g->texts[5], g->texts[6], timeZone);
    if (!date) return std::nullopt;
    std::string title = clean(trailingMeetingID().replacingAll(g->texts[7], ""));
    if (title.empty()) title = "Zoom meeting";
    return ImportName{std::move(title), date, ImportSourceKind::zoom, false};
}

ImportName resolve(const ImportName& name, std::optional<Timestamp> waveDate, std::optional<std::string> metadataTitle,
                   std::optional<Timestamp> metadataDate, std::optional<Timestamp> fileDate, const TimeZone& timeZone) {
    const std::string cleaned = metadataTitle ? clean(*metadataTitle) : std::string();
    // The order is wave date, date in the name, metadata date, file date; the last can be missing
    // too, and then the result has no date.
    std::optional<Timestamp> date = waveDate       ? waveDate
                                    : name.date    ? name.date
                                    : metadataDate ? metadataDate
                                                   : fileDate;
    bool dayOnly = false;
    // A day-only date is sharpened, never contradicted: for a name saying 2024-03-05, a metadata
    // date of 14:20 that day is taken, but one from 2024-03-06 leaves the name's day in place. The
    // file date is consulted only when there is no metadata date.
    if (!waveDate && name.date && name.dateIsDayOnly) {
        const std::optional<Timestamp> precise = metadataDate ? metadataDate : fileDate;
        dayOnly = true;
        if (precise && sameDay(*precise, *name.date, timeZone)) {
            date = precise;
            dayOnly = false;
        }
    }
    std::string title = cleaned.empty() ? name.title : cleaned;
    // A recorder's title is rebuilt from the date settled above, so the two agree. A metadata
    // title, where there is one, stays.
    if (cleaned.empty() && name.source == ImportSourceKind::recorder && date) {
        title = "Recording " + formatted(*date, dayOnly, timeZone);
    }
    return ImportName{OutsideText::cleaned(title), date, name.source, dayOnly};
}

}  // namespace nolt::ImportNaming
