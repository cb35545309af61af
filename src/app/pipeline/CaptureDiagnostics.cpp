/*
 * Writes a recording's start and stop as structured log lines. started() takes the free space as a
 * value in the form freeBytes() returns, so measuring and logging stay separate. stopped() logs
 * the raw counts of the run first, then builds the receipt from the same summary and logs its
 * verdict, which lets a reader compare the two.
 */
#include "app/pipeline/CaptureDiagnostics.h"

#include <sys/statvfs.h>

#include <algorithm>

#include "app/pipeline/ProviderDiagnostics.h"
#include "core/capture/CaptureReceipt.h"

namespace nolt::CaptureDiagnostics {

namespace {

DiagnosticValue count(std::size_t value) { return DiagnosticValue::integer(static_cast<std::int64_t>(value)); }

// A run without a timeline gives 0, so in the log it looks the same as a timeline without such
// events.
DiagnosticValue eventsOf(const CaptureRunSummary& run, CaptureTimeline::Event::Kind kind) {
    if (!run.timeline) return count(0);
    return count(static_cast<std::size_t>(
        std::count_if(run.timeline->events.begin(), run.timeline->events.end(),
                      [kind](const CaptureTimeline::Event& event) { return event.kind == kind; })));
}

ConstantText statusText(CaptureReceipt::Status status) {
    switch (status) {
        case CaptureReceipt::Status::complete: return "complete";
        case CaptureReceipt::Status::review: return "review";
        case CaptureReceipt::Status::failed: return "failed";
        case CaptureReceipt::Status::interrupted: return "interrupted";
    }
    // Reached only by a value outside the listed statuses; the switch has no default, so compilers
    // can warn when a new status is not handled.
    return "complete";
}

}  // namespace

std::optional<std::int64_t> freeBytes(const std::filesystem::path& folder) {
    struct statvfs volume {};
    if (::statvfs(folder.c_str(), &volume) != 0) return std::nullopt;
    // f_bavail counts the blocks open to unprivileged users, in units of f_frsize. Both are
    // widened before multiplying: 500,000 blocks of 4,096 bytes give 2,048,000,000, just above the
    // low-space limit.
    return static_cast<std::int64_t>(volume.f_bavail) * static_cast<std::int64_t>(volume.f_frsize);
}

// Unknown free space is logged as -1, which keeps it apart from a full volume's 0, and raises no
// low-space warning. The limit itself is not low: exactly 2,000,000,000 bytes logs only the start.
void started(DiagnosticLog& log, AIProvider transcription, std::optional<std::int64_t> free) {
    log.log(DiagnosticCategory::capture, "recording.start",
            {{DiagnosticField::provider, diagnosticValue(transcription)},
             {DiagnosticField::freeBytes, DiagnosticValue::bytes(free.value_or(-1))}});
    if (free && *free < lowDiskBytes) {
        log.log(DiagnosticCategory::storage, "disk.low", DiagnosticLevel::warning,
                {{DiagnosticField::freeBytes, DiagnosticValue::bytes(*free)}});
    }
}

void stopped(DiagnosticLog& log, const CaptureRunSummary& run, DiagnosticValue reason) {
    using Kind = CaptureTimeline::Event::Kind;
    // Only a stream error raises the line to error level; gaps, dropped buffers and write failures
    // are reported as counts on an info line. A missing clock restart count is written as 0.
    log.log(DiagnosticCategory::capture, "recording.stop",
            run.streamError ? DiagnosticLevel::error : DiagnosticLevel::info,
            {{DiagnosticField::reason, std::move(reason)},
             {DiagnosticField::durationSeconds, DiagnosticValue::seconds(run.endedAt - run.startedAt)},
             {DiagnosticField::micBuffers, DiagnosticValue::integer(run.microphoneBuffers)},
             {DiagnosticField::systemBuffers, DiagnosticValue::integer(run.systemBuffers)},
             {DiagnosticField::micSegments, DiagnosticValue::integer(run.microphoneFiles)},
             {DiagnosticField::systemSegments, DiagnosticValue::integer(run.systemFiles)},
             {DiagnosticField::dropped, DiagnosticValue::integer(run.droppedBuffers)},
             {DiagnosticField::clockRestarts, DiagnosticValue::integer(run.clockRestarts.value_or(0))},
             {DiagnosticField::gaps, eventsOf(run, Kind::gap)},
             {DiagnosticField::formatChanges, eventsOf(run, Kind::formatChange)},
             {DiagnosticField::writeFailures, eventsOf(run, Kind::writeFailure)},
             {DiagnosticField::stoppedEarly, eventsOf(run, Kind::stoppedEarly)},
             {DiagnosticField::missing, eventsOf(run, Kind::missing)},
             {DiagnosticField::streamError, DiagnosticValue::boolean(run.streamError.has_value())}});
    const CaptureReceipt receipt(run);
    log.log(DiagnosticCategory::capture, "receipt",
            {{DiagnosticField::status, DiagnosticValue::token(statusText(receipt.status))},
             {DiagnosticField::gaps, count(receipt.gaps.size())},
             {DiagnosticField::concerns, count(receipt.warnings.size())}});
}

}  // namespace nolt::CaptureDiagnostics
