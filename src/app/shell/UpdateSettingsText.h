// The texts of the update settings section: the version line, when updates were last checked
// (relative to now: "Last checked 5 minutes ago", "Last checked yesterday"), the line of the
// last check's problem, and the sentence that explains the update rules. Pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/shell/UpdateCheckProblem.h"
#include "core/base/Timestamp.h"

namespace nolt::UpdateSettingsText {

inline constexpr std::string_view explanation =
    "Nolt checks once a day and shows what's new before installing. Updates never install while you record, while a "
    "meeting is processing, or while the private note writer is running; they wait until Nolt is idle. Beta updates "
    "arrive earlier and may have more rough edges; turning betas off keeps your current version until the next stable "
    "release is newer.";

// "Nolt 1.4 (build 52)"; "?" stands for a missing part.
std::string versionLine(std::string_view version, std::string_view build);
// "Not checked yet", or "Last checked " and the time relative to `now` in `locale`'s words.
std::string lastCheckLine(const std::optional<Timestamp>& lastCheck, Timestamp now, std::string_view locale);
// The line under it for the last problem; empty for none.
std::string problemLine(const std::optional<UpdateCheckProblem>& problem, std::string_view host);

}  // namespace nolt::UpdateSettingsText
