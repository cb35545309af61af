/*
 * Makes one import plan from a folder's name and its listing. plan() gives up when the name does
 * not parse, when a ".zoom" file is present or when no track is found. Tracks are looked for in a
 * fixed order: participant files, audio files named "audio…", the other audio files, then a single
 * video. The entries come from sortedContents(), so name order decides which subfolder, video or
 * transcript counts as the first.
 */
#include "app/importcenter/ZoomRecording.h"

#include <algorithm>

#include "app/audioimport/ImportFileTypes.h"
#include "app/audioimport/ImportNaming.h"
#include "app/importcenter/ImportPlanner.h"
#include "core/text/CaseMapping.h"
#include "core/text/Collator.h"
#include "core/text/Locales.h"

namespace nolt::ZoomRecording {

namespace {

namespace fs = std::filesystem;
using Kind = ImportFileTypes::MediaKind::Kind;

std::string lowerName(const fs::path& path) { return CaseMapping::lowercased(path.filename().string()); }
std::string lowerExtension(const fs::path& path) { return CaseMapping::lowercased(path.extension().string()); }

// The first folder whose name holds "audio record": its audio files, each labelled with its
// participant; none when there is no such folder.
std::optional<std::vector<ImportTrack>> participantTracks(const std::vector<fs::path>& contents, FileSystem& files) {
    // The first matching folder ends the search even when it holds no audio; the empty list then
    // sends tracksOf() on to the files beside it.
    for (const fs::path& entry : contents) {
        if (!ImportPlanner::isDirectory(entry, files) || lowerName(entry).find("audio record") == std::string::npos) {
            continue;
        }
        std::vector<ImportTrack> tracks;
        for (const fs::path& file : sortedContents(entry, files)) {
            if (ImportFileTypes::kind(file).kind == Kind::audio) tracks.push_back({file, participantName(file)});
        }
        return tracks;
    }
    return std::nullopt;
}

std::vector<ImportTrack> tracksOf(const std::vector<fs::path>& contents, FileSystem& files) {
    // Participant files are used alone: audio or video lying beside their subfolder is not added
    // to them.
    if (std::optional<std::vector<ImportTrack>> participants = participantTracks(contents, files);
        participants && !participants->empty()) {
        return *std::move(participants);
    }
    std::vector<ImportTrack> audio;
    std::vector<ImportTrack> audioNamed;
    std::optional<fs::path> firstVideo;
    for (const fs::path& entry : contents) {
        // Folders are skipped before the type is judged, so a folder named "old.m4a" does not
        // become a track.
        if (ImportPlanner::isDirectory(entry, files)) continue;
        const Kind kind = ImportFileTypes::kind(entry).kind;
        if (kind == Kind::audio) {
            // An audio file named "audio…" goes into both lists. With "audio1.m4a" and "extra.m4a"
            // only the first is returned; with "a.m4a" and "b.m4a" both are.
            audio.push_back({entry, std::nullopt});
            if (lowerName(entry).starts_with("audio")) audioNamed.push_back({entry, std::nullopt});
        } else if (kind == Kind::video && !firstVideo) {
            firstVideo = entry;
        }
    }
    // Zoom names its mixed audio-only file "audio…"; without one, every audio file is a track.
    if (!audioNamed.empty()) return audioNamed;
    if (!audio.empty()) return audio;
    // Video is used only when the folder holds no audio file, and then just the first one.
    if (firstVideo) return {{*firstVideo, std::nullopt}};
    return {};
}

}  // namespace

std::optional<ImportPlan> plan(const fs::path& folder, const TimeZone& timeZone, FileSystem& files) {
    const std::optional<ImportName> name = ImportNaming::zoomFolder(folder.filename().string(), timeZone);
    // None is returned here even if audio files are already present; isStillConverting() lets a
    // caller tell this case from the others.
    if (!name || isStillConverting(folder, files)) return std::nullopt;
    const std::vector<fs::path> contents = sortedContents(folder, files);
    std::vector<ImportTrack> tracks = tracksOf(contents, files);
    if (tracks.empty()) return std::nullopt;
    ImportPlan plan;
    // A transcript comes along only with a single track; with two or more, a ".vtt" or ".srt" file
    // is left out. The count must be read before the tracks are moved into the plan below.
    if (tracks.size() == 1) {
        const auto transcript = std::ranges::find_if(contents, [](const fs::path& entry) {
            const std::string extension = lowerExtension(entry);
            return extension == ".vtt" || extension == ".srt";
        });
        if (transcript != contents.end()) plan.transcript = *transcript;
    }
    plan.tracks = std::move(tracks);
    plan.title = name->title;
    plan.date = name->date;
    plan.source = ImportSourceKind::zoom;
    plan.displayName = folder.filename().string();
    return plan;
}

bool isStillConverting(const fs::path& folder, FileSystem& files) {
    std::expected<std::vector<std::string>, FileError> names = files.listFolder(folder, HiddenEntries::include);
    // A failed listing counts as not converting. If the listing in sortedContents() fails too,
    // plan() finds no tracks and returns none.
    if (!names) return false;
    return std::ranges::any_of(*names, [](const std::string& name) { return lowerExtension(name) == ".zoom"; });
}

std::vector<fs::path> sortedContents(const fs::path& folder, FileSystem& files) {
    std::expected<std::vector<std::string>, FileError> names = files.listFolder(folder, HiddenEntries::skip);
    std::vector<fs::path> listed;
    if (!names) return listed;
    // As the file manager lists them: "Take 9" before "take 10".
    std::ranges::stable_sort(*names, Collator::fileBrowserOrder(Locales::current()));
    listed.reserve(names->size());
    for (const std::string& name : *names) listed.push_back(folder / name);
    return listed;
}

std::optional<std::string> participantName(const fs::path& file) {
    std::string stem = file.stem().string();
    // Lower case serves only the comparison, so the name keeps its own letters: "audioAnn_Lee21"
    // becomes "Ann_Lee21" here and "Ann_Lee" once the trailing digits are gone. A stem shorter
    // than five characters is compared whole.
    if (CaseMapping::lowercased(stem.substr(0, 5)) == "audio") stem.erase(0, 5);
    while (!stem.empty() && stem.back() >= '0' && stem.back() <= '9') stem.pop_back();
    std::string name = ImportNaming::clean(stem);
    // A file that names nobody gives a track without a label, not one with an empty label.
    if (name.empty()) return std::nullopt;
    return name;
}

}  // namespace nolt::ZoomRecording
