// The texts of the update settings section: the version line, when updates were last checked
// (relative to now: "Last checked 5 minutes ago", "Last checked yesterday"), the line of the
// last check's problem, the background-download switch, and the sentence that explains the
// update rules. Pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/feedback/BundleVersion.h"
#include "app/updates/UpdateCheckProblem.h"
#include "core/base/Timestamp.h"

namespace nolt::UpdateSettingsText {

inline constexpr std::string_view explanation =
    "Nolt checks once a day and shows what's new before installing. Updates never install while you record, while a "
    "meeting is processing, or while the private note writer is running; they wait until Nolt is idle. Beta updates "
    "arrive earlier and may have more rough edges; turning betas off keeps your current version until the next stable "
    "release is newer.";

inline constexpr std::string_view downloadSwitchTitle =
    "Download updates in the background and install when Nolt quits";
inline constexpr std::string_view cannotInstallItself =
    "This copy of Nolt can't install updates itself, so nothing is downloaded in the background.";

// The background-download switch. It is greyed out while automatic checks are off and keeps its
// value then; a copy that cannot put updates in place itself never downloads in the background,
// so there it shows off, greyed out, with a note that says why (the setting itself is kept).
struct DownloadSwitch {
    bool enabled = false;
    bool checked = false;
    std::string_view note;

    bool operator==(const DownloadSwitch&) const = default;
};
DownloadSwitch downloadSwitch(bool automaticallyChecks, bool automaticallyDownloads, bool installsItself);

// "Nolt 1.4 (build 52)", what "nolt --version" prints and an update's check expects; "?"
// stands for a missing part.
std::string versionLine(std::string_view version, std::string_view build);
// The version and build in such a line; both unknown for a line of another form, each unknown
// where the line has "?".
BundleVersion versionOfLine(std::string_view line);
// "Not checked yet", or "Last checked " and the time relative to `now` in `locale`'s words.
std::string lastCheckLine(const std::optional<Timestamp>& lastCheck, Timestamp now, std::string_view locale);
// The line under it for the last problem; empty for none.
std::string problemLine(const std::optional<UpdateCheckProblem>& problem, std::string_view host);

}  // namespace nolt::UpdateSettingsText
