/*
 * Turns a recorder capture, given as a folder or an archive, into a meeting in the library. run()
 * creates a Pass and runPass() leads it through reading, the check for a known capture, probing,
 * drafting, saving audio, carrying extras and inserting. Each step fills fields that later steps
 * read without checking, so the order is fixed. A step that returns an Outcome ends the import,
 * while nullopt lets it go on. Slow file work runs on the worker pool. Until the meeting is
 * inserted, its folder stays marked for removal, so a failed import leaves no half-made meeting.
 */
#include "app/recorder/CaptureImporter.h"
#include "core/text/OutsideText.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <system_error>
#include <variant>

#include "app/capture/AudioFingerprint.h"
#include "app/recorder/CapturePhotoImporter.h"
#include "core/async/Awaitables.h"
#include "core/capture/CaptureHealth.h"
#include "core/capture/CaptureRunSummaries.h"
#include "core/json/JSONDocument.h"
#include "core/model/ConsentRecord.h"
#include "core/model/MeetingCalendarLink.h"
#include "core/model/RecorderCalendarMatcher.h"
#include "core/text/Locales.h"
#include "handoff/CaptureBundle.h"
#include "handoff/CaptureMarker.h"
#include "handoff/LocalCaptureManifest.h"
#include "handoff/LocalHandoffError.h"
#include "handoff/RecordingNames.h"

