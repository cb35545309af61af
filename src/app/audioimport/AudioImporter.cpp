/*
 * Runs an import as a chain of steps that share one Pass, which lives in perform's coroutine frame
 * and is handed by reference to each step. The checking step fills in hashes, metadata and probe
 * results, later steps add the folder, name, copies and markers, and the meeting is saved last.
 * The order matters: naming reads the checked tracks, copying reads the start date, and markers
 * read the finished artifacts by index. Blocking work goes to the worker pool in closures that own
 * their paths, while Pass, ledger and store are touched between the waits. Ledger entries are
 * added once the meeting step has succeeded.
 */
#include "app/audioimport/AudioImporter.h"

#include <algorithm>
#include <limits>

#include "app/audioimport/FileResourceValues.h"
#include "app/audioimport/ImportFileTypes.h"
#include "app/audioimport/ImportNaming.h"
#include "app/audioimport/TranscriptSidecar.h"
#include "app/capture/AudioFingerprint.h"
#include "core/async/Awaitables.h"
#include "core/text/CaseMapping.h"
#include "core/transcript/MeetingMoments.h"
#include "core/transcript/MeetingTranscription.h"
#include "core/transcript/WaveFileReader.h"
#include "segments/ImportProbe.h"

namespace nolt {

namespace {

using Path = std::filesystem::path;

std::string lowerExtension(const Path& path) {
    std::string extension = CaseMapping::lowercased(path.extension().string());
    // The extension arrives with its dot, so "Talk.WAV" becomes ".wav" and then "wav". A name
    // without an extension gives an empty string.
    if (!extension.empty()) extension.erase(0, 1);
    return extension;
}

// Size and content modification date; 0 and the distant past when they cannot be read.
std::pair<std::int64_t, Timestamp> sizeAndDate(const Path& path) {
    std::optional<FileResourceValues> values = FileResourceValues::read(path, SymbolicLinks::follow);
    // The pair stands in for a failed read, so callers need no error path here: hash still tries
    // the file and reports it, and nameMeeting discards the distant past as a date.
    if (!values) return {0, FileResourceValues::distantPast};
    return {values->size, values->modifiedAt};
}

// A byte-for-byte copy of `from` at the new name `to`, synced.
[[nodiscard]] std::expected<void, FileError> copyFile(const Path& from, const Path& to, FileSystem& files) {
    // The source is opened first, so an unreadable source ends the copy before any target exists.
    std::expected<std::unique_ptr<ReadableFile>, FileError> source = files.openForReading(from, SymbolicLinks::follow);
    if (!source) return std::unexpected(source.error());
    std::expected<std::unique_ptr<WritableFile>, FileError> target = files.createExclusive(to);
    if (!target) return std::unexpected(target.error());
    std::expected<std::uint64_t, FileError> copied =
        (*target)->copyFrom(**source, std::numeric_limits<std::uint64_t>::max());
    if (!copied) return std::unexpected(copied.error());
    // Syncing comes before the close and its error is returned, so a copy whose data could not be
    // flushed is not given its final name.
    if (std::expected<void, FileError> synced = (*target)->sync(); !synced) return synced;
    return (*target)->close();
}

}  // namespace

// One track of the plan after prepare has checked it. The hash, size and date describe the source
// file, not the copy; `wave` is set just for a "wav" file whose metadata could be read.
struct AudioImporter::Prepared {
    ImportTrack track;
    std::string sha256;
    std::int64_t size = 0;
    Timestamp modifiedAt;
    ImportMediaInfo info;
    std::optional<WaveMetadata> wave;
};

std::string AudioImporter::message(const Failure& failure) {
    return std::visit([](const auto& error) { return error.message(); }, failure);
}

// The ledger's path is fixed here from the store's root, so every load and save of this importer
// meets the same file.
AudioImporter::AudioImporter(Services services, TimeZone timeZone)
    : services_(services), timeZone_(std::move(timeZone)),
      ledgerURL_(services.store.root() / "local" / "import-ledger.json") {}

Task<std::expected<std::string, ImportError>> AudioImporter::hash(Path file, ImportLedger& ledger) {
    // Size and date are taken before the content is read. If the file changes during the read, the
    // remembered pair no longer matches it and the next call hashes it again.
    const std::pair<std::int64_t, Timestamp> values = sizeAndDate(file);
    if (std::optional<std::string> known = ledger.knownHash(file, values.first, values.second)) co_return *known;
    auto work = [file, files = &services_.files] { return AudioFingerprint::content(file, *files); };
    std::expected<AudioFingerprint, FileError> read = co_await runOn(services_.workers, std::move(work));
    if (!read) co_return std::unexpected(ImportError::unreadable(file.filename().string()));
    // Changes just the ledger in memory. The hash reaches the disk when the caller saves that
    // ledger.
    ledger.knownFiles[ImportLedger::knownFileKey(file)] = {values.first, values.second, read->sha256};
    co_return read->sha256;
}

std::optional<UUID> AudioImporter::meetingHolding(std::string_view sha256, const ImportLedger& ledger) const {
    const MeetingStore& store = services_.store;
    // The ledger comes first because it holds the hash of the source file. A converted track's
    // artifact carries the hash of the new m4a instead, so the scan below cannot find it by its
    // source. An entry whose meeting the store no longer holds is passed over, and the scan
    // decides.
    if (const auto entry = ledger.entries.find(sha256); entry != ledger.entries.end()) {
        if (store.meeting(entry->second.meetingID)) return entry->second.meetingID;
    }
    for (const Meeting& meeting : store.meetings().get()) {
        const bool holds = std::any_of(meeting.audio.begin(), meeting.audio.end(),
                                       [&](const AudioArtifact& artifact) { return artifact.sha256 == sha256; });
        if (holds) return meeting.id;
    }
    return std::nullopt;
}

std::optional<UUID> AudioImporter::existingMeeting(std::string_view sha256) const {
    // Loads the ledger on each call, so entries saved by imports that ended since the last call
    // count.
    return meetingHolding(sha256, ImportLedger::load(ledgerURL_, services_.files));
}

// Errors are ignored on purpose: `made` lists a partial name before its file exists and still
// lists it after the move, so some names are expected to be absent. In a folder that was there
// before, just the listed files go and the meeting's other recordings stay.
void AudioImporter::cleanUp(const std::vector<Path>& made, const Path& folder, bool folderExisted) {
    for (const Path& file : made) (void)services_.files.removeFile(file);
    if (!folderExisted) (void)services_.files.removeTree(folder);
}

std::optional<AudioImporter::Failure> AudioImporter::moveIn(const Path& partial, const Path& final,
                                                            const Path& folder) {
    // An existing file at the final name makes this fail instead of being replaced. A failed
    // folder sync afterwards does not fail the import, as the file already has its name.
    if (std::expected<void, FileError> moved = services_.files.renameNoReplace(partial, final); !moved) {
        return Failure(moved.error());
    }
    (void)services_.files.syncFolder(folder);
    return std::nullopt;
}

// One import's working state, filled step by step: what the plan's files are, the folder the
// recordings go into, the meeting's name and date, and what was made, for a failure to remove.
struct AudioImporter::Pass {
    ImportPlan plan;
    // Empty means a new meeting. The steps branch on it for the folder, the moment of the final
    // rename, the artifact's segment and date, and the way the meeting is saved.
    std::optional<UUID> attachTo;
    bool allowDuplicate = false;
    ImportLedger::Via via = ImportLedger::Via::picker;
    ImportStart start = ImportStart::person;
    std::function<void(Stage)> progress;

