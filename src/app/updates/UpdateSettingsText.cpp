/*
 * Builds the texts of the update settings from plain values passed in, the current time and locale
 * included, so the same input gives the same text. versionLine and versionOfLine are a pair: the
 * second takes apart what the first writes, and both must change together. The relative time is
 * worded by ICU.
 */
#include "app/updates/UpdateSettingsText.h"

#include <unicode/reldatefmt.h>

#include <cmath>

namespace nolt::UpdateSettingsText {

DownloadSwitch downloadSwitch(bool automaticallyChecks, bool automaticallyDownloads, bool installsItself) {
    if (!installsItself) return DownloadSwitch{.enabled = false, .checked = false, .note = cannotInstallItself};
    // The check mark shows the stored setting even while the switch is greyed out, so turning
    // automatic checks back on brings the earlier choice back.
    return DownloadSwitch{.enabled = automaticallyChecks, .checked = automaticallyDownloads, .note = {}};
}

std::string versionLine(std::string_view version, std::string_view build) {
    return "Nolt " + std::string(version.empty() ? "?" : version) + " (build " +
           std::string(build.empty() ? "?" : build) + ")";
}

BundleVersion versionOfLine(std::string_view line) {
    constexpr std::string_view prefix = "Nolt ";
    constexpr std::string_view buildMark = " (build ";
    // The last mark is taken, so a version that itself contains " (build " still splits at the
    // real build.
    const std::size_t mark = line.rfind(buildMark);
    // The prefix and the mark can share a space: in "Nolt (build 5)" the mark is at 4, before the
    // prefix ends at 5. Without the last test the length `mark - prefix.size()` below would wrap
    // around.
    if (!line.starts_with(prefix) || !line.ends_with(')') || mark == std::string_view::npos || mark < prefix.size()) {
        return {};
    }
    auto known = [](std::string_view part) -> std::optional<std::string> {
        if (part.empty() || part == "?") return std::nullopt;
        return std::string(part);
    };
    // For "Nolt 1.4 (build 52)" the mark is at 8, so the version is the 3 characters from 5 and
    // the build starts at 16; with 19 characters in all, 19 - 1 - 16 leaves the 2 of "52" without
    // the bracket.
    const std::size_t buildStart = mark + buildMark.size();
    return BundleVersion{.version = known(line.substr(prefix.size(), mark - prefix.size())),
                         .build = known(line.substr(buildStart, line.size() - 1 - buildStart))};
}

std::string lastCheckLine(const std::optional<Timestamp>& lastCheck, Timestamp now, std::string_view locale) {
    if (!lastCheck) return "Not checked yet";
    // A last check that lies in the future, as after the clock was set back, counts as just now.
    const double ago = std::max(0.0, now.secondsSinceReferenceDate() - lastCheck->secondsSinceReferenceDate());
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    double amount = std::floor(ago);
    // The largest unit that fits is used, rounded down: 7,199 seconds are 1 hour, 7,200 are 2.
    // Days are spans of 24 hours, not calendar days, so a check 23 hours ago is still given in
    // hours.
    if (ago >= 86'400) {
        unit = UDAT_REL_UNIT_DAY;
        amount = std::floor(ago / 86'400);
    } else if (ago >= 3'600) {
        unit = UDAT_REL_UNIT_HOUR;
        amount = std::floor(ago / 3'600);
    } else if (ago >= 60) {
        unit = UDAT_REL_UNIT_MINUTE;
        amount = std::floor(ago / 60);
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::RelativeDateTimeFormatter formatter(icu::Locale(std::string(locale).c_str()), nullptr, UDAT_STYLE_LONG,
                                             UDISPCTX_CAPITALIZATION_NONE, status);
    icu::UnicodeString text;
    // A negative offset means the past to ICU. `format` may choose a word such as "yesterday" for
    // -1 day, where formatNumeric would keep the number.
    if (U_SUCCESS(status)) formatter.format(-amount, unit, text, status);
    // Reached with a failure from either the formatter's construction or the formatting; the line
    // then simply goes without a time.
    if (U_FAILURE(status)) return "Last checked";
    std::string words;
    text.toUTF8String(words);
    return "Last checked " + words;
}

std::string problemLine(const std::optional<UpdateCheckProblem>& problem, std::string_view host) {
    if (!problem) return {};
    switch (*problem) {
        case UpdateCheckProblem::cannotConnect: return "Last check failed: couldn't reach " + std::string(host) + ".";
        case UpdateCheckProblem::notPublished: return "No updates are published yet.";
        case UpdateCheckProblem::feedUnreadable: return "Last check failed: the update list couldn't be read.";
        case UpdateCheckProblem::notVerified: return "Last update couldn't be verified and wasn't installed.";
        case UpdateCheckProblem::other: return "Last check failed.";
    }
    return {};
}

}  // namespace nolt::UpdateSettingsText
