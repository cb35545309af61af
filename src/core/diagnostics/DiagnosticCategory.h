// The eight areas of the app that diagnostic events belong to. The category is written into
// every log line as "cat" and picks the line's channel in the system-log mirror. Stored as the
// case name. Compile-time data: any thread.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/diagnostics/StoredTextTable.h"

namespace nolt {

enum class DiagnosticCategory { app, capture, transcription, writing, permissions, updates, storage, calendar };

namespace detail {
inline constexpr StoredTextTable<DiagnosticCategory, 8> diagnosticCategoryTexts{
    {"app", "capture", "transcription", "writing", "permissions", "updates", "storage", "calendar"}};
}

// Every category, in declaration order.
inline constexpr std::array<DiagnosticCategory, 8> allDiagnosticCategories = detail::diagnosticCategoryTexts.cases();

constexpr std::string_view storedText(DiagnosticCategory category) {
    return detail::diagnosticCategoryTexts.text(category);
}

// The category stored as `text`; nothing for an unknown text.
constexpr std::optional<DiagnosticCategory> diagnosticCategoryFromText(std::string_view text) {
    return detail::diagnosticCategoryTexts.find(text);
}

}  // namespace nolt
