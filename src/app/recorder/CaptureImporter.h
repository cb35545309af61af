// Turns one recorder capture bundle (a "<UUID>.noltcapture" folder, or a ZIP archive of one)
// into one meeting of the library, exactly once. It checks the bundle through its delivery
// manifest, recognises a capture the library already holds by its content digest (the same
// capture again is a duplicate; another version under the same id is refused), converts every
// AAC segment into "recorder-0001.m4a"… in a new meeting folder while checking each segment's
// SHA-256 before and after, rebuilds the run's timeline from the segment timings and pauses,
// carries the markers, consent record and photos over, takes the calendar event the recording
// belongs to (its title wins unless the recorder gave one), inserts the meeting and records
// the import in the ledger. Every result, failures included, is an Outcome; a failed import
// leaves no meeting folder, no unpacked copy and no ledger entry behind.
//
// Threads: run() on the main loop between its waits (the store, the ledger and the meeting are
// touched only there); unpacking, the manifest, hashing, decoding, conversion, the photos and
// every read or durable write of the library's files (the ledger, the meeting folder, each
// recording's rename and folder flush) run on the worker pool. Imports are not run two at once
// (the import center runs one job at a time). The services must outlive the importer and its
// tasks.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/audioimport/AudioImporter.h"
#include "app/audioimport/ImportLedger.h"
#include "app/audioimport/ImportStart.h"
#include "app/base/Link.h"
#include "app/recorder/CaptureCalendar.h"
#include "app/store/MeetingStore.h"
#include "core/async/Task.h"
#include "core/async/ThreadPool.h"
#include "core/base/Clock.h"
#include "core/calendar/CalendarEvent.h"
#include "core/capture/AudioFileOpener.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/files/FileError.h"
#include "core/files/FileSystem.h"
#include "handoff/CaptureSidecar.h"
#include "handoff/HandoffError.h"
#include "platform/photos/PhotoCheck.h"
#include "segments/ImportMediaInfo.h"
#include "segments/ImportProbe.h"
#include "segments/ImportStorageFailure.h"

namespace nolt {

class CaptureImporter {
public:
    using Path = std::filesystem::path;
    // Bytes free for the volume holding the path; none when that cannot be read.
    using FreeBytes = std::function<std::optional<std::int64_t>(const Path&)>;
    using ExportAudio = std::function<Task<std::expected<void, ImportProbe::ExportFailure>>(Path from, Path to)>;

    struct Services {
        MeetingStore& store;
        FileSystem& files;
        AudioFileOpener& audio;
        ThreadPool& workers;
        DiagnosticLog& log;
        const PhotoCheck& photos;
        const Clock& clock;
        // The locale of the device's default title; the person's when empty.
        std::string locale;
    };

    static constexpr std::string_view libraryBusyText =
        "Wait for the library backup or restore to finish, then import this recording again.";
    static constexpr std::string_view checkingText = "Checking recorder capture…";
    static constexpr std::string_view finishingText = "Finishing…";
    // Below twice a segment's size plus this many bytes free, a failed conversion is a full disk.
    static constexpr std::int64_t conversionReserve = 1'000'000;

    explicit CaptureImporter(Services services);

    // The calendar the capture is matched against; no events until the app's services set it.
    Link<CaptureCalendar> calendar{CaptureCalendar::none()};
    // Replaceable by the creator: the free-space query (default: the file system's) and the
    // conversion (default: ImportProbe's M4A export).
    FreeBytes freeBytes;
    ExportAudio exportAudio;

    // Imports the bundle at `url`, opening its meeting when `start` says so; `progress` gets each
    // stage's text on the main loop.
    Task<AudioImporter::Outcome> run(Path url, ImportLedger::Via via, ImportStart start,
                                     std::function<void(std::string)> progress);

    // "Segment 3 of this recording is unreadable. The recording is still on your phone."
    static std::string unreadableSegmentText(std::size_t number);
    // The seconds of audio that decode from `file`, read 16,384 frames at a time on `pool`.
    static Task<std::expected<double, std::string>> decodedSeconds(Path file, AudioFileOpener& audio, ThreadPool& pool);
    // Timings for a capture whose sidecar has none: each kept segment starts where the one
    // before ended, moved past a pause that begins at (or within 0.5 s after) that point;
    // all marked estimated.
    static std::vector<CaptureSidecar::SegmentTiming> estimatedTimings(
        const CaptureSidecar& sidecar, const std::vector<std::pair<Path, ImportMediaInfo>>& files);
    // The meeting's title before a calendar match: the recorder's own, else the stamped
    // event's, else the device's default in the capture's own time zone.
    static std::string initialTitle(const CaptureSidecar& sidecar, std::string_view locale);

private:
    struct Pass;

    // The import's steps in order; each step's outcome, when it has one, ends the import.
    Task<AudioImporter::Outcome> runPass(Pass& pass);
    // Unpacks the bundle, reads its manifest, sidecar and digest, and the import ledger.
    Task<std::optional<AudioImporter::Outcome>> readBundle(Pass& pass);
    // The library's own copy of this capture: a duplicate, or a conflicting version.
    std::optional<AudioImporter::Outcome> knownCapture(const Pass& pass) const;
    // Keeps every segment that probes and decodes; the first that does not fails the import.
    Task<std::optional<AudioImporter::Outcome>> probeSegments(Pass& pass);
    // The meeting before its recordings: title, times, origin and the calendar event it matches.
    Task<void> draftMeeting(Pass& pass);
    // Makes the meeting folder and converts each kept segment into it (saveSegment).
    Task<std::optional<AudioImporter::Outcome>> saveSegments(Pass& pass);
    Task<std::optional<AudioImporter::Outcome>> saveSegment(Pass& pass, std::size_t index);
    // The photos, consent record and markers the capture carries.
    Task<std::optional<AudioImporter::Outcome>> carryExtras(Pass& pass);
    // Inserts the meeting and records the import in the ledger.
    Task<AudioImporter::Outcome> insertMeeting(Pass& pass);
    // A handoff error's sentence, logging a storage failure.
    AudioImporter::Outcome handoffFailed(const HandoffError& error);
    // The segment failure rule: a storage error as itself, a full disk when the free space is
    // short of what the conversion needed, else the segment is unreadable.
    std::string segmentFailure(const std::optional<FileError>& storage, const Path& segment, const Path& folder,
                               std::size_t number);
    // The sentence for `error`, logging a storage failure.
    std::string failureText(const FileError& error);
    void logStorageFailure(ImportStorageFailure failure, const std::optional<FileError>& error);
    bool libraryBusy() const { return services_.store.libraryOperation().get().has_value(); }

    Services services_;
};

}  // namespace nolt