namespace nolt {

namespace {

using Path = std::filesystem::path;
using Outcome = AudioImporter::Outcome;

// Frames asked for in one read, which bounds memory whatever the file's length: 16,384 floats of 4
// bytes are 64 KiB for each channel.
constexpr std::int64_t decodeFrames = 16'384;
// In seconds. A pause counts as reached when the estimated position is at most this far short of
// its start, since decoded lengths rarely meet the recorder's clock exactly.
constexpr double estimatedPauseSlack = 0.5;

// Negative when to lies before from. Callers that need a position on the timeline clamp it
// themselves, as saveSegment() does.
double secondsBetween(Timestamp from, Timestamp to) {
    return to.secondsSinceReferenceDate() - from.secondsSinceReferenceDate();
}

std::string segmentStageText(std::size_t number, std::size_t count) {
    return "Saving segment " + std::to_string(number) + " of " + std::to_string(count) + "…";
}

// Numbers count from 1 and are padded to four digits, so 7 gives recorder-0007.m4a and names sort
// in recording order up to 9999. A larger number simply takes more digits.
std::string recordingName(std::size_t number) {
    std::array<char, 32> name{};
    std::snprintf(name.data(), name.size(), "recorder-%04zu.m4a", number);
    return name.data();
}

// Points into the error that was passed, so it is valid only while that error lives; null when the
// error is of another kind.
const FileError* fileErrorOf(const HandoffError& error) { return std::get_if<FileError>(&error); }

// One text for several mismatches: a known capture id with other content, a segment whose hash
// differs from the manifest, and a segment missing from the manifest or the timings.
std::string conflictText() { return handoffMessage(LocalHandoffError::conflict); }

// The ledger's record of one capture import, under the capture id's upper-case text.
JSONValue captureImportRecord(const UUID& meetingID, const std::string& digest, Timestamp at, ImportLedger::Via via) {
    // ledgerMeeting() reads meetingID back by this exact key, so the two must change together. The
    // time is stored as a number of seconds since the reference date.
    return JSONValue(JSONValue::Object{{"meetingID", JSONValue(meetingID.text())},
                                       {"payloadSHA256", JSONValue(digest)},
                                       {"importedAt", JSONValue(at.secondsSinceReferenceDate())},
                                       {"via", JSONValue(ImportLedger::viaText(via))}});
}

// A missing entry, an entry that is not an object and a meetingID that is absent or not text all
// count as no record, so a damaged entry does not stop an import. An id found here does not prove
// that the meeting still exists; knownCapture() asks the store.
std::optional<UUID> ledgerMeeting(const ImportLedger& ledger, const UUID& captureID) {
    const auto found = ledger.captureImports.find(captureID.text());
    if (found == ledger.captureImports.end() || !found->second.object()) return std::nullopt;
    const JSONValue::Object& record = *found->second.object();
    const auto meeting = record.find("meetingID");
    if (meeting == record.end() || !meeting->second.string()) return std::nullopt;
    return UUID::parse(*meeting->second.string());
}

// A capture run's summary: its segments on the timeline with the recorder's pauses, in order.
CaptureRunSummary captureRun(const CaptureSidecar& sidecar, const std::vector<AudioArtifact>& audio,
                             std::vector<CaptureTimeline::Segment> timeline, Timestamp endedAt) {
    // Sorted in a copy, because the events below must be in time order while the sidecar stays as
    // it was read. The stable sort keeps pauses with the same start in their given order.
    std::vector<CaptureSidecar::Pause> pauses = sidecar.pauses;
    std::ranges::stable_sort(pauses, {},
                             [](const CaptureSidecar::Pause& pause) { return pause.from.secondsSinceReferenceDate(); });
    CaptureHealth health;
    health.startedAt = sidecar.startedAt;
    health.sessionID = sidecar.captureId.text();
    // Wall-clock length, pauses included: a capture from 10:00 to 10:30 with a five-minute pause
    // still counts 1,800 seconds.
    health.timeline.sessionSeconds = secondsBetween(sidecar.startedAt, endedAt);
    health.timeline.segments = std::move(timeline);
    for (const CaptureSidecar::Pause& pause : pauses) {
        const double from = secondsBetween(sidecar.startedAt, pause.from);
        const double to = secondsBetween(sidecar.startedAt, pause.to);
        // A pause becomes two events without length, not one span. A pause from 60 to 90 seconds
        // after the start gives paused at 60 and resumed at 90, each with equal start and end.
        health.timeline.events.push_back({.kind = CaptureTimeline::Event::Kind::paused,
                                          .source = std::nullopt,
                                          .startSeconds = from,
                                          .endSeconds = from,
                                          .count = std::nullopt,
                                          .detail = std::nullopt});
        health.timeline.events.push_back({.kind = CaptureTimeline::Event::Kind::resumed,
                                          .source = std::nullopt,
                                          .startSeconds = to,
                                          .endSeconds = to,
                                          .count = std::nullopt,
                                          .detail = std::nullopt});
    }
    return CaptureRunSummaries::summary(health, audio, endedAt);
}

// Where the capture came from, as the meeting keeps it.
RecorderCaptureOrigin captureOrigin(const CaptureSidecar& sidecar, const std::string& digest) {
    // Any device kind other than watch is recorded as iphone, so a new kind needs its own case
    // here. The device name comes from outside and is cleaned before the meeting keeps it.
    RecorderCaptureOrigin origin{
        .captureID = sidecar.captureId,
        .payloadSHA256 = digest,
        .deviceKind = sidecar.deviceKind == CaptureSidecar::DeviceKind::watch ? "watch" : "iphone",
        .deviceName = OutsideText::cleaned(sidecar.deviceName),
        .handoffPath = std::nullopt,
        .timingEstimated = std::nullopt};
    if (sidecar.handoff) {
        // Indexed by the numeric value of the handoff path, so the order must match the enum's,
        // and a new enum value needs an entry here or the index runs past the end.
        static constexpr std::array<std::string_view, 3> paths{"local", "airdrop", "icloud"};
        origin.handoffPath = std::string(paths[static_cast<std::size_t>(sidecar.handoff->path)]);
    }
    // With no timings at all the importer has to estimate them, so that counts as estimated too.
    // Otherwise a single segment marked as estimated is enough; a segment without the mark counts
    // as measured.
    const bool estimated =
        !sidecar.segmentTimings ||
        std::ranges::any_of(*sidecar.segmentTimings,
                            [](const CaptureSidecar::SegmentTiming& timing) { return timing.estimated == true; });
    // Set only when true. Exact timing is kept as an absent value, not as false.
    if (estimated) origin.timingEstimated = true;
    return origin;
}

}  // namespace

// One import's working state, filled step by step: where the archive is unpacked, what the
// bundle holds, the meeting being made and which meeting folder to remove when the import fails.
struct CaptureImporter::Pass {
    // Either a folder, which is read in place, or an archive, which is unpacked into temporary.
    Path url;
    ImportLedger::Via via = ImportLedger::Via::picker;
    // Used only at the end, where opensMeeting() derives from it whether the inserted meeting is
    // opened.
    ImportStart start = ImportStart::person;
    std::function<void(std::string)> progress;
    Path temporary;
    // Set just before the meeting folder is made and reset once the store has taken the meeting. A
    // value still present when the steps end means the folder must go.
    std::optional<Path> cleanup;

