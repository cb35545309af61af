// The alert that reports a finished export: its title, what was written, and the buttons
// "Show in Files" (the default, index 0) and "Done"; and asking it, which shows what was
// written in the file manager when the person chooses so. Plain values; offerReveal() runs on
// the main loop.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/exports/ExportServices.h"
#include "core/async/Prompt.h"
#include "core/async/Task.h"

namespace nolt::ExportAlert {

inline constexpr std::size_t showInFiles = 0;

Prompt done(std::string title, std::string message);
// “text” in curly quotes, as export titles name a meeting.
std::string quoted(std::string_view text);
// Asks `alert`; on "Show in Files" the file manager shows `targets` selected.
Task<void> offerReveal(const ExportServices& services, Prompt alert, std::vector<std::filesystem::path> targets);

}  // namespace nolt::ExportAlert
