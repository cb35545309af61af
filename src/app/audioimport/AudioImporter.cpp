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
    if (!extension.empty()) extension.erase(0, 1);
    return extension;
}

// Size and content modification date; 0 and the distant past when they cannot be read.
std::pair<std::int64_t, Timestamp> sizeAndDate(const Path& path) {
    std::optional<FileResourceValues> values = FileResourceValues::read(path, SymbolicLinks::follow);
    if (!values) return {0, FileResourceValues::distantPast};
    return {values->size, values->modifiedAt};
}

// A byte-for-byte copy of `from` at the new name `to`, synced.
[[nodiscard]] std::expected<void, FileError> copyFile(const Path& from, const Path& to, FileSystem& files) {
    std::expected<std::unique_ptr<ReadableFile>, FileError> source = files.openForReading(from, SymbolicLinks::follow);
    if (!source) return std::unexpected(source.error());
    std::expected<std::unique_ptr<WritableFile>, FileError> target = files.createExclusive(to);
    if (!target) return std::unexpected(target.error());
    std::expected<std::uint64_t, FileError> copied =
        (*target)->copyFrom(**source, std::numeric_limits<std::uint64_t>::max());
    if (!copied) return std::unexpected(copied.error());
    if (std::expected<void, FileError> synced = (*target)->sync(); !synced) return synced;
    return (*target)->close();
}

}  // namespace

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

AudioImporter::AudioImporter(Services services, TimeZone timeZone)
    : services_(services), timeZone_(std::move(timeZone)),
      ledgerURL_(services.store.root() / "local" / "import-ledger.json") {}

Task<std::expected<std::string, ImportError>> AudioImporter::hash(Path file, ImportLedger& ledger) {
    const std::pair<std::int64_t, Timestamp> values = sizeAndDate(file);
    if (std::optional<std::string> known = ledger.knownHash(file, values.first, values.second)) co_return *known;
    auto work = [file, files = &services_.files] { return AudioFingerprint::content(file, *files); };
    std::expected<AudioFingerprint, FileError> read = co_await runOn(services_.workers, std::move(work));
    if (!read) co_return std::unexpected(ImportError::unreadable(file.filename().string()));
    ledger.knownFiles[ImportLedger::knownFileKey(file)] = {values.first, values.second, read->sha256};
    co_return read->sha256;
}

std::optional<UUID> AudioImporter::meetingHolding(std::string_view sha256, const ImportLedger& ledger) const {
    const MeetingStore& store = services_.store;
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
    return meetingHolding(sha256, ImportLedger::load(ledgerURL_, services_.files));
}

void AudioImporter::cleanUp(const std::vector<Path>& made, const Path& folder, bool folderExisted) {
    for (const Path& file : made) (void)services_.files.removeFile(file);
    if (!folderExisted) (void)services_.files.removeTree(folder);
}

std::optional<AudioImporter::Failure> AudioImporter::moveIn(const Path& partial, const Path& final,
                                                            const Path& folder) {
    if (std::expected<void, FileError> moved = services_.files.renameNoReplace(partial, final); !moved) {
        return Failure(moved.error());
    }
    (void)services_.files.syncFolder(folder);
    return std::nullopt;
}

