// How serious a diagnostic event is. Info events are the default and carry no "level" member in
// their line; warnings and errors do, and reach the system log as errors. Stored as the case
// name. Compile-time data: any thread.
#pragma once

#include <optional>
#include <string_view>

#include "core/diagnostics/StoredTextTable.h"

namespace nolt {

enum class DiagnosticLevel { info, warning, error };

namespace detail {
inline constexpr StoredTextTable<DiagnosticLevel, 3> diagnosticLevelTexts{{"info", "warning", "error"}};
}

constexpr std::string_view storedText(DiagnosticLevel level) { return detail::diagnosticLevelTexts.text(level); }

// The level stored as `text`; nothing for an unknown text.
constexpr std::optional<DiagnosticLevel> diagnosticLevelFromText(std::string_view text) {
    return detail::diagnosticLevelTexts.find(text);
}

}  // namespace nolt
