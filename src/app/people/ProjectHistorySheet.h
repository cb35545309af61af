// The project history sheet: the reviewed decisions, actions and answered questions of one
// scope (a folder, a tag or the meetings linked to a person), newest first, filtered by kind,
// searched, copied as Markdown, listened to and opened at their confirming passage. Each load
// waits 0.15 s (so typing builds once), runs on the worker pool over a request holding every
// input (scope, search text, refresh count, the meeting list and folders), and is applied only
// while that request is still current; copying and opening check the live library again.
//
// Threads: the main thread; the build runs on the pool over copies. Everything in Services
// must outlive the sheet.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/Clipboard.h"
#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/people/MeetingOpener.h"
#include "app/people/PassagePlayer.h"
#include "app/people/ProjectHistoryWindow.h"
#include "core/model/MeetingList.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"
#include "core/notes/ProjectHistory.h"
#include "core/storage/FolderDirectory.h"
#include "core/storage/MeetingRepository.h"

namespace nolt {

class FileSystem;
class MainLoop;
class MeetingStore;
class ThreadPool;

class ProjectHistorySheet {
public:
    static constexpr std::string_view explanation =
        "Reviewed decisions, actions and questions from linked conversations, a folder or a tag. Dates preserve the "
        "history; repeated discussion never closes an action or replaces an earlier decision.";
    static constexpr std::string_view openRefused =
        "This source or its reviewed statement changed. Refresh the history before opening it.";
    static constexpr std::string_view libraryBusy = "Wait for the library operation to finish.";
    static constexpr std::string_view copyRefused = "The source history changed. Review it again before copying.";
    static constexpr std::string_view earlierItems =
        "Only the newest 2,000 matching statements were loaded. Narrow the folder, tag or search to find earlier items.";
    static constexpr std::string_view footnote =
        "Questions are source questions you reviewed, not automatically resolved. Completion is the status you marked "
        "in Nolt. Copy includes the shown text, planning details and local source links; it does not attach audio or "
        "publish anything.";
    static constexpr std::size_t page = 200;

    struct Request {
        int refresh = 0;
        std::optional<ProjectHistory::Scope> scope;
        std::string query;
        MeetingList meetings;
        FolderDirectory folders;
        bool operator==(const Request&) const = default;
    };
    // One choice of the scope picker.
    struct ScopeChoice {
        std::string label;
        std::optional<ProjectHistory::Scope> scope;
    };

    struct Services {
        MainLoop& loop;
        ThreadPool& workers;
        FileSystem& files;
        MeetingStore& store;
        PassagePlayer& audio;
        // Opens an entry's meeting at the passage of its moment.
        MeetingOpener& opener;
        Clipboard& clipboard;
        // Closes the sheet once an entry opened.
        ProjectHistoryWindow& window;
    };

    explicit ProjectHistorySheet(Services services);

    // Starts the sheet afresh on a scope (a person's linked meetings add their own choice).
    void open(std::optional<ProjectHistory::Scope> initialScope);
    // Stops loading; the next open starts afresh.
    void close();

    Published<std::uint64_t> revision{0};

    std::vector<ScopeChoice> scopeChoices() const;
    const std::optional<ProjectHistory::Scope>& scope() const { return scope_; }
    void setScope(std::optional<ProjectHistory::Scope> scope);
    std::optional<ProjectHistory::Kind> kind() const { return kind_; }
    void setKind(std::optional<ProjectHistory::Kind> kind);
    const std::string& query() const { return query_; }
    void setQuery(std::string query);
    void refresh();
    void showMore() {
        visibleLimit_ += page;
        changed();
    }

    bool loading() const { return loading_; }
    // The entries of the kind filter, and the first visibleLimit of them.
    std::vector<ProjectHistory::Entry> filtered() const;
    std::vector<ProjectHistory::Entry> shown() const;
    bool hasMore() const { return filtered().size() > visibleLimit_; }
    bool hasEarlierItems() const { return result_ && result_->hasEarlierItems; }
    // "<shown> shown · <notes> notes in scope".
    std::string footer() const;
    bool canCopy() const;
    bool copied() const { return copied_; }
    const std::optional<std::string>& error() const { return error_; }

    void copyShown();
    void openSource(const ProjectHistory::Entry& entry, bool play);

    // The statements of one request's scope, each recording file looked up once.
    static ProjectHistory::Result build(const Request& request, FileSystem& files, const MeetingRepository& repository,
                                        std::stop_token stop = {});

private:
    Request requestNow() const;
    void inputsChanged();
    Task<void> load(Request request);
    Task<void> copy(Request request, std::vector<ProjectHistory::Entry> entries);
    void changed() { revision.set(revision.get() + 1); }

    Services services_;
    bool open_ = false;
    std::optional<ProjectHistory::Scope> linkedScope_;
    std::optional<ProjectHistory::Scope> scope_;
    std::string query_;
    int refresh_ = 0;
    std::optional<ProjectHistory::Kind> kind_;
    std::optional<ProjectHistory::Result> result_;
    std::optional<Request> loadedRequest_;
    std::optional<Request> loadingFor_;
    bool loading_ = false;
    std::size_t visibleLimit_ = page;
    bool copied_ = false;
    std::optional<std::string> error_;
    Subscriptions subscriptions_;
    TaskScope loads_;
    TaskScope copies_;
};

}  // namespace nolt