Task<std::expected<AudioImporter::Outcome, AudioImporter::Failure>> AudioImporter::perform(
    ImportPlan plan, std::optional<UUID> attachTo, bool allowDuplicate, ImportLedger::Via via,
    std::function<void(Stage)> progress) {
    using Result = std::expected<Outcome, Failure>;
    FileSystem& files = services_.files;
    MeetingStore& store = services_.store;
    progress(Stage::checking);

    if (attachTo) {
        const Meeting* target = store.meeting(*attachTo);
        if (!target) co_return std::unexpected(Failure(ImportError::meetingMissing()));
        if (target->state == Meeting::State::recording)
            co_return std::unexpected(Failure(ImportError::meetingRecording()));
    }

    ImportLedger ledger = ImportLedger::load(ledgerURL_, files);
    // Unless duplicates are wanted: the meeting an earlier import put this hash into.
    auto duplicateOf = [&](const std::string& sha256) -> std::optional<UUID> {
        if (allowDuplicate) return std::nullopt;
        std::optional<UUID> earlier = meetingHolding(sha256, ImportLedger::load(ledgerURL_, files));
        if (earlier) (void)ledger.save(ledgerURL_, files);
        return earlier;
    };

    std::vector<Prepared> prepared;
    for (const ImportTrack& track : plan.tracks) {
        const std::pair<std::int64_t, Timestamp> values = sizeAndDate(track.url);
        std::expected<std::string, ImportError> sha256 = co_await hash(track.url, ledger);
        if (!sha256) co_return std::unexpected(Failure(sha256.error()));
        if (std::optional<UUID> earlier = duplicateOf(*sha256)) co_return Result(Outcome::duplicate(*earlier));
        std::optional<WaveMetadata> wave;
        if (lowerExtension(track.url) == "wav") {
            auto readWave = [file = track.url] { return WaveFileReader::read(file); };
            std::expected<WaveMetadata, WaveReadError> metadata =
                co_await runOn(services_.workers, std::move(readWave));
            if (metadata) wave = std::move(*metadata);
        }
        std::expected<ImportMediaInfo, ImportError> info = co_await ImportProbe::inspect(track.url, services_.workers);
        if (!info) {
            if (info.error().kind == ImportError::Kind::unreadable && wave) {
                const std::string detail =
                    (wave->isRF64 ? "an RF64 WAV (a file over 4 GB), " : "a WAV file in ") + wave->formatDescription();
                co_return std::unexpected(Failure(ImportError::unreadableWave(info.error().name, detail)));
            }
            co_return std::unexpected(Failure(info.error()));
        }
        prepared.push_back({track, *sha256, values.first, values.second, *info, std::move(wave)});
    }
    std::vector<std::pair<RecorderCompanion, std::string>> companions;
    for (const RecorderCompanion& companion : plan.companions) {
        std::expected<std::string, ImportError> sha256 = co_await hash(companion.url, ledger);
        if (!sha256) co_return std::unexpected(Failure(sha256.error()));
        if (std::optional<UUID> earlier = duplicateOf(*sha256)) co_return Result(Outcome::duplicate(*earlier));
        companions.emplace_back(companion, *sha256);
    }
    if (prepared.empty()) co_return std::unexpected(Failure(ImportError::unreadable(plan.displayName)));

    const UUID meetingID = attachTo ? *attachTo : UUID::random();
    // A new meeting is put together in a hidden staging folder and moved in whole with its
    // document, so that a kill never leaves a meeting folder without a meeting.
    const Path folder =
        attachTo ? store.repository().directory(meetingID) : store.repository().importStagingFolder(meetingID);
    const bool folderExisted = files.exists(folder);
    if (std::expected<void, FileError> made = files.createFolderDurably(folder); !made) {
        co_return std::unexpected(Failure(made.error()));
    }

    const Prepared& first = prepared.front();
    std::optional<Timestamp> fileDate = first.modifiedAt;
    if (std::optional<FileResourceValues> values = FileResourceValues::read(first.track.url, SymbolicLinks::follow)) {
        if (values->createdAt) fileDate = values->createdAt;
    }
    if (fileDate == FileResourceValues::distantPast) fileDate.reset();
    const ImportName planned{plan.title, plan.date, plan.source, plan.dateIsDayOnly};
    const std::optional<Timestamp> waveDate = first.wave ? first.wave->recordedAt(timeZone_) : std::nullopt;
    std::optional<std::string> embeddedTitle;
    if (plan.source != ImportSourceKind::zoom && prepared.size() < 2) {
        embeddedTitle = first.wave && first.wave->title() ? first.wave->title() : first.info.title;
    }
    const ImportName name =
        ImportNaming::resolve(planned, waveDate, embeddedTitle, first.info.creationDate, fileDate, timeZone_);
    const Timestamp startDate = name.date ? *name.date : services_.clock.now();

    std::vector<Path> made;
    // The complete copies of recordings added to a meeting, by their hidden and final names.
    std::vector<std::pair<Path, Path>> staged;
    std::vector<AudioArtifact> artifacts;
    for (std::size_t index = 0; index < prepared.size(); ++index) {
        const Prepared& track = prepared[index];
        const std::string extension = lowerExtension(track.track.url);
        const bool kept = !track.info.hasVideo &&
                          std::find(ImportFileTypes::keptAsIs.begin(), ImportFileTypes::keptAsIs.end(), extension) !=
                              ImportFileTypes::keptAsIs.end();
        const std::string finalName = "imported-" + UUID::random().text() + "." + (kept ? extension : "m4a");
        const Path finalURL = folder / finalName;
        const Path partialURL = folder / ("." + finalName + ".partial." + (kept ? extension : "m4a"));
        made.push_back(partialURL);
        std::optional<Failure> failed;
        if (kept) {
            progress(Stage::copying);
            auto copy = [from = track.track.url, to = partialURL, files = &files] {
                return copyFile(from, to, *files);
            };
            std::expected<void, FileError> copied = co_await runOn(services_.workers, std::move(copy));
            if (!copied) failed = Failure(copied.error());
        } else {
            progress(Stage::extracting);
            std::expected<void, ImportProbe::ExportFailure> converted = co_await ImportProbe::exportAudio(
                track.track.url, partialURL, files, services_.audio, services_.workers);
            if (!converted) {
                failed = std::visit([](const auto& error) { return Failure(error); }, converted.error());
            }
        }
        // A recording added to a meeting keeps its hidden name until the meeting takes it in, so
        // that its folder never shows a recording the meeting does not list for longer than the
        // meeting's save.
        if (!failed && !attachTo) failed = moveIn(partialURL, finalURL, folder);
        if (failed) {
            cleanUp(made, folder, folderExisted);
            co_return std::unexpected(*failed);
        }
        if (attachTo) {
            staged.emplace_back(partialURL, finalURL);
        } else {
            made.push_back(finalURL);
        }

        AudioArtifact artifact;
        artifact.source = AudioArtifact::Source::imported;
        artifact.relativePath = finalName;
        artifact.segment = attachTo ? 0 : static_cast<std::int64_t>(index);
        if (!attachTo) artifact.recordedAt = startDate;
        artifact.label = track.track.label;
        if (kept) {
            artifact.sha256 = track.sha256;
            artifact.byteCount = track.size;
        } else {
            std::expected<AudioFingerprint, FileError> fingerprint = co_await AudioFingerprint::compute(
                attachTo ? partialURL : finalURL, files, services_.audio, services_.workers);
            if (fingerprint) {
                artifact.sha256 = fingerprint->sha256;
                artifact.byteCount = fingerprint->byteCount;
                artifact.durationSeconds = fingerprint->durationSeconds;
            }
        }
        if (!artifact.durationSeconds) artifact.durationSeconds = track.info.durationSeconds;
        artifacts.push_back(std::move(artifact));
    }

    progress(Stage::finishing);
    std::optional<std::pair<TranscriptionResult, TranscriptSidecar::Format>> transcript;
    if (plan.transcript && artifacts.size() == 1) {
        auto load = [file = *plan.transcript, files = &files] { return TranscriptSidecar::load(file, *files); };
        auto loaded = co_await runOn(services_.workers, std::move(load));
        if (loaded) transcript = std::move(*loaded);
    }
    std::vector<MomentMarker> markers;
    for (std::size_t index = 0; index < prepared.size(); ++index) {
        if (!prepared[index].wave) continue;
        const AudioArtifact& artifact = artifacts[index];
        for (const WaveMarkerTime& time : prepared[index].wave->markerTimes()) {
            MomentMarker marker;
            marker.createdAt =
                Timestamp(artifact.recordedAt.value_or(startDate).secondsSinceReferenceDate() + time.seconds);
            marker.meetingSeconds = time.seconds;
            marker.source = artifact.source;
            marker.label = time.label;
            markers.push_back(std::move(marker));
        }
    }
    const Timestamp now = services_.clock.now();
    auto addTranscript = [&](Meeting& meeting) {
        if (!transcript) return;
        MeetingTranscription::addTranscription(meeting, transcript->first, artifacts.front(),
                                               TranscriptSidecar::providedChoice(transcript->second), std::nullopt,
                                               now);
    };

    if (attachTo) {
        const Meeting* current = store.meeting(meetingID);
        if (!current) {
            cleanUp(made, folder, folderExisted);
            co_return std::unexpected(Failure(ImportError::meetingMissing()));
        }
        for (const auto& [partialURL, finalURL] : staged) {
            if (std::optional<Failure> failed = moveIn(partialURL, finalURL, folder)) {
                cleanUp(made, folder, folderExisted);
                co_return std::unexpected(*failed);
            }
            made.push_back(finalURL);
        }
        Meeting meeting = *current;
        meeting.audio.insert(meeting.audio.end(), artifacts.begin(), artifacts.end());
        MeetingMoments::addImportedMarkers(meeting, markers);
        addTranscript(meeting);
        if (meeting.state != Meeting::State::processing) meeting.state = Meeting::State::ready;
        store.update(std::move(meeting), MeetingStore::SaveTiming::immediate);
    } else {
        Meeting meeting(startDate);
        meeting.id = meetingID;
        meeting.title = name.title;
        meeting.startedAt = startDate;
        std::optional<double> longest;
        for (const AudioArtifact& artifact : artifacts) {
            if (artifact.durationSeconds) longest = std::max(longest.value_or(0), *artifact.durationSeconds);
        }
        if (longest) meeting.endedAt = Timestamp(startDate.secondsSinceReferenceDate() + *longest);
        meeting.audio = artifacts;
        MeetingMoments::addImportedMarkers(meeting, markers);
        meeting.state = Meeting::State::ready;
        addTranscript(meeting);
        if (std::expected<void, StorageError> written =
                store.insertImported(std::move(meeting), ImportLedger::opensMeeting(via), folder);
            !written) {
            cleanUp(made, folder, folderExisted);
            co_return std::unexpected(Failure(written.error()));
        }
    }

    const Timestamp importedAt = services_.clock.now();
    auto record = [&](ImportLedger::Entry entry) {
        const std::string key = entry.sha256;
        ledger.entries[key] = std::move(entry);
    };
    for (const Prepared& track : prepared) {
        const auto companion = std::find_if(companions.begin(), companions.end(),
                                            [&](const auto& kept) { return kept.first.original == track.track.url; });
        std::optional<std::string> enhanced;
        if (companion != companions.end()) enhanced = companion->first.url.filename().string();
        record({track.sha256, meetingID, track.track.url.filename().string(), importedAt, via, enhanced, std::nullopt});
    }
    for (const std::pair<RecorderCompanion, std::string>& companion : companions) {
        record({companion.second, meetingID, companion.first.url.filename().string(), importedAt, via, std::nullopt,
                companion.first.original.filename().string()});
    }
    (void)ledger.save(ledgerURL_, files);
    co_return Result(Outcome::imported(meetingID));
}

}  // namespace nolt
