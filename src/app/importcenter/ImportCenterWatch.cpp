// The import center's watched folder and its preferences.
#include <utility>

#include "core/text/OutsideText.h"

#include "app/audioimport/ImportFileTypes.h"
#include "app/base/FileQuestions.h"
#include "app/audioimport/ImportNaming.h"
#include "app/importcenter/ImportCenter.h"
#include "app/importcenter/ImportPlanner.h"
#include "core/async/Awaitables.h"
#include "core/text/CaseMapping.h"

namespace nolt {

namespace {

namespace fs = std::filesystem;
using Kind = ImportFileTypes::MediaKind::Kind;

// The dot stays in the comparison, and letter case does not matter: "Talk.NoltCapture" matches. A
// name that is nothing but ".noltcapture" has no extension for std::filesystem, so it does not.
bool isCaptureBundle(const fs::path& path) {
    return CaseMapping::lowercased(path.extension().string()) == ".noltcapture";
}

}  // namespace

WatchedFolderRules ImportCenter::watchRules() {
    return {.isZoomFolder =
                [](std::string_view name) { return ImportNaming::zoomFolder(name, TimeZone::current()).has_value(); },
            .isImportable =
                [](const fs::path& file) {
                    // Unsupported media counts as importable too, while transcripts and ignored
                    // files do not.
                    const Kind kind = ImportFileTypes::kind(file).kind;
                    return kind == Kind::audio || kind == Kind::video || kind == Kind::unsupported;
                }};
}

// The new scan has an empty tracker, so a file must pass the whole quiet period again, however
// long the previous scan had been following it.
WatchedFolderScan ImportCenter::freshScan(std::optional<Timestamp> baseline) const {
    return WatchedFolderScan(FolderStabilityTracker(quietPeriod), baseline, watchRules());
}

void ImportCenter::savePreferences(ImportPreferences preferences) {
    // The value in memory changes first and stays changed when the write fails; the failure then
    // shows only in watchError_.
    preferences_.set(preferences);
    std::expected<void, FileError> saved =
        preferences.save(ImportPreferences::location(services_.store.root()), services_.files);
    if (!saved) watchError_.set(std::string(saveFailed) + saved.error().message());
}

void ImportCenter::setProcessAfterImport(bool on) {
    ImportPreferences changed = preferences_.get();
    changed.processAfterImport = on;
    // Turning processing off drops the meetings still waiting. The one being processed is not in
    // this list and is left alone.
    if (!on) processing_.pendingIDs.set({});
    savePreferences(std::move(changed));
}

void ImportCenter::chooseWatchedFolder() {
    tasks_.spawn([this]() -> Task<void> {
        FilePanelRequest request{.kind = FilePanelRequest::Kind::chooseFolder,
                                 .message = std::string(watchPanelMessage),
                                 .acceptLabel = std::string(watchPanelButton),
                                 .purpose = "watchedFolder"};
        std::vector<fs::path> chosen = co_await services_.panels.chooseFiles(std::move(request));
        if (chosen.empty()) co_return;
        // The clock is read after the panel closes, so the baseline is the moment of choosing, not
        // of opening the panel. An empty answer has already returned above and leaves the current
        // folder as it was.
        setWatchedFolder(chosen.front(), services_.loop.clock().now());
        startWatching();
    });
}

void ImportCenter::setWatchedFolder(std::optional<std::filesystem::path> folder, Timestamp now) {
    ImportPreferences changed = preferences_.get();
    changed.watchedFolderPath =
        folder ? std::optional<std::string>(fs::absolute(*folder).lexically_normal().string()) : std::nullopt;
    // A trailing slash survives normalising: "/home/a/x/../Rec/" becomes "/home/a/Rec/" and is
    // stored as "/home/a/Rec". With the slash, filename() would be empty and the error messages
    // could not name the folder. The size test keeps the root "/" whole.
    if (changed.watchedFolderPath && changed.watchedFolderPath->size() > 1 &&
        changed.watchedFolderPath->ends_with('/')) {
        changed.watchedFolderPath->pop_back();
    }
    changed.watchEnabled = folder.has_value();
    changed.watchBaseline = now;
    scan_ = freshScan(now);
    // Cleared before saving, because savePreferences() may set a new error that must remain
    // visible.
    watchError_.set(std::nullopt);
    savePreferences(std::move(changed));
}

void ImportCenter::setWatching(bool on, Timestamp now) {
    ImportPreferences changed = preferences_.get();
    // Repeating the current state must not move the baseline, or files that arrived since the
    // watch began would count as old.
    if (changed.watchEnabled == on) return;
    changed.watchEnabled = on;
    if (on) {
        changed.watchBaseline = now;
        scan_ = freshScan(now);
    }
    watchError_.set(std::nullopt);
    savePreferences(std::move(changed));
}

void ImportCenter::startWatching() {
    // nextPoll_ doubles as the "already started" mark, so further calls never begin a second chain
    // of polls. It has to exist before the first poll is spawned, since pollAndWait() uses it at
    // its end.
    if (nextPoll_) return;
    // Each poll lasts until its imports have finished; the next one is 3 s after its end.
    nextPoll_ = std::make_unique<DelayedCall>(services_.loop, pollPause, DelayedCall::Restart::never,
                                              [this] { tasks_.spawn(pollAndWait()); });
    tasks_.spawn(pollAndWait());
}

// Requests the next poll even when this one returned early, so the chain goes on while watching is
// off and setWatching() need not restart it.
Task<void> ImportCenter::pollAndWait() {
    co_await pollWatchedFolder(services_.loop.clock().now());
    nextPoll_->request();
}

Task<void> ImportCenter::pollWatchedFolder(Timestamp now) {
    const ImportPreferences& preferences = preferences_.get();
    if (!preferences.watchEnabled || !preferences.watchedFolderPath || services_.store.libraryOperation().get()) {
        co_return;
    }
    const fs::path folder(*preferences.watchedFolderPath);
    std::expected<std::vector<WatchedFileEntry>, FileError> listed = listing_->entries(folder);
    if (!listed) {
        watchError_.set("Nolt can't read the watched folder " + OutsideText::isolated(folder.filename().string()) +
                        ". Check that it still exists and that you may open it in the file manager.");
        // Returns before scan_ sees anything, so an unreadable folder is not mistaken for an empty
        // one.
        co_return;
    }
    watchError_.set(std::nullopt);
    std::vector<fs::path> settled = scan_.poll(*listed, now);
    std::erase_if(settled, [this](const fs::path& url) { return isKnownImport(url); });
    if (settled.empty()) co_return;
    co_await importURLs(std::move(settled), std::nullopt, ImportLedger::Via::watchedFolder, ImportStart::arrival);
}

// Takes what is in the folder now, without the quiet period or the baseline of scan_, and whether
// or not watching is on.
Task<void> ImportCenter::importExistingWatchedFiles() {
    const std::optional<std::string> path = preferences_.get().watchedFolderPath;
    if (!path) co_return;
    const fs::path folder(*path);
    std::expected<std::vector<WatchedFileEntry>, FileError> listed = listing_->entries(folder);
    if (!listed) {
        watchError_.set("Nolt can't read " + OutsideText::isolated(folder.filename().string()) + ": " +
                        listed.error().message());
        co_return;
    }
    std::vector<fs::path> kept;
    for (const WatchedFileEntry& entry : *listed) {
        if (entry.isConverting) continue;
        const Kind kind = ImportFileTypes::kind(entry.url).kind;
        // Folders and capture bundles are kept whatever kind their name suggests. Transcripts are
        // left out because ImportPlanner looks for them beside each recording itself and would
        // report one given without its recording as a skip.
        if (entry.isDirectory || isCaptureBundle(entry.url) || (kind != Kind::transcript && kind != Kind::ignored)) {
            kept.push_back(entry.url);
        }
    }
    co_await importURLs(std::move(kept), std::nullopt, ImportLedger::Via::watchedFolder);
}

}  // namespace nolt
