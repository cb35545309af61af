/*
 * Sorts the given items into bundles, Zoom folders and loose files, then turns the loose files
 * into plans and skips. A Planner does this in three passes whose order matters: given() fills the
 * file lists, planRecordings() pairs them with each other and with transcripts, and reportUnused()
 * names the directly given files that no plan used. Zoom plans are added during the first pass,
 * which puts them ahead of all others. Paths are compared through keyOf(), so one file spelled in
 * two ways counts once.
 */
#include "app/importcenter/ImportPlanner.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "app/audioimport/ImportFileTypes.h"
#include "app/audioimport/ImportNaming.h"
#include "app/audioimport/RecorderPairing.h"
#include "app/audioimport/TranscriptSidecar.h"
#include "app/importcenter/ZoomRecording.h"
#include "core/text/CaseMapping.h"

namespace nolt::ImportPlanner {

namespace {

namespace fs = std::filesystem;
using Kind = ImportFileTypes::MediaKind::Kind;

// Lowercased and without the dot, so "Talk.NOLT" gives "nolt"; a name without an extension gives
// an empty string.
std::string extensionOf(const fs::path& path) {
    std::string extension = path.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    return CaseMapping::lowercased(extension);
}

// Works on the spelling alone: "./a.wav" and "a.wav" share a key, but a symbolic link and its
// target do not.
std::string keyOf(const fs::path& path) { return fs::absolute(path).lexically_normal().string(); }

// Good for one run() only, since the lists build up and the result is moved out. It holds
// references, so the time zone and the file system must outlive it.
class Planner {
public:
    Planner(const TimeZone& timeZone, FileSystem& files) : timeZone_(timeZone), files_(files) {}

    ImportPlanResult run(const std::vector<fs::path>& urls) {
        for (const fs::path& url : urls) given(url);
        planRecordings();
        reportUnused();
        // A member is not moved implicitly on return; without std::move the whole result would be
        // copied.
        return std::move(result_);
    }

private:
    void given(const fs::path& url) {
        const std::string extension = extensionOf(url);
        // Tested before the folder check because a capture may be a file or a folder. A ".nolt"
        // name counts as a bundle only for a folder; a plain file with that ending goes through
        // take() like any other.
        if (extension == "noltcapture") {
            result_.captureBundles.push_back(url);
        } else if (!isDirectory(url, files_)) {
            take(url, direct_);
        } else if (extension == "nolt") {
            result_.meetingBundles.push_back(url);
        } else if (isZoomFolder(url)) {
            // Only a folder given directly earns this skip. A Zoom folder without a recording
            // found one level down, below, is passed over without a message.
            if (!zoomPlan(url))
                result_.skips.push_back({url.filename().string(), std::string(ZoomRecording::noRecording)});
        } else {
            const std::vector<fs::path> inside = ZoomRecording::sortedContents(url, files_);
            if (inside.empty()) result_.skips.push_back({url.filename().string(), std::string(emptyFolder)});
            for (const fs::path& entry : inside) {
                if (extensionOf(entry) == "noltcapture") {
                    result_.captureBundles.push_back(entry);
                } else if (!isDirectory(entry, files_)) {
                    take(entry, inFolders_);
                } else if (isZoomFolder(entry)) {
                    zoomPlan(entry);
                }
                // Other subfolders, meeting bundles among them, are not walked.
            }
        }
    }

    bool isZoomFolder(const fs::path& folder) const {
        return ImportNaming::zoomFolder(folder.filename().string(), timeZone_).has_value();
    }

    // Plans a Zoom recording folder, or skips it while Zoom still converts it; false when it
    // holds no recording.
    bool zoomPlan(const fs::path& folder) {
        // Checked before planning, so that a half-converted folder is not planned from the files
        // it has so far. Returning true tells the caller that the folder has been dealt with.
        if (ZoomRecording::isStillConverting(folder, files_)) {
            result_.skips.push_back({folder.filename().string(), std::string(ZoomRecording::stillConverting)});
            return true;
        }
        std::optional<ImportPlan> plan = ZoomRecording::plan(folder, timeZone_, files_);
        if (!plan) return false;
        result_.plans.push_back(*std::move(plan));
        return true;
    }

    void take(const fs::path& file, std::vector<fs::path>& into) {
        // seen_ serves both lists, so the first sighting decides where a file belongs. If folder
        // "Rec" is given before "Rec/a.txt", the file stays in inFolders_ and reportUnused() does
        // not mention it.
        if (seen_.insert(keyOf(file)).second) into.push_back(file);
    }

    void planRecordings() {
        std::vector<fs::path> all = direct_;
        all.insert(all.end(), inFolders_.begin(), inFolders_.end());
        std::vector<fs::path> audio;
        for (const fs::path& file : all) {
            const ImportFileTypes::MediaKind kind = ImportFileTypes::kind(file);
            // kinds_ runs parallel to `all`, one entry per file in the same order; the last loop
            // reads both with the same index.
            kinds_.push_back(kind);
            if (kind.kind == Kind::transcript) transcripts_.push_back(file);
            if (kind.kind == Kind::audio) audio.push_back(file);
        }
        const std::vector<RecorderPairing::Group> groups = RecorderPairing::groups(
            audio, [this](const fs::path& first) { return ImportNaming::derive(first, timeZone_); });
        // Maps each track and companion to the index of its group, so any member leads to the
        // whole take.
        std::map<std::string, std::size_t> groupOf;
        for (std::size_t at = 0; at < groups.size(); ++at) {
            for (const ImportTrack& track : groups[at].tracks) groupOf[keyOf(track.url)] = at;
            for (const RecorderCompanion& companion : groups[at].companions) groupOf[keyOf(companion.url)] = at;
        }
        std::set<std::size_t> handled;
        for (std::size_t at = 0; at < all.size(); ++at) {
            const fs::path& file = all[at];
            switch (kinds_[at].kind) {
                case Kind::transcript:
                case Kind::ignored: break;
                case Kind::unsupported: result_.skips.push_back({file.filename().string(), kinds_[at].reason}); break;
                case Kind::audio:
                case Kind::video: {
                    const auto grouped = groupOf.empty() ? groupOf.end() : groupOf.find(keyOf(file));
                    if (grouped == groupOf.end()) {
                        result_.plans.push_back(single(file));
                    } else if (handled.insert(grouped->second).second) {
                        result_.plans.push_back(ofGroup(groups[grouped->second]));
                    }
                    break;
                }
            }
        }
    }

