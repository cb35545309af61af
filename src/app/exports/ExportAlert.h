// The alert that reports a finished export: its title, what was written, and the buttons
// "Show in Files" (the default, index 0) and "Done". Plain value.
#pragma once

#include <string>
#include <string_view>

#include "core/async/Prompt.h"

namespace nolt::ExportAlert {

inline constexpr std::size_t showInFiles = 0;

Prompt done(std::string title, std::string message);
// “text” in curly quotes, as export titles name a meeting.
std::string quoted(std::string_view text);

}  // namespace nolt::ExportAlert
