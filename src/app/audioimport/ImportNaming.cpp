#include "app/audioimport/ImportNaming.h"

#include <fmt/format.h>

#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

namespace nolt::ImportNaming {

namespace {

bool isTrimmed(char32_t scalar) {
    return scalar == U' ' || scalar == U'-' || scalar == U'\u2013' || scalar == U'\u2014' || scalar == U'\u00B7';
}

std::string formatted(Timestamp date, bool dayOnly, const TimeZone& zone) {
    const CivilTime time = zone.civilTime(date);
    if (dayOnly) return fmt::format("{:04}-{:02}-{:02}", time.year, time.month, time.day);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", time.year, time.month, time.day, time.hour, time.minute);
}

bool sameDay(Timestamp first, Timestamp second, const TimeZone& zone) {
    const CivilTime a = zone.civilTime(first);
    const CivilTime b = zone.civilTime(second);
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

}  // namespace

std::string clean(std::string_view text) {
    std::string spaced(text);
    for (char& c : spaced) {
        if (c == '_') c = ' ';
    }
    std::string collapsed = Whitespace::collapsed(spaced);
    std::string_view view = collapsed;
    std::size_t begin = view.size();
    for (Utf8::Scalar scalar : Utf8::scalars(view)) {
        if (!isTrimmed(scalar.value)) {
            begin = scalar.offset;
            break;
        }
    }
    view.remove_prefix(begin);
    while (true) {
        std::optional<Utf8::Scalar> last = Utf8::lastScalar(view);
        if (!last || !isTrimmed(last->value)) break;
        view.remove_suffix(view.size() - last->offset);
    }
    return std::string(view);
}

ImportName derive(const std::filesystem::path& file, const TimeZone&) {
    ImportName name;
    name.title = clean(file.stem().string());
    if (name.title.empty()) name.title = file.filename().string();
    return name;
}

ImportName resolve(const ImportName& name, std::optional<Timestamp> waveDate, std::optional<std::string> metadataTitle,
                   std::optional<Timestamp> metadataDate, std::optional<Timestamp> fileDate, const TimeZone& timeZone) {
    const std::string cleaned = metadataTitle ? clean(*metadataTitle) : std::string();
    std::optional<Timestamp> date = waveDate ? waveDate : name.date ? name.date : metadataDate ? metadataDate : fileDate;
    bool dayOnly = false;
    if (!waveDate && name.date && name.dateIsDayOnly) {
        const std::optional<Timestamp> precise = metadataDate ? metadataDate : fileDate;
        dayOnly = true;
        if (precise && sameDay(*precise, *name.date, timeZone)) {
            date = precise;
            dayOnly = false;
        }
    }
    std::string title = cleaned.empty() ? name.title : cleaned;
    if (cleaned.empty() && name.source == ImportSourceKind::recorder && date) {
        title = "Recording " + formatted(*date, dayOnly, timeZone);
    }
    return ImportName{std::move(title), date, name.source, dayOnly};
}

}  // namespace nolt::ImportNaming
