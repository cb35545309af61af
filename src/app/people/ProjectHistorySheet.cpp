/*
 * Reviewed statements of one scope are loaded on the worker pool and handed back to the main
 * thread for listing, copying and opening. Changes to the scope, search text, refresh count,
 * meetings or folders meet in inputsChanged(), which compares a fresh Request with the last one
 * started and replaces the running load when they differ. load() applies its result only if
 * requestNow() still equals its request; the kind filter and visible limit then work on that
 * result without a new build. Copying and opening build again and act only on entries they find
 * unchanged.
 */
#include "app/people/ProjectHistorySheet.h"

#include "core/text/OutsideText.h"

#include <algorithm>

#include "app/people/SavedAudioTest.h"
#include "app/store/LibrarySidebar.h"
#include "app/store/MeetingStore.h"
#include "core/async/Awaitables.h"
#include "core/async/ThreadPool.h"

namespace nolt {

namespace {

// A keystroke at 0.00 s and another at 0.10 s give one build, at 0.25 s: the second stops the
// first load while it still sleeps.
constexpr double debounceSeconds = 0.15;

// The names of the live folders of a copy of the folder document.
ProjectHistory::FolderNames folderNamesOf(FolderDirectory folders) {
    // The callback owns its folder document, so it can be used on the pool without reading the
    // live store. An id with no live folder gives no name.
    return [folders = std::move(folders)](const UUID& id) -> std::optional<std::string> {
        if (std::optional<MeetingFolder> folder = folders.folder(id)) return folder->name;
        return std::nullopt;
    };
}

}  // namespace

ProjectHistorySheet::ProjectHistorySheet(Services services)
    : services_(std::move(services)), loads_(services_.loop), copies_(services_.loop) {
    // Both observers stay subscribed while the sheet is closed; inputsChanged() then returns at
    // once, so library changes start no load.
    subscriptions_ += services_.store.meetings().observe([this] { inputsChanged(); });
    subscriptions_ += services_.store.folders().observe([this] {
        // A folder scope whose folder is gone falls back to no scope.
        if (scope_) {
            // Only a folder scope can lose its target here; tag and linked-meeting scopes pass
            // through untouched.
            if (const auto* folder = std::get_if<ProjectHistory::Scope::Folder>(&scope_->value);
                folder && !services_.store.folders().get().folder(folder->id)) {
                scope_.reset();
            }
        }
        inputsChanged();
    });
}

void ProjectHistorySheet::open(std::optional<ProjectHistory::Scope> initialScope) {
    // Tasks of the previous opening are stopped before the state is cleared, so none of them can
    // write its result or error into the new one.
    loads_.stopAll();
    copies_.stopAll();
    open_ = true;
    linkedScope_.reset();
    // Copied before the move below empties initialScope. It is kept apart from scope_ so the
    // linked conversations remain a choice after another scope is picked.
    if (initialScope && std::holds_alternative<ProjectHistory::Scope::Meetings>(initialScope->value))
        linkedScope_ = initialScope;
    scope_ = std::move(initialScope);
    query_.clear();
    refresh_ = 0;
    kind_.reset();
    result_.reset();
    // With neither a loaded nor a loading request, inputsChanged() sees a difference whatever the
    // inputs are and starts the first load.
    loadedRequest_.reset();
    loadingFor_.reset();
    loading_ = false;
    visibleLimit_ = page;
    copied_ = false;
    error_.reset();
    inputsChanged();
}

void ProjectHistorySheet::close() {
    open_ = false;
    loads_.stopAll();
    copies_.stopAll();
    loadingFor_.reset();
}

ProjectHistorySheet::Request ProjectHistorySheet::requestNow() const {
    // Holds values rather than references to the store, so two requests can be compared later and
    // one can travel to the pool.
    return Request{.refresh = refresh_,
                   .scope = scope_,
                   .query = query_,
                   .meetings = services_.store.meetings().get(),
                   .folders = services_.store.folders().get()};
}

void ProjectHistorySheet::inputsChanged() {
    if (!open_) return;
    Request request = requestNow();
    // A load runs for every request that differs from the one the last load started with: back
    // to the loaded request while a newer load waits, that load gives way to a fresh one.
    const std::optional<Request>& started = loadingFor_ ? loadingFor_ : loadedRequest_;
    if (request != started) {
        loads_.stopAll();
        loadingFor_ = request;
        loads_.spawn(load(std::move(request)));
    }
    changed();
}

void ProjectHistorySheet::setScope(std::optional<ProjectHistory::Scope> scope) {
    scope_ = std::move(scope);
    inputsChanged();
}

void ProjectHistorySheet::setKind(std::optional<ProjectHistory::Kind> kind) {
    // The kind is not part of Request: changing it filters the loaded result again, from the first
    // page, and starts no load.
    kind_ = kind;
    visibleLimit_ = page;
    copied_ = false;
    changed();
}

void ProjectHistorySheet::setQuery(std::string query) {
    query_ = std::move(query);
    inputsChanged();
}

void ProjectHistorySheet::refresh() {
    // The count is the only input that changes here, which is enough to make the request differ
    // and force a build over otherwise equal inputs.
    ++refresh_;
    inputsChanged();
}

Task<void> ProjectHistorySheet::load(Request request) {
    loading_ = true;
    copied_ = false;
    error_.reset();
    visibleLimit_ = page;
    changed();
    // Without a scope there is nothing to build, and build() dereferences the scope. The request
    // is still recorded as loaded, so the same inputs do not start another load.
    if (!request.scope) {
        result_.reset();
        loadedRequest_ = std::move(request);
        loadingFor_.reset();
        loading_ = false;
        changed();
        co_return;
    }
    co_await sleepFor(debounceSeconds, MainLoop::Precision::precise);
    const bool stoppedWaiting = co_await cancelled();
    if (stoppedWaiting) co_return;
    // Handed to the build as its cancel test, so a replaced load can end early on the worker
    // instead of finishing unused work.
    const std::stop_token stop = co_await stopToken();
    // A named job: g++ 12 frees a temporary lambda of a co_await's operand twice.
    auto job = [request, &files = services_.files, repository = services_.store.repository(), stop] {
        return build(request, files, repository, stop);
    };
    ProjectHistory::Result built = co_await runOn(services_.workers, std::move(job));
    const bool stopped = co_await cancelled();
    // Inputs may have moved while the worker ran; a result for older ones is dropped and the
    // entries already shown stay.
    if (stopped || requestNow() != request) co_return;
    result_ = std::move(built);
    loadedRequest_ = std::move(request);
    loadingFor_.reset();
    loading_ = false;
    changed();
}

ProjectHistory::Result ProjectHistorySheet::build(const Request& request, FileSystem& files,
                                                  const MeetingRepository& repository, std::stop_token stop) {
    // Its callback copies share one set of answers, so it is made once per build and the answers
    // last no longer than that build.
    const SavedAudioTest hasAudio(repository, files);
    return ProjectHistory::build(*request.scope, request.meetings, folderNamesOf(request.folders), hasAudio.callback(),
                                 ProjectHistory::BuildOptions{.query = request.query,
                                                              .limit = ProjectHistory::kLimit,
                                                              .isCancelled = [stop] { return stop.stop_requested(); }});
}

std::vector<ProjectHistorySheet::ScopeChoice> ProjectHistorySheet::scopeChoices() const {
    std::vector<ScopeChoice> choices{{"Choose a folder or tag", std::nullopt}};
    if (linkedScope_) choices.push_back({"Linked conversations", linkedScope_});
    for (const MeetingFolder& folder : services_.store.folders().get().live()) {
        // The scope holds the folder's id, so a rename changes the label but not the choice. A tag
        // scope below holds the tag text itself.
        choices.push_back({"Folder: " + OutsideText::isolated(folder.name),
                           ProjectHistory::Scope{ProjectHistory::Scope::Folder{folder.id}}});
    }
    const LibrarySidebar sidebar(services_.store.meetings().get(), services_.store.folders().get());
    for (const LibrarySidebar::TagCount& tag : sidebar.tagCounts(SidebarFolderFilter::all())) {
        choices.push_back(
            {"Tag: #" + OutsideText::isolated(tag.tag), ProjectHistory::Scope{ProjectHistory::Scope::Tag{tag.tag}}});
    }
    return choices;
}

std::vector<ProjectHistory::Entry> ProjectHistorySheet::filtered() const {
    std::vector<ProjectHistory::Entry> kept;
    if (!result_) return kept;
    for (const ProjectHistory::Entry& entry : result_->entries) {
        if (!kind_ || entry.kind == *kind_) kept.push_back(entry);
    }
    return kept;
}

std::vector<ProjectHistory::Entry> ProjectHistorySheet::shown() const {
    std::vector<ProjectHistory::Entry> kept = filtered();
    // Of 450 kept entries the first 200 are shown, then 400 after one showMore(), then all 450.
    if (kept.size() > visibleLimit_) kept.resize(visibleLimit_);
    return kept;
}

std::string ProjectHistorySheet::footer() const {
    // The first number follows the kind filter and visible limit; the second is the whole result's
    // meeting count, 0 before a result exists.
    return std::to_string(shown().size()) + " shown \u00B7 " + std::to_string(result_ ? result_->meetingCount : 0) +
           " notes in scope";
}

bool ProjectHistorySheet::canCopy() const { return !loading_ && loadedRequest_ == requestNow() && !shown().empty(); }

void ProjectHistorySheet::copyShown() {
    // A missing loaded request also counts as different, so nothing is copied before the first
    // load. The entries are taken now, as they are shown at this moment.
    if (!scope_ || loadedRequest_ != requestNow()) return;
    copies_.spawn(copy(requestNow(), shown()));
}

Task<void> ProjectHistorySheet::copy(Request request, std::vector<ProjectHistory::Entry> entries) {
    const std::stop_token stop = co_await stopToken();
    // A named job: g++ 12 frees a temporary lambda of a co_await's operand twice.
    auto job = [request, &files = services_.files, repository = services_.store.repository(), stop] {
        return build(request, files, repository, stop);
    };
    ProjectHistory::Result fresh = co_await runOn(services_.workers, std::move(job));
    // Stopped only when its sheet closed: neither the clipboard nor the next opening hears of it.
    const bool stopped = co_await cancelled();
    if (stopped) co_return;
    // Every entry must be found again as an equal value: one edited or vanished statement refuses
    // the whole copy. Extra entries in the fresh build do not matter.
    const bool allFound = std::all_of(entries.begin(), entries.end(), [&](const ProjectHistory::Entry& entry) {
        return std::find(fresh.entries.begin(), fresh.entries.end(), entry) != fresh.entries.end();
    });
    // Checked after the build, back on the main thread, because the inputs or a library operation
    // may have changed while the worker ran.
    if (requestNow() != request || services_.store.libraryOperation().get() || !allFound) {
        error_ = std::string(copyRefused);
        changed();
        co_return;
    }
    services_.clipboard.copyText(
        ProjectHistory::markdown(entries, request.scope->title(folderNamesOf(request.folders))));
    copied_ = true;
    changed();
}

void ProjectHistorySheet::openSource(const ProjectHistory::Entry& entry, bool play) {
    const Meeting* meeting = scope_ ? services_.store.meeting(entry.meetingID) : nullptr;
    bool unchanged = false;
    if (meeting) {
        // Builds from the entry's meeting alone, on the calling thread and without the search
        // text. The scope still applies, so a meeting that has left it yields no matching entry.
        const ProjectHistory::Result fresh =
            ProjectHistory::build(*scope_, MeetingList::of({*meeting}), folderNamesOf(services_.store.folders().get()),
                                  [this](const Meeting& m, const TranscriptSegment& passage) {
                                      return services_.audio.hasSavedAudio(passage, m);
                                  });
        unchanged = std::find(fresh.entries.begin(), fresh.entries.end(), entry) != fresh.entries.end();
    }
    if (!unchanged) {
        error_ = std::string(openRefused);
    } else if (services_.store.libraryOperation().get()) {
        error_ = std::string(libraryBusy);
    } else if (play) {
        services_.audio.play(entry.segment, entry.meetingID);
    } else {
        // Opening also closes the sheet, so this branch returns without announcing a change; the
        // other branches stay on it and do.
        services_.opener.openAtMoment(entry.meetingID, entry.seconds);
        services_.window.dismissProjectHistory();
        return;
    }
    changed();
}

}  // namespace nolt