    // Empty until readBundle() succeeds. Later steps dereference bundle, manifest and sidecar
    // without a check, so none of them may run earlier.
    std::optional<CaptureBundle> bundle;
    std::optional<LocalCaptureManifest> manifest;
    std::optional<CaptureSidecar> sidecar;
    std::string digest;
    Path ledgerURL;
    ImportLedger ledger;
    // The segments that decode, with what their probe found.
    std::vector<std::pair<Path, ImportMediaInfo>> kept;
    // Matched to segments by file name, not by position.
    std::vector<CaptureSidecar::SegmentTiming> timings;
    Meeting meeting;
    Path meetingFolder;
    // Grows in step with meeting.audio: saveSegment() adds one entry to each for every segment it
    // saves.
    std::vector<CaptureTimeline::Segment> timeline;
};

CaptureImporter::CaptureImporter(Services services) : services_(std::move(services)) {
    // Captures the file system itself, not the importer. A failed query gives nullopt, meaning
    // unknown, which callers must not take for a full disk.
    freeBytes = [files = &services_.files](const Path& path) -> std::optional<std::int64_t> {
        std::expected<std::uint64_t, FileError> space = files->availableSpace(path);
        if (!space) return std::nullopt;
        return static_cast<std::int64_t>(*space);
    };
    // Captures this, so the importer must stay at its address and outlive any export that is
    // running.
    exportAudio = [this](Path from, Path to) {
        return ImportProbe::exportAudio(std::move(from), std::move(to), services_.files, services_.audio,
                                        services_.workers);
    };
}

// The number counts from 1, so callers holding an index pass index + 1.
std::string CaptureImporter::unreadableSegmentText(std::size_t number) {
    return "Segment " + std::to_string(number) +
           " of this recording is unreadable. The recording is still on your phone.";
}

// Takes the first title present: the recording's own, the calendar entry's stored with the
// capture, then a default made from device, start, time zone and locale. draftMeeting() may later
// replace the last two with a matched event's title.
std::string CaptureImporter::initialTitle(const CaptureSidecar& sidecar, std::string_view locale) {
    // Presence decides, not content: an empty recordingTitle still wins over the calendar's title.
    if (sidecar.recordingTitle) return OutsideText::cleaned(*sidecar.recordingTitle);
    if (sidecar.calendar) return OutsideText::cleaned(sidecar.calendar->title);
    const std::string chosen = locale.empty() ? Locales::forDates() : std::string(locale);
    return RecordingNames::defaultTitle(sidecar.deviceKind, sidecar.startedAt, sidecar.timezone, chosen);
}

// Decodes the whole file and counts frames instead of relying on the length the file states:
// 480,000 frames at 48,000 Hz are 10 seconds. A file that cannot be opened or read gives an error,
// and one without a usable format gives 0. probeSegments() refuses both.
Task<std::expected<double, std::string>> CaptureImporter::decodedSeconds(Path file, AudioFileOpener& audio,
                                                                         ThreadPool& pool) {
    // Runs on a pool thread, where the reader is also created and destroyed. The path is moved in,
    // but the opener is only referenced and must outlive the task.
    auto decode = [file = std::move(file), &audio]() -> std::expected<double, std::string> {
        std::expected<std::unique_ptr<AudioFileReader>, AudioFileError> opened = audio.open(file);
        if (!opened) return std::unexpected(opened.error().message());
        AudioFileReader& reader = **opened;
        const double rate = reader.sampleRate();
        const int channels = reader.channelCount();
        // Written as a negated comparison so that a NaN rate is caught along with zero and
        // negative ones, before the division below.
        if (!(rate > 0) || channels < 1) return 0.0;
        std::vector<std::vector<float>> planes(static_cast<std::size_t>(channels),
                                               std::vector<float>(static_cast<std::size_t>(decodeFrames)));
        // These point into the planes' buffers, so the planes must not be resized while reading.
        // Each read overwrites the last one, since only the frame count matters.
        std::vector<float*> pointers;
        for (std::vector<float>& plane : planes) pointers.push_back(plane.data());
        std::int64_t total = 0;
        // A length of 0 or less is treated as unknown, and then the read that brings no frames
        // ends the loop. That same break stops a file that holds fewer frames than its length
        // says.
        while (reader.length() <= 0 || reader.framePosition() < reader.length()) {
            std::expected<std::int64_t, AudioFileError> read = reader.read(pointers, decodeFrames);
            if (!read) return std::unexpected(read.error().message());
            if (*read <= 0) break;
            total += *read;
        }
        return static_cast<double>(total) / rate;
    };
    co_return co_await runOn(pool, std::move(decode));
}

// Lays the files end to end from the capture's start and jumps over each pause on reaching it.
// With files of 60 and 30 seconds and a pause from 60 to 90, the first starts at 0 and the second
// at 90. A first file of 59.7 seconds still reaches the pause, as 59.7 is at least 59.5; one of 59
// seconds does not, and the second file would start at 59.
std::vector<CaptureSidecar::SegmentTiming> CaptureImporter::estimatedTimings(
    const CaptureSidecar& sidecar, const std::vector<std::pair<Path, ImportMediaInfo>>& files) {
    std::vector<CaptureSidecar::Pause> pending = sidecar.pauses;
    std::ranges::stable_sort(pending, {},
                             [](const CaptureSidecar::Pause& pause) { return pause.from.secondsSinceReferenceDate(); });
    double cursor = sidecar.startedAt.secondsSinceReferenceDate();
    std::size_t next = 0;
    std::vector<CaptureSidecar::SegmentTiming> timings;
    for (const auto& [file, info] : files) {
        // Each pause is used once, and the loop passes several in a row when they follow without
        // audio between them.
        while (next < pending.size() &&
               cursor >= pending[next].from.secondsSinceReferenceDate() - estimatedPauseSlack) {
            // The maximum keeps the position from moving back when a pause ends before the point
            // already reached, as with overlapping pauses.
            cursor = std::max(cursor, pending[next].to.secondsSinceReferenceDate());
            ++next;
        }
        // An unknown duration counts as 0, so the next segment starts at the same moment unless a
        // pause lies there.
        const double duration = info.durationSeconds.value_or(0);
        timings.push_back({.name = file.filename().string(),
                           .startedAt = Timestamp(cursor),
                           .durationSeconds = duration,
                           .estimated = true});
        cursor += duration;
    }
    return timings;
}

// The error's own fields go in first and the import's kind and reason are set after them. The
// error is optional because segmentFailure() can conclude that the disk is full from free space
// alone.
void CaptureImporter::logStorageFailure(ImportStorageFailure failure, const std::optional<FileError>& error) {
    DiagnosticFields fields;
    if (error) fields.merge(DiagnosticLog::errorFields(std::error_code(error->errorNumber, std::generic_category())));
    fields.set(DiagnosticField::kind, DiagnosticValue::token("import"));
    fields.set(DiagnosticField::reason, failure == ImportStorageFailure::diskFull
                                            ? DiagnosticValue::token("diskFull")
                                            : DiagnosticValue::token("noPermission"));
    // Measured at the store's root. When unknown, the field is left out of save.failed, while
    // disk.low writes -1 in its place.
    const std::optional<std::int64_t> free = freeBytes(services_.store.root());
    if (free) fields.set(DiagnosticField::freeBytes, DiagnosticValue::integer(*free));
    services_.log.log(DiagnosticCategory::storage, "save.failed", DiagnosticLevel::error, fields);
    if (failure == ImportStorageFailure::diskFull) {
        services_.log.log(DiagnosticCategory::storage, "disk.low", DiagnosticLevel::warning,
                          {{DiagnosticField::freeBytes, DiagnosticValue::integer(free.value_or(-1))}});
    }
}

// Only errors classed as storage failures are logged and given the shared message. Others keep
// their own text and leave no log entry here.
std::string CaptureImporter::failureText(const FileError& error) {
    if (std::optional<ImportStorageFailure> storage = ImportStorageFailures::classify(error)) {
        logStorageFailure(*storage, error);
        return std::string(ImportStorageFailures::message(*storage));
    }
    return error.message();
}

// Looks for the likeliest cause in order: a storage error that can be classified, then too little
// free space, and only then the segment itself. Without the middle step, a conversion that failed
// on a full disk without a file error would be blamed on the recording.
std::string CaptureImporter::segmentFailure(const std::optional<FileError>& storage, const Path& segment,
                                            const Path& folder, std::size_t number) {
    if (storage) {
        if (std::optional<ImportStorageFailure> failure = ImportStorageFailures::classify(*storage)) {
            logStorageFailure(*failure, storage);
            return std::string(ImportStorageFailures::message(*failure));
        }
    }
    // Stays 0 when the status cannot be read, which leaves conversionReserve as the only space
    // required.
    std::int64_t size = 0;
    if (std::expected<FileStatus, FileError> status = services_.files.status(segment)) {
        size = static_cast<std::int64_t>(status->size);
    }
    const std::optional<std::int64_t> free = freeBytes(folder);
    // A 100 MB segment needs 200 MB plus conversionReserve free; with less, the failure is put
    // down to the disk. Unknown free space does not count as too little.
    if (free && *free < 2 * size + conversionReserve) {
        logStorageFailure(ImportStorageFailure::diskFull, std::nullopt);
        return std::string(ImportStorageFailures::message(ImportStorageFailure::diskFull));
    }
    return unreadableSegmentText(number);
}

// The Pass lives in this coroutine's frame, so the references the steps hold stay valid across
// their awaits. Clean-up stands here, after runPass(), so that each of its many returns goes
// through it.
Task<AudioImporter::Outcome> CaptureImporter::run(Path url, ImportLedger::Via via, ImportStart start,
                                                  std::function<void(std::string)> progress) {
    // The random id keeps two imports from unpacking into the same folder. The path is only chosen
    // here; a capture given as a folder does not use it.
    Pass pass{.url = std::move(url),
              .via = via,
              .start = start,
              .progress = std::move(progress),
              .temporary = std::filesystem::temp_directory_path() / ("nolt-capture-import-" + UUID::random().text()),
              .cleanup = std::nullopt};
    Outcome outcome = co_await runPass(pass);
    // Both removals ignore their results, so a failed clean-up, or a temporary folder that was not
    // made, does not change the outcome already reached.
    if (pass.cleanup) (void)services_.files.removeTree(*pass.cleanup);
    (void)services_.files.removeTree(pass.temporary);
    co_return outcome;
}

// File errors go through failureText(), so that a full disk or missing permission is logged and
// gets the shared message. Other errors have their own text.
AudioImporter::Outcome CaptureImporter::handoffFailed(const HandoffError& error) {
    if (const FileError* file = fileErrorOf(error)) return Outcome::failed(failureText(*file));
    return Outcome::failed(handoffMessage(error));
}

// Asks libraryBusy() again after the long steps, because other work can start while this coroutine
// waits. saveSegments() does the same before each segment.
Task<AudioImporter::Outcome> CaptureImporter::runPass(Pass& pass) {
    const Outcome busy = Outcome::failed(std::string(libraryBusyText));
    if (libraryBusy()) co_return busy;
    pass.progress(std::string(checkingText));

    std::optional<Outcome> stopped = co_await readBundle(pass);
    if (stopped) co_return std::move(*stopped);
    // Stands before probing, so a capture already in the library is answered without decoding its
    // audio.
    if (std::optional<Outcome> known = knownCapture(pass)) co_return std::move(*known);
    stopped = co_await probeSegments(pass);
    if (stopped) co_return std::move(*stopped);
    if (libraryBusy()) co_return busy;

    co_await draftMeeting(pass);
    stopped = co_await saveSegments(pass);
    if (stopped) co_return std::move(*stopped);
    stopped = co_await carryExtras(pass);
    if (stopped) co_return std::move(*stopped);
    // Needs all segments in meeting.audio and pass.timeline, and the end time that draftMeeting()
    // set, so it cannot move further up.
    pass.meeting.captureRuns = {captureRun(*pass.sidecar, pass.meeting.audio, pass.timeline, *pass.meeting.endedAt)};

    if (libraryBusy()) co_return busy;
    pass.progress(std::string(finishingText));
    co_return co_await insertMeeting(pass);
}

// Fills bundle, manifest, sidecar, digest and ledger, or returns the failure. The archive, the
// manifest and the ledger are read on the pool, while the sidecar is decoded here.
Task<std::optional<AudioImporter::Outcome>> CaptureImporter::readBundle(Pass& pass) {
    FileSystem& files = services_.files;
    std::expected<FileStatus, FileError> status = files.status(pass.url);
    // Anything that is not known to be a folder goes to unzip(), even a path whose status failed,
    // so the unpacking reports the error.
    if (status && status->type == FileType::directory) {
        pass.bundle.emplace(pass.url, files);
    } else {
        auto unpack = [archive = pass.url, into = pass.temporary, &files] {
            return CaptureBundle::unzip(archive, into, files);
        };
        std::expected<CaptureBundle, HandoffError> unpacked = co_await runOn(services_.workers, std::move(unpack));
        if (!unpacked) co_return handoffFailed(unpacked.error());
        pass.bundle.emplace(std::move(*unpacked));
    }

    auto describe = [captured = *pass.bundle] { return LocalCaptureManifest::make(captured); };
    std::expected<LocalCaptureManifest, HandoffError> manifest = co_await runOn(services_.workers, std::move(describe));
    if (!manifest) co_return handoffFailed(manifest.error());
    std::expected<CaptureSidecar, CaptureSidecarError> decoded = CaptureSidecar::decode(manifest->sidecar);
    if (!decoded) co_return Outcome::failed(decoded.error().message());
    std::expected<std::string, HandoffError> digest = manifest->contentDigest();
    if (!digest) co_return handoffFailed(digest.error());
    // The sidecar and the digest are both taken from the local manifest, so it may be moved into
    // the pass only now that they exist.
    pass.manifest = std::move(*manifest);
    pass.sidecar = std::move(*decoded);
    pass.digest = std::move(*digest);

    pass.ledgerURL = services_.store.root() / "local" / "import-ledger.json";
    auto readLedger = [ledgerURL = pass.ledgerURL, &files] { return ImportLedger::load(ledgerURL, files); };
    // load() returns a ledger and not an expected value, so there is no failure to handle here.
    pass.ledger = co_await runOn(services_.workers, std::move(readLedger));
    co_return std::nullopt;
}

// Returns nullopt for a new capture. The pointer it works with leads into the store's own list and
// is not kept, which matters because that list can change at the next await.
std::optional<AudioImporter::Outcome> CaptureImporter::knownCapture(const Pass& pass) const {
    // A capture the library holds: the same content is a duplicate, anything else under its id
    // is another version that must not be merged or hidden.
    const UUID& captureID = pass.sidecar->captureId;
    const Meeting* existing = nullptr;
    for (const Meeting& meeting : services_.store.meetings().get()) {
        if (meeting.recorderCapture && meeting.recorderCapture->captureID == captureID) {
            existing = &meeting;
            break;
        }
    }
    // The ledger is asked only when no meeting carries the capture id. If the store has no meeting
    // for the recorded id, existing stays null and the capture can be imported again.
    if (!existing) {
        if (std::optional<UUID> recorded = ledgerMeeting(pass.ledger, captureID))
            existing = services_.store.meeting(*recorded);
    }
    if (!existing) return std::nullopt;
    if (existing->recorderCapture && existing->recorderCapture->payloadSHA256 == pass.digest) {
        return Outcome::duplicate(existing->id);
    }
    return Outcome::failed(conflictText());
}

// Checks every segment before anything is written to the library. One bad segment fails the whole
// capture, so no meeting is made with a gap in it. The order of segmentURLs() fixes the numbering
// used from here on.
Task<std::optional<AudioImporter::Outcome>> CaptureImporter::probeSegments(Pass& pass) {
    std::expected<std::vector<Path>, HandoffError> segmentFiles = pass.bundle->segmentURLs();
    if (!segmentFiles) co_return handoffFailed(segmentFiles.error());
    for (std::size_t index = 0; index < segmentFiles->size(); ++index) {
        const Path& segment = (*segmentFiles)[index];
        std::expected<ImportMediaInfo, ImportError> info = co_await ImportProbe::inspect(segment, services_.workers);
        if (!info) co_return Outcome::failed(unreadableSegmentText(index + 1));
        std::expected<double, std::string> seconds =
            co_await decodedSeconds(segment, services_.audio, services_.workers);
        // The negated comparison refuses zero and NaN alike. The decoded length serves only as
        // this check; what is kept for later is the probe's information.
        if (!seconds || !(*seconds > 0)) co_return Outcome::failed(unreadableSegmentText(index + 1));
        pass.kept.emplace_back(segment, std::move(*info));
    }
    co_return std::nullopt;
}

// Fills the meeting in memory only; nothing is written yet. Its id, which names the folder in
// saveSegments(), comes from the Meeting constructed here.
Task<void> CaptureImporter::draftMeeting(Pass& pass) {
    const CaptureSidecar& sidecar = *pass.sidecar;
    // The recorder's own timings are taken as they are when present, even if some are marked as
    // estimated. Only a capture without the list gets computed ones.
    pass.timings = sidecar.segmentTimings ? *sidecar.segmentTimings : estimatedTimings(sidecar, pass.kept);
    double probedTotal = 0;
    for (const auto& pair : pass.kept) probedTotal += pair.second.durationSeconds.value_or(0);
    // A capture without an end time ends where its audio does.
    const Timestamp endedAt =
        sidecar.endedAt.value_or(Timestamp(sidecar.startedAt.secondsSinceReferenceDate() + probedTotal));

    Meeting& meeting = pass.meeting;
    meeting = Meeting(sidecar.startedAt);
    meeting.title = initialTitle(sidecar, services_.locale);
    meeting.captureMode = MeetingCaptureMode::otherDevice;
    meeting.startedAt = sidecar.startedAt;
    meeting.endedAt = endedAt;
    meeting.state = Meeting::State::ready;
    meeting.recorderCapture = captureOrigin(sidecar, pass.digest);

    // 86,400 seconds are 24 hours: for a capture begun on Tuesday at 10:00, the query starts on
    // Monday at 10:00. Choosing among the events returned is left to the matcher.
    const Timestamp windowStart(sidecar.startedAt.secondsSinceReferenceDate() - 86'400);
    // Guards against an end time before the start, which would otherwise pull the window's end
    // back. Only the calendar query uses this value; the meeting keeps endedAt as given.
    const Timestamp windowEnd = std::max(sidecar.startedAt, endedAt, [](Timestamp a, Timestamp b) {
        return a.secondsSinceReferenceDate() < b.secondsSinceReferenceDate();
    });
    const std::vector<CalendarEvent> events = co_await calendar->eventsCovering(windowStart, windowEnd);
    const std::optional<std::string> uid =
        sidecar.calendar ? std::optional<std::string>(sidecar.calendar->icalUID) : std::nullopt;
    if (std::optional<CalendarEvent> event = RecorderCalendarMatcher::match(uid, sidecar.startedAt, endedAt, events)) {
        MeetingCalendarLink::apply(*event, meeting, services_.clock.now());
        // A title given to the recording outranks the matched event's. Without one, the event's
        // title replaces even the calendar title stored with the capture.
        if (!sidecar.recordingTitle) meeting.title = event->meetingTitle();
    }
}

Task<std::optional<AudioImporter::Outcome>> CaptureImporter::saveSegments(Pass& pass) {
    FileSystem& files = services_.files;
    pass.meetingFolder = services_.store.repository().directory(pass.meeting.id);
    // Set before the folder is made, so that one left behind by a failed creation is removed too.
    pass.cleanup = pass.meetingFolder;
    // Every durable step waits for the disk (a flush can take a second on a busy one): on the
    // pool, so the window never waits with it.
    auto makeFolder = [folder = pass.meetingFolder, &files] { return files.createFolderDurably(folder); };
    std::expected<void, FileError> made = co_await runOn(services_.workers, std::move(makeFolder));
    if (!made) co_return Outcome::failed(failureText(made.error()));

    for (std::size_t index = 0; index < pass.kept.size(); ++index) {
        // Stopping here leaves earlier segments in the folder; run() removes them along with it.
        if (libraryBusy()) co_return Outcome::failed(std::string(libraryBusyText));
        pass.progress(segmentStageText(index + 1, pass.kept.size()));
        std::optional<Outcome> stopped = co_await saveSegment(pass, index);
        if (stopped) co_return std::move(*stopped);
    }
    co_return std::nullopt;
}

// Hashes the source, converts it to a hidden partial file, hashes the source again, probes the
// result, renames it and only then records it. The meeting and the timeline are changed last, so a
// failure on the way adds nothing to either.
Task<std::optional<AudioImporter::Outcome>> CaptureImporter::saveSegment(Pass& pass, std::size_t index) {
    FileSystem& files = services_.files;
    const CaptureSidecar& sidecar = *pass.sidecar;
    const std::size_t number = index + 1;
    const Path& segment = pass.kept[index].first;
    const Path& meetingFolder = pass.meetingFolder;
    const std::string name = recordingName(number);
    const Path finalURL = meetingFolder / name;
    // Segment 1 is first written as .recorder-0001.m4a.partial in the same folder, so the later
    // rename stays within one folder and the final name does not appear on an unfinished file.
    const Path partialURL = meetingFolder / ("." + name + ".partial");
    const std::string segmentName = segment.filename().string();
    // Segments are matched to the manifest by bare file name. One the manifest does not list has
    // no hash to compare with and is refused.
    const auto entry = std::ranges::find(pass.manifest->segments, segmentName, &WatchTransferFile::name);
    if (entry == pass.manifest->segments.end()) co_return Outcome::failed(conflictText());

    // The segment must be the one the manifest names both before and after its conversion.
    auto hashSegment = [segment, &files] { return AudioFingerprint::content(segment, files); };
    // Passed as a copy, because the same callable runs again after the conversion.
    std::expected<AudioFingerprint, FileError> before = co_await runOn(services_.workers, hashSegment);
    if (!before) co_return Outcome::failed(failureText(before.error()));
    if (before->sha256 != entry->sha256) co_return Outcome::failed(conflictText());

    std::expected<void, ImportProbe::ExportFailure> converted = co_await exportAudio(segment, partialURL);
    if (!converted) {
        const FileError* storage = std::get_if<FileError>(&converted.error());
        // Only a file error is handed on. For other export failures segmentFailure() gets nullopt
        // and turns to the free space.
        co_return Outcome::failed(segmentFailure(storage ? std::optional<FileError>(*storage) : std::nullopt, segment,
                                                 meetingFolder, number));
    }
    std::expected<AudioFingerprint, FileError> after = co_await runOn(services_.workers, hashSegment);
    if (!after) co_return Outcome::failed(failureText(after.error()));
    if (after->sha256 != entry->sha256) co_return Outcome::failed(conflictText());

    // The partial file is probed before it is renamed, so a conversion that reported success but
    // gave no playable length is not published.
    std::expected<ImportMediaInfo, ImportError> written = co_await ImportProbe::inspect(partialURL, services_.workers);
    if (!written || !written->durationSeconds || !(*written->durationSeconds > 0)) {
        co_return Outcome::failed(segmentFailure(std::nullopt, segment, meetingFolder, number));
    }
    auto publish = [partialURL, finalURL, meetingFolder, &files]() -> std::expected<void, FileError> {
        // Fails if the final name is already taken instead of overwriting it. The folder sync that
        // follows makes the rename durable; its result is ignored because the file is already in
        // place.
        std::expected<void, FileError> moved = files.renameNoReplace(partialURL, finalURL);
        if (moved) (void)files.syncFolder(meetingFolder);
        return moved;
    };
    std::expected<void, FileError> moved = co_await runOn(services_.workers, std::move(publish));
    if (!moved) co_return Outcome::failed(failureText(moved.error()));

    const auto timing = std::ranges::find(pass.timings, segmentName, &CaptureSidecar::SegmentTiming::name);
    if (timing == pass.timings.end()) co_return Outcome::failed(conflictText());
    // Taken from the converted file, not the source, so the artifact's hash and size describe what
    // the meeting folder holds. They are not expected to match the manifest's.
    std::expected<AudioFingerprint, FileError> fingerprint =
        co_await AudioFingerprint::compute(finalURL, files, services_.audio, services_.workers);
    if (!fingerprint) co_return Outcome::failed(failureText(fingerprint.error()));
    // The fallback was checked above to be present and greater than 0.
    const double probed = fingerprint->durationSeconds.value_or(*written->durationSeconds);

    AudioArtifact artifact;
    artifact.source = AudioArtifact::Source::microphone;
    artifact.relativePath = name;
    // Counts from 0 while file names count from 1: recorder-0001.m4a is segment 0.
    artifact.segment = static_cast<std::int64_t>(index);
    artifact.recordedAt = timing->startedAt;
    artifact.sha256 = fingerprint->sha256;
    artifact.byteCount = fingerprint->byteCount;
    artifact.durationSeconds = fingerprint->durationSeconds;
    artifact.label = sidecar.deviceName;
    pass.meeting.audio.push_back(std::move(artifact));

    // The start is clamped to 0 for a segment stamped before the capture began. The received
    // length is the shorter of the recorder's figure and the file's: 60 seconds reported and 59.8
    // in the file give 59.8, so a segment starting at 90 ends at 149.8. savedSeconds keeps the
    // file's length even when it is the longer one.
    CaptureTimeline::Segment piece{.source = AudioArtifact::Source::microphone,
                                   .index = static_cast<std::int64_t>(index),
                                   .relativePath = name,
                                   .startSeconds = std::max(0.0, secondsBetween(sidecar.startedAt, timing->startedAt)),
                                   .endSeconds = 0,
                                   .receivedSeconds = std::min(timing->durationSeconds, probed),
                                   .sampleRate = sidecar.audio.sampleRate,
                                   .saved = true,
                                   .savedSeconds = probed};
    piece.endSeconds = piece.startSeconds + piece.receivedSeconds;
    pass.timeline.push_back(std::move(piece));
    co_return std::nullopt;
}

// Runs after saveSegments() because copying photos needs the finished timeline and audio list.
// Photos, consent and markers may each be absent, but one that is present and cannot be read fails
// the import instead of being dropped.
Task<std::optional<AudioImporter::Outcome>> CaptureImporter::carryExtras(Pass& pass) {
    const CaptureSidecar& sidecar = *pass.sidecar;
    Meeting& meeting = pass.meeting;
    if (sidecar.photos && !sidecar.photos->empty()) {
        pass.progress("Saving " + std::to_string(sidecar.photos->size()) + " photos…");
        // Takes copies of the photos, bundle, timeline and audio, so the pool thread does not read
        // the pass. The photo check and the clock are passed as pointers to services that must
        // outlive the task.
        auto copyPhotos = [photos = *sidecar.photos, captured = *pass.bundle, folder = pass.meetingFolder,
                           timeline = pass.timeline, audio = meeting.audio, check = &services_.photos,
                           clock = &services_.clock] {
            return CapturePhotoImporter::copy(photos, captured, folder, timeline, audio, *check, *clock);
        };
        std::expected<std::vector<MeetingAttachment>, HandoffError> attachments =
            co_await runOn(services_.workers, std::move(copyPhotos));
        if (!attachments) co_return handoffFailed(attachments.error());
        meeting.attachments = std::move(*attachments);
    }

    if (pass.manifest->consent) {
        std::expected<JSONDocument, JSONError> document = JSONDocument::parse(*pass.manifest->consent);
        if (!document) co_return Outcome::failed(document.error().message());
        std::expected<ConsentRecord, JSONError> consent = ConsentRecord::fromJSON(document->root());
        if (!consent) co_return Outcome::failed(consent.error().message());
        meeting.consent = std::move(*consent);
    }

    if (!pass.manifest->markers.empty()) {
        std::expected<std::vector<CaptureMarker>, JSONError> markers = CaptureMarker::decode(pass.manifest->markers);
        if (!markers) co_return Outcome::failed(markers.error().message());
        for (const CaptureMarker& marker : *markers) {
            MomentMarker moment;
            // marker.at counts seconds from the capture's start and is kept both ways: 75 in a
            // capture begun at 10:00:00 gives a creation time of 10:01:15 and a meeting position
            // of 75.
            moment.createdAt = Timestamp(sidecar.startedAt.secondsSinceReferenceDate() + marker.at);
            moment.meetingSeconds = marker.at;
            moment.source = AudioArtifact::Source::microphone;
            moment.label = marker.label;
            meeting.momentMarkers.push_back(std::move(moment));
        }
    }
    co_return std::nullopt;
}

// The point of no return: before the insertion a failure discards everything, and after it the
// import counts as done whatever happens to the ledger.
Task<AudioImporter::Outcome> CaptureImporter::insertMeeting(Pass& pass) {
    // Copied out first, because the meeting is moved into the store on the next step while the
    // ledger and the outcome still need its id.
    const UUID meetingID = pass.meeting.id;
    std::expected<void, StorageError> inserted =
        services_.store.insertImported(std::move(pass.meeting), opensMeeting(pass.start));
    if (!inserted) {
        if (inserted.error().fileError) co_return Outcome::failed(failureText(*inserted.error().fileError));
        co_return Outcome::failed(inserted.error().message());
    }
    // Must follow the insertion at once. Were it still set, run() would delete the folder of a
    // meeting the library now holds.
    pass.cleanup.reset();
    // Uses the same key text that ledgerMeeting() looks up. An older record under this capture id
    // is replaced.
    pass.ledger.captureImports[pass.sidecar->captureId.text()] =
        captureImportRecord(meetingID, pass.digest, services_.clock.now(), pass.via);
    auto saveLedger = [saved = std::move(pass.ledger), ledgerURL = pass.ledgerURL, files = &services_.files] {
        return saved.save(ledgerURL, *files);
    };
    // The meeting is in: a ledger that could not be saved only lets the same capture be
    // recognised by its meeting instead.
    std::expected<void, FileError> ledgerSaved = co_await runOn(services_.workers, std::move(saveLedger));
    (void)ledgerSaved;
    co_return Outcome::imported(meetingID);
}

}  // namespace nolt
