// What every recording leaves in the diagnostic log, so that a report about a bad recording can
// be read against the facts: at the start the transcription provider and the free space of the
// library's volume ("recording.start", and "disk.low" below 2,000,000,000 bytes); at the stop why
// it stopped, how long it ran, what each track received and wrote and what went wrong on the
// timeline ("recording.stop"), then the receipt the person is shown ("receipt"). Keeps no state
// and never fails. Main thread (logging only queues a line).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "core/diagnostics/DiagnosticLog.h"
#include "core/model/AIProvider.h"
#include "core/model/CaptureRunSummary.h"

namespace nolt::CaptureDiagnostics {

inline constexpr std::int64_t lowDiskBytes = 2'000'000'000;

// The space available to the person on the volume that holds `folder`; none when unknown.
std::optional<std::int64_t> freeBytes(const std::filesystem::path& folder);

void started(DiagnosticLog& log, AIProvider transcription, std::optional<std::int64_t> freeBytes);
// `reason` is the stop intent's token ("keep", "removeOthers", "discard").
void stopped(DiagnosticLog& log, const CaptureRunSummary& run, DiagnosticValue reason);

}  // namespace nolt::CaptureDiagnostics