    std::optional<fs::path> transcriptFor(const fs::path& file) {
        std::optional<fs::path> found;
        // Transcripts brought in with the import win over those merely lying beside the recording.
        if (!transcripts_.empty()) found = TranscriptSidecar::find(file, transcripts_);
        if (const std::vector<fs::path>& beside = siblingsOf(file); !found && !beside.empty()) {
            found = TranscriptSidecar::find(file, beside);
        }
        // Keeps reportUnused() from listing a directly given transcript that now belongs to a
        // plan.
        if (found) used_.insert(keyOf(*found));
        return found;
    }

    // The transcripts beside `file`, its folder listed once per plan.
    const std::vector<fs::path>& siblingsOf(const fs::path& file) {
        // try_emplace adds an empty list on the first request for a folder, and a failed listing
        // stays cached as empty. The returned reference remains valid as more folders are added,
        // because std::map does not move its elements.
        const auto [found, isNew] = siblings_.try_emplace(file.parent_path().string());
        if (isNew) found->second = siblings(file, files_);
        return found->second;
    }

    ImportPlan single(const fs::path& file) {
        const ImportName name = ImportNaming::derive(file, timeZone_);
        ImportPlan plan;
        plan.tracks.push_back({file, std::nullopt});
        plan.title = name.title;
        plan.date = name.date;
        plan.source = name.source;
        plan.dateIsDayOnly = name.dateIsDayOnly;
        plan.transcript = transcriptFor(file);
        plan.displayName = file.filename().string();
        return plan;
    }

    ImportPlan ofGroup(const RecorderPairing::Group& group) {
        ImportPlan plan;
        plan.tracks = group.tracks;
        plan.companions = group.companions;
        plan.title = group.name.title;
        plan.date = group.name.date;
        plan.source = group.name.source;
        plan.dateIsDayOnly = group.name.dateIsDayOnly;
        // A transcript is looked for only when the take has a single track; with several, none is
        // attached.
        if (group.tracks.size() == 1) plan.transcript = transcriptFor(group.tracks.front().url);
        // Counts everything except the first track, which is named: two tracks and one companion
        // read "a.wav + 2 files". The group must have at least one track.
        const std::size_t others = std::max<std::size_t>(1, group.tracks.size() + group.companions.size() - 1);
        plan.displayName = group.tracks.front().url.filename().string() + " + " + std::to_string(others) +
                           (others == 1 ? " file" : " files");
        return plan;
    }

    void reportUnused() {
        // Files found inside folders are left out on purpose of this pass: only what was given by
        // itself gets a message here. Unsupported media was already reported in planRecordings().
        for (const fs::path& file : direct_) {
            if (!used_.empty() && used_.contains(keyOf(file))) continue;
            const std::string name = file.filename().string();
            switch (ImportFileTypes::kind(file).kind) {
                case Kind::ignored:
                    // Hidden files such as ".DS_Store" are dropped without a message.
                    if (!name.starts_with('.')) result_.skips.push_back({name, std::string(notMedia)});
                    break;
                case Kind::transcript: result_.skips.push_back({name, std::string(transcriptAlone)}); break;
                default: break;
            }
        }
    }

    const TimeZone& timeZone_;
    FileSystem& files_;
    ImportPlanResult result_;
    std::vector<fs::path> direct_;
    std::vector<fs::path> inFolders_;
    std::set<std::string> seen_;
    std::vector<ImportFileTypes::MediaKind> kinds_;
    std::vector<fs::path> transcripts_;
    std::set<std::string> used_;
    std::map<std::string, std::vector<fs::path>> siblings_;
};

}  // namespace

bool isDirectory(const std::filesystem::path& path, FileSystem& files) {
    std::expected<FileStatus, FileError> status = files.status(path);
    return status && status->type == FileType::directory;
}

std::vector<std::filesystem::path> siblings(const std::filesystem::path& file, FileSystem& files) {
    std::vector<std::filesystem::path> found;
    // A bare name like "talk.wav" has no parent path, so the current folder is listed in its
    // place.
    const std::filesystem::path folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    std::expected<std::vector<std::string>, FileError> names = files.listFolder(folder, HiddenEntries::include);
    if (!names) return found;
    for (const std::string& name : *names) {
        std::filesystem::path candidate = folder / name;
        if (ImportFileTypes::kind(candidate).kind == Kind::transcript) found.push_back(std::move(candidate));
    }
    return found;
}

ImportPlanResult plan(const std::vector<std::filesystem::path>& urls, const TimeZone& timeZone, FileSystem& files) {
    return Planner(timeZone, files).run(urls);
}

}  // namespace nolt::ImportPlanner
