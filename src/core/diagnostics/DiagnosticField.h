// The closed list of field names a diagnostic event may carry. A name that is not a case here
// cannot reach the log, so no caller can invent a field for a title or a transcript. Stored as
// the case name. The field's value kind is the caller's choice of DiagnosticValue constructor.
//
// Lines list their fields in ascending byte order of these names (upper-case before lower-case:
// micBuffers, micPermission, micSegments); diagnosticFieldTextRank gives that order without
// comparing texts. Compile-time data: any thread.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "core/diagnostics/StoredTextTable.h"

namespace nolt {

enum class DiagnosticField {
    version,
    build,
    os,
    arch,
    memoryGB,
    provider,
    track,
    deviceKind,
    micPermission,
    screenPermission,
    speechPermission,
    state,
    result,
    reason,
    kind,
    status,
    durationSeconds,
    audioSeconds,
    sinceStartSeconds,
    count,
    meetings,
    migrated,
    recovered,
    segments,
    micSegments,
    systemSegments,
    buffers,
    micBuffers,
    systemBuffers,
    dropped,
    gaps,
    clockRestarts,
    formatChanges,
    writeFailures,
    stoppedEarly,
    missing,
    concerns,
    bytes,
    freeBytes,
    errorDomain,
    errorCode,
    exitStatus,
    signal,
    userInitiated,
    wasRecording,
    streamError,
    engine,
    echoReduction,
    sampleRate,
    channels,
    excludesSelf,
    rebuilds,
    leftovers,
    systemAudioOnlyPermission,
};

inline constexpr std::size_t kDiagnosticFieldCount = 54;

namespace detail {

inline constexpr StoredTextTable<DiagnosticField, kDiagnosticFieldCount> diagnosticFieldTexts{{
    "version",
    "build",
    "os",
    "arch",
    "memoryGB",
    "provider",
    "track",
    "deviceKind",
    "micPermission",
    "screenPermission",
    "speechPermission",
    "state",
    "result",
    "reason",
    "kind",
    "status",
    "durationSeconds",
    "audioSeconds",
    "sinceStartSeconds",
    "count",
    "meetings",
    "migrated",
    "recovered",
    "segments",
    "micSegments",
    "systemSegments",
    "buffers",
    "micBuffers",
    "systemBuffers",
    "dropped",
    "gaps",
    "clockRestarts",
    "formatChanges",
    "writeFailures",
    "stoppedEarly",
    "missing",
    "concerns",
    "bytes",
    "freeBytes",
    "errorDomain",
    "errorCode",
    "exitStatus",
    "signal",
    "userInitiated",
    "wasRecording",
    "streamError",
    "engine",
    "echoReduction",
    "sampleRate",
    "channels",
    "excludesSelf",
    "rebuilds",
    "leftovers",
    "systemAudioOnlyPermission",
}};

// rank[field] = the field's position when the names are sorted by their bytes.
inline constexpr std::array<std::size_t, kDiagnosticFieldCount> diagnosticFieldRanks = [] {
    std::array<std::size_t, kDiagnosticFieldCount> byText{};
    for (std::size_t index = 0; index < byText.size(); ++index) byText[index] = index;
    std::sort(byText.begin(), byText.end(), [](std::size_t a, std::size_t b) {
        return diagnosticFieldTexts.texts[a] < diagnosticFieldTexts.texts[b];
    });
    std::array<std::size_t, kDiagnosticFieldCount> ranks{};
    for (std::size_t position = 0; position < byText.size(); ++position) ranks[byText[position]] = position;
    return ranks;
}();

}  // namespace detail

// Every field, in declaration order.
inline constexpr std::array<DiagnosticField, kDiagnosticFieldCount> allDiagnosticFields =
    detail::diagnosticFieldTexts.cases();

constexpr std::string_view storedText(DiagnosticField field) { return detail::diagnosticFieldTexts.text(field); }

// The field stored as `text`; nothing for a name outside the list.
constexpr std::optional<DiagnosticField> diagnosticFieldFromText(std::string_view text) {
    return detail::diagnosticFieldTexts.find(text);
}

// The position of the field's name in byte order among all names: a < b exactly when
// storedText(a) < storedText(b).
constexpr std::size_t diagnosticFieldTextRank(DiagnosticField field) {
    return detail::diagnosticFieldRanks[static_cast<std::size_t>(field)];
}

}  // namespace nolt