    // Loaded at the start, gathers the hashes read on the way, and is given its entries by record
    // at the end.
    ImportLedger ledger;
    // In the plan's order. `artifacts` gets one element for each of these in the same order, and
    // readProvided pairs the two by index.
    std::vector<Prepared> prepared;
    // Each companion file with its hash.
    std::vector<std::pair<RecorderCompanion, std::string>> companions;
    UUID meetingID;
    std::filesystem::path folder;
    // Whether the folder was there before makeFolder. When false, a cleanup removes the whole
    // folder and not just the files in `made`.
    bool folderExisted = false;
    std::string title;
    Timestamp startDate;
    // The files made so far, removed if the import fails.
    std::vector<Path> made;
    // The complete copies of recordings added to a meeting, by their hidden and final names.
    std::vector<std::pair<Path, Path>> staged;
    std::vector<AudioArtifact> artifacts;
    std::optional<std::pair<TranscriptionResult, TranscriptSidecar::Format>> transcript;
    std::vector<MomentMarker> markers;
};

Task<std::expected<AudioImporter::Outcome, AudioImporter::Failure>> AudioImporter::perform(
    ImportPlan plan, std::optional<UUID> attachTo, bool allowDuplicate, ImportLedger::Via via, ImportStart start,
    std::function<void(Stage)> progress) {
    using Result = std::expected<Outcome, Failure>;
    Pass pass{.plan = std::move(plan),
              .attachTo = attachTo,
              .allowDuplicate = allowDuplicate,
              .via = via,
              .start = start,
              .progress = std::move(progress)};
    pass.progress(Stage::checking);
    // Refused before any file is hashed, so a target that cannot take recordings costs no reading.
    if (std::optional<Failure> refused = refusedTarget(pass)) co_return std::unexpected(std::move(*refused));
    pass.ledger = ImportLedger::load(ledgerURL_, services_.files);

    // An empty result means go on. A value ends the import, and it may be a success: a duplicate
    // is an Outcome, not a Failure.
    std::optional<Result> ended = co_await prepare(pass);
    if (ended) co_return std::move(*ended);
    if (std::optional<Failure> failed = makeFolder(pass)) co_return std::unexpected(std::move(*failed));
    // Must come before copying, because each artifact of a new meeting takes its recorded date
    // from the start date set here.
    nameMeeting(pass);
    std::optional<Failure> failed = co_await copyRecordings(pass);
    // No cleanup here, since copyRecordings has already done it. Failures of the meeting step are
    // cleaned up below.
    if (failed) co_return std::unexpected(std::move(*failed));

    pass.progress(Stage::finishing);
    co_await readProvided(pass);
    failed = pass.attachTo ? addToMeeting(pass) : insertMeeting(pass);
    if (failed) {
        cleanUp(pass.made, pass.folder, pass.folderExisted);
        co_return std::unexpected(std::move(*failed));
    }
    // Comes after the meeting step, so a failed import leaves no entry that would make its files
    // look imported.
    record(pass);
    co_return Result(Outcome::imported(pass.meetingID));
}

std::optional<AudioImporter::Failure> AudioImporter::refusedTarget(const Pass& pass) const {
    if (!pass.attachTo) return std::nullopt;
    // The pointer is used at once and not kept: the meeting can change or go during the later
    // waits, so addToMeeting looks it up again.
    const Meeting* target = services_.store.meeting(*pass.attachTo);
    if (!target) return Failure(ImportError::meetingMissing());
    if (target->state == Meeting::State::recording) return Failure(ImportError::meetingRecording());
    return std::nullopt;
}

Task<std::optional<std::expected<AudioImporter::Outcome, AudioImporter::Failure>>> AudioImporter::prepare(Pass& pass) {
    using Result = std::expected<Outcome, Failure>;
    FileSystem& files = services_.files;
    // Unless duplicates are wanted: the meeting an earlier import put this hash into.
    auto duplicateOf = [&](const std::string& sha256) -> std::optional<UUID> {
        if (pass.allowDuplicate) return std::nullopt;
        std::optional<UUID> earlier = meetingHolding(sha256, ImportLedger::load(ledgerURL_, files));
        if (earlier) (void)pass.ledger.save(ledgerURL_, files);
        return earlier;
    };
    // One file already imported ends the whole plan, before anything has been copied. Two equal
    // files within one plan do not stop each other, because entries are added at the end.
    for (const ImportTrack& track : pass.plan.tracks) {
        const std::pair<std::int64_t, Timestamp> values = sizeAndDate(track.url);
        std::expected<std::string, ImportError> sha256 = co_await hash(track.url, pass.ledger);
        if (!sha256) co_return Result(std::unexpected(Failure(sha256.error())));
        if (std::optional<UUID> earlier = duplicateOf(*sha256)) co_return Result(Outcome::duplicate(*earlier));
        std::optional<WaveMetadata> wave;
        if (lowerExtension(track.url) == "wav") {
            auto readWave = [file = track.url] { return WaveFileReader::read(file); };
            std::expected<WaveMetadata, WaveReadError> metadata =
                co_await runOn(services_.workers, std::move(readWave));
            // Failing to read the WAVE metadata is not an error. The track goes on without title,
            // date or markers from it, and the probe below decides whether the audio is usable.
            if (metadata) wave = std::move(*metadata);
        }
        std::expected<ImportMediaInfo, ImportError> info = co_await ImportProbe::inspect(track.url, services_.workers);
        if (!info) {
            // The WAVE header was readable though the probe could not open the file, so the error
            // can name the format, for instance "a WAV file in " followed by its description.
            if (info.error().kind == ImportError::Kind::unreadable && wave) {
                const std::string detail =
                    (wave->isRF64 ? "an RF64 WAV (a file over 4 GB), " : "a WAV file in ") + wave->formatDescription();
                co_return Result(std::unexpected(Failure(ImportError::unreadableWave(info.error().name, detail))));
            }
            co_return Result(std::unexpected(Failure(info.error())));
        }
        pass.prepared.push_back({track, *sha256, values.first, values.second, *info, std::move(wave)});
    }
    // Companions are not copied into the meeting. They are hashed to be checked for duplicates and
    // to get ledger entries of their own.
    for (const RecorderCompanion& companion : pass.plan.companions) {
        std::expected<std::string, ImportError> sha256 = co_await hash(companion.url, pass.ledger);
        if (!sha256) co_return Result(std::unexpected(Failure(sha256.error())));
        if (std::optional<UUID> earlier = duplicateOf(*sha256)) co_return Result(Outcome::duplicate(*earlier));
        pass.companions.emplace_back(companion, *sha256);
    }
    // Guarantees at least one track, which nameMeeting needs for its call to front().
    if (pass.prepared.empty())
        co_return Result(std::unexpected(Failure(ImportError::unreadable(pass.plan.displayName))));
    co_return std::nullopt;
}

std::optional<AudioImporter::Failure> AudioImporter::makeFolder(Pass& pass) {
    MeetingStore& store = services_.store;
    pass.meetingID = pass.attachTo ? *pass.attachTo : UUID::random();
    // A new meeting is put together in a hidden staging folder and moved in whole with its
    // document, so that a kill never leaves a meeting folder without a meeting.
    pass.folder = pass.attachTo ? store.repository().directory(pass.meetingID)
                                : store.repository().importStagingFolder(pass.meetingID);
    // Asked before the folder is created; afterwards the answer would be true in both cases and a
    // failed import would leave its new folder behind.
    pass.folderExisted = services_.files.exists(pass.folder);
    if (std::expected<void, FileError> made = services_.files.createFolderDurably(pass.folder); !made) {
        return Failure(made.error());
    }
    return std::nullopt;
}

void AudioImporter::nameMeeting(Pass& pass) {
    const ImportPlan& plan = pass.plan;
    const Prepared& first = pass.prepared.front();
    // The first track stands for the whole import. Its modification date is the fallback, replaced
    // by the creation date where the file system gives one.
    std::optional<Timestamp> fileDate = first.modifiedAt;
    if (std::optional<FileResourceValues> values = FileResourceValues::read(first.track.url, SymbolicLinks::follow)) {
        if (values->createdAt) fileDate = values->createdAt;
    }
    // The distant past means that no date could be read, so it must not reach the resolver as a
    // real one.
    if (fileDate == FileResourceValues::distantPast) fileDate.reset();
    const ImportName planned{plan.title, plan.date, plan.source, plan.dateIsDayOnly};
    const std::optional<Timestamp> waveDate = first.wave ? first.wave->recordedAt(timeZone_) : std::nullopt;
    std::optional<std::string> embeddedTitle;
    // With two or more tracks, or a Zoom source, titles inside the files are ignored and the
    // resolver gets none. Otherwise the WAVE title goes before the probe's.
    if (plan.source != ImportSourceKind::zoom && pass.prepared.size() < 2) {
        embeddedTitle = first.wave && first.wave->title() ? first.wave->title() : first.info.title;
    }
    const ImportName name =
        ImportNaming::resolve(planned, waveDate, embeddedTitle, first.info.creationDate, fileDate, timeZone_);
    pass.title = name.title;
    // Set for added recordings too: their artifacts have no recorded date, so readProvided dates
    // their markers from this value.
    pass.startDate = name.date ? *name.date : services_.clock.now();
}

Task<std::optional<AudioImporter::Failure>> AudioImporter::copyRecordings(Pass& pass) {
    for (std::size_t index = 0; index < pass.prepared.size(); ++index) {
        std::optional<Failure> failed = co_await copyRecording(pass, index);
        if (failed) {
            cleanUp(pass.made, pass.folder, pass.folderExisted);
            co_return failed;
        }
    }
    co_return std::nullopt;
}

Task<std::optional<AudioImporter::Failure>> AudioImporter::copyRecording(Pass& pass, std::size_t index) {
    FileSystem& files = services_.files;
    const Prepared& track = pass.prepared[index];
    const std::string extension = lowerExtension(track.track.url);
    // A file is copied unchanged when it has no video and its extension is on the list. Anything
    // else has its audio exported as m4a, so a listed extension is not enough for a file with a
    // video track.
    const bool kept = !track.info.hasVideo &&
                      std::find(ImportFileTypes::keptAsIs.begin(), ImportFileTypes::keptAsIs.end(), extension) !=
                          ImportFileTypes::keptAsIs.end();
    // The random UUID keeps tracks apart even when their source names are equal. A kept "Talk.WAV"
    // becomes "imported-<UUID>.wav" and is first written as ".imported-<UUID>.wav.partial.wav".
    const std::string finalName = "imported-" + UUID::random().text() + "." + (kept ? extension : "m4a");
    const Path finalURL = pass.folder / finalName;
    const Path partialURL = pass.folder / ("." + finalName + ".partial." + (kept ? extension : "m4a"));
    // Listed before the first byte is written, so a copy or conversion that breaks off halfway is
    // still removed.
    pass.made.push_back(partialURL);
    if (kept) {
        pass.progress(Stage::copying);
        auto copy = [from = track.track.url, to = partialURL, files = &files] { return copyFile(from, to, *files); };
        std::expected<void, FileError> copied = co_await runOn(services_.workers, std::move(copy));
        if (!copied) co_return Failure(copied.error());
    } else {
        pass.progress(Stage::extracting);
        std::expected<void, ImportProbe::ExportFailure> converted =
            co_await ImportProbe::exportAudio(track.track.url, partialURL, files, services_.audio, services_.workers);
        if (!converted) co_return std::visit([](const auto& error) { return Failure(error); }, converted.error());
    }
    // A recording added to a meeting keeps its hidden name until the meeting takes it in, so
    // that its folder never shows a recording the meeting does not list for longer than the
    // meeting's save.
    if (pass.attachTo) {
        pass.staged.emplace_back(partialURL, finalURL);
    } else {
        if (std::optional<Failure> failed = moveIn(partialURL, finalURL, pass.folder)) co_return failed;
        pass.made.push_back(finalURL);
    }

    AudioArtifact artifact;
    artifact.source = AudioArtifact::Source::imported;
    artifact.relativePath = finalName;
    // Tracks of a new meeting are numbered by their place in the plan: three tracks get 0, 1 and
    // 2. Added recordings all get 0 and no recorded date.
    artifact.segment = pass.attachTo ? 0 : static_cast<std::int64_t>(index);
    if (!pass.attachTo) artifact.recordedAt = pass.startDate;
    artifact.label = track.track.label;
    // A kept file is copied byte for byte, so the hash and size from prepare serve again. A
    // converted file has new content and must be read afresh.
    if (kept) {
        artifact.sha256 = track.sha256;
        artifact.byteCount = track.size;
    } else {
        // An added recording still has its hidden name.
        const Path written = pass.attachTo ? partialURL : finalURL;
        std::expected<AudioFingerprint, FileError> fingerprint =
            co_await AudioFingerprint::compute(written, files, services_.audio, services_.workers);
        // A failed fingerprint does not fail the import. The artifact then goes without hash and
        // size, and its length comes from the probe below.
        if (fingerprint) {
            artifact.sha256 = fingerprint->sha256;
            artifact.byteCount = fingerprint->byteCount;
            artifact.durationSeconds = fingerprint->durationSeconds;
        }
    }
    if (!artifact.durationSeconds) artifact.durationSeconds = track.info.durationSeconds;
    pass.artifacts.push_back(std::move(artifact));
    co_return std::nullopt;
}

Task<void> AudioImporter::readProvided(Pass& pass) {
    // A transcript is taken just for a single recording, because addProvided ties it to the first
    // artifact. One that cannot be loaded is left out and the import goes on.
    if (pass.plan.transcript && pass.artifacts.size() == 1) {
        auto load = [file = *pass.plan.transcript, files = &services_.files] {
            return TranscriptSidecar::load(file, *files);
        };
        auto loaded = co_await runOn(services_.workers, std::move(load));
        if (loaded) pass.transcript = std::move(*loaded);
    }
    for (std::size_t index = 0; index < pass.prepared.size(); ++index) {
        if (!pass.prepared[index].wave) continue;
        const AudioArtifact& artifact = pass.artifacts[index];
        for (const WaveMarkerTime& time : pass.prepared[index].wave->markerTimes()) {
            MomentMarker marker;
            // A marker's date is the recording's start plus its offset. With a start at 1000
            // seconds and a cue at 90, createdAt is 1090 and meetingSeconds stays 90.
            marker.createdAt =
                Timestamp(artifact.recordedAt.value_or(pass.startDate).secondsSinceReferenceDate() + time.seconds);
            marker.meetingSeconds = time.seconds;
            marker.source = artifact.source;
            marker.label = time.label;
            pass.markers.push_back(std::move(marker));
        }
    }
}

void AudioImporter::addProvided(const Pass& pass, Meeting& meeting) const {
    MeetingMoments::addImportedMarkers(meeting, pass.markers);
    if (!pass.transcript) return;
    MeetingTranscription::addTranscription(meeting, pass.transcript->first, pass.artifacts.front(),
                                           TranscriptSidecar::providedChoice(pass.transcript->second), std::nullopt,
                                           services_.clock.now());
}

std::optional<AudioImporter::Failure> AudioImporter::addToMeeting(Pass& pass) {
    MeetingStore& store = services_.store;
    // Looked up again because hashing and copying have waited since the first check. No wait
    // follows in this method, so the pointer holds until it is copied below.
    const Meeting* current = store.meeting(pass.meetingID);
    if (!current) return Failure(ImportError::meetingMissing());
    // The renames come right before the save. Each final name joins `made` at once, so if the
    // second of two moves fails, the first file is removed under its new name.
    for (const auto& [partialURL, finalURL] : pass.staged) {
        if (std::optional<Failure> failed = moveIn(partialURL, finalURL, pass.folder)) return failed;
        pass.made.push_back(finalURL);
    }
    Meeting meeting = *current;
    meeting.audio.insert(meeting.audio.end(), pass.artifacts.begin(), pass.artifacts.end());
    addProvided(pass, meeting);
    // A meeting still being processed keeps that state; with any other state it becomes ready.
    if (meeting.state != Meeting::State::processing) meeting.state = Meeting::State::ready;
    store.update(std::move(meeting), MeetingStore::SaveTiming::immediate);
    return std::nullopt;
}

std::optional<AudioImporter::Failure> AudioImporter::insertMeeting(Pass& pass) {
    Meeting meeting(pass.startDate);
    meeting.id = pass.meetingID;
    meeting.title = pass.title;
    meeting.startedAt = pass.startDate;
    // The tracks share one start, so the longest sets the end: with 1800 and 1795.5 seconds the
    // meeting ends 1800 seconds after its start. When no length is known, no end is set here.
    std::optional<double> longest;
    for (const AudioArtifact& artifact : pass.artifacts) {
        if (artifact.durationSeconds) longest = std::max(longest.value_or(0), *artifact.durationSeconds);
    }
    if (longest) meeting.endedAt = Timestamp(pass.startDate.secondsSinceReferenceDate() + *longest);
    meeting.audio = pass.artifacts;
    meeting.state = Meeting::State::ready;
    addProvided(pass, meeting);
    // The staging folder goes along with the meeting for the store to take in. On an error perform
    // removes what was made.
    if (std::expected<void, StorageError> written =
            services_.store.insertImported(std::move(meeting), opensMeeting(pass.start), pass.folder);
        !written) {
        return Failure(written.error());
    }
    return std::nullopt;
}

void AudioImporter::record(Pass& pass) {
    const Timestamp importedAt = services_.clock.now();
    // Entries are keyed by hash, so importing a file again with duplicates allowed replaces its
    // entry, and later lookups lead to the newer meeting.
    auto record = [&](ImportLedger::Entry entry) {
        const std::string key = entry.sha256;
        pass.ledger.entries[key] = std::move(entry);
    };
    for (const Prepared& track : pass.prepared) {
        // Links the two entries both ways: the original's entry names its companion file, and the
        // companion's entry below names its original. The final save's result is ignored, since
        // the meeting is already in the store.
        const auto companion = std::find_if(pass.companions.begin(), pass.companions.end(),
                                            [&](const auto& kept) { return kept.first.original == track.track.url; });
        std::optional<std::string> enhanced;
        if (companion != pass.companions.end()) enhanced = companion->first.url.filename().string();
        record({track.sha256, pass.meetingID, track.track.url.filename().string(), importedAt, pass.via, enhanced,
                std::nullopt});
    }
    for (const std::pair<RecorderCompanion, std::string>& companion : pass.companions) {
        record({companion.second, pass.meetingID, companion.first.url.filename().string(), importedAt, pass.via,
                std::nullopt, companion.first.original.filename().string()});
    }
    (void)pass.ledger.save(ledgerURL_, services_.files);
}

}  // namespace nolt
