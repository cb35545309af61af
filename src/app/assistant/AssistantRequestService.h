// The app's side of changes asked by assistants: it applies the requests nolt-mcp files into
// the library's "local/requests" folder, keeps the allow-changes switch, and lists the recent
// changes with their undo.
//
// A drain handles every pending request, oldest first, one completely before the next: the
// change is noted beside the request, written to disk through the store's checked writes (a
// failed write answers "rejected", never "applied"), then the audit line is appended, then the
// result is written and the request moved into "done". A run stopped after the save and before
// the answer leaves the note; the next run finds the change in place (judged before it applies
// anything) and answers it as applied instead of applying it twice; one stopped after the audit
// line answers what the line says.
// The switch is read from its file at the moment of applying, so a request filed while changes
// were on, or dropped into the folder by anything else, is refused once they are off. Folder
// reads, the audit log and the result files are handled on the worker pool; the store is touched
// only on the main thread. Drains run at start (once the library has loaded), when a request
// file appears in the folder (one watch per service; the app's own result files wake nothing)
// and when the app becomes active, and never overlap: a wish to drain during one runs another
// after it. Nothing is applied while a library backup or restore runs.
//
// Threads: the main loop's; the loop, pool, store, file system and log must outlive the service.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/store/MeetingStore.h"
#include "core/assistant/AssistantAuditLog.h"
#include "core/assistant/AssistantRequestQueue.h"
#include "core/async/MainLoop.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"
#include "core/async/ThreadPool.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/files/FileSystem.h"
#include "core/files/FolderWatch.h"

namespace nolt {

class AssistantRequestService {
public:
    struct Services {
        MainLoop& loop;
        ThreadPool& workers;
        MeetingStore& store;
        FileSystem& files;
        DiagnosticLog& log;
    };

    static constexpr std::size_t recentLimit = 20;
    static constexpr double pruneAge = 2'592'000;  // 30 days
    static constexpr std::string_view unreadableReason = "Nolt could not read the request file.";
    static constexpr std::string_view replayReason = "This request was already applied.";

    // Reads the switch and the recent changes of the store's library.
    explicit AssistantRequestService(Services services);
    ~AssistantRequestService();
    AssistantRequestService(const AssistantRequestService&) = delete;
    AssistantRequestService& operator=(const AssistantRequestService&) = delete;

    // Whether assistants may make changes; set through setAllowsChanges.
    const Published<bool>& allowsChanges() const { return allowsChanges_; }
    // The last 20 entries that are not undo records, newest first.
    const Published<std::vector<AssistantAuditLog::Entry>>& recentChanges() const { return recentChanges_; }
    const Published<std::set<UUID>>& undoneIDs() const { return undoneIDs_; }

    // Stores the switch for nolt-mcp and this app; the same value writes nothing.
    void setAllowsChanges(bool allow);
    // Makes the folders, prunes answers older than 30 days, drains and starts the one watch;
    // later calls only drain.
    void start();
    // The app became active.
    void activated() { requestDrain(); }
    // Whether the recent entry with this id can be undone now, and undoes it.
    bool canUndo(const UUID& entryID) const;
    void undo(const UUID& entryID);

    // Drains now, or after the drain running; for tests and the triggers above.
    void requestDrain();
    // True while a drain or an undo runs.
    bool busy() const { return draining_ || undoing_ > 0; }

private:
    struct Plan;
    struct Outcome;
    struct Prepared;
    Task<void> drainLoop();
    Task<void> drainOnce();
    std::variant<Outcome, Prepared> prepare(const AssistantRequest& request, const std::set<UUID>& demoIDs);
    // Notes the change on disk, then saves it.
    Task<Outcome> process(const AssistantRequest& request, const std::set<UUID>& demoIDs);
    Outcome refuse(const AssistantRequest& request, std::string reason);
    const Meeting* editableMeeting(const UUID& id, const std::set<UUID>& demoIDs) const;
    bool canUndo(const AssistantAuditLog::Entry& entry) const;
    Task<void> undoEntry(AssistantAuditLog::Entry entry);
    Task<void> refresh();
    const AssistantAuditLog::Entry* recentEntry(const UUID& id) const;
    void logSaveFailure(ConstantText kind, int errorNumber) const;

    Services services_;
    std::filesystem::path root_;
    AssistantRequestQueue queue_;
    AssistantAuditLog audit_;
    Published<bool> allowsChanges_;
    Published<std::vector<AssistantAuditLog::Entry>> recentChanges_;
    Published<std::set<UUID>> undoneIDs_;
    bool started_ = false;
    bool draining_ = false;
    bool drainAgain_ = false;
    // Notes a stopped earlier run left are swept by the first drain only: this run removes its own.
    bool notesSwept_ = false;
    int undoing_ = 0;
    // What the watch's thread posts through: the service while it lives (cleared on the main
    // thread as it goes), and whether a wish to drain is already on its way.
    struct Wake {
        AssistantRequestService* service;
        std::atomic<bool> posted{false};
    };
    std::shared_ptr<Wake> wake_;
    Subscriptions subscriptions_;
    TaskScope tasks_;
    // Last: stopped (its thread joined) before anything it posts for goes.
    FolderWatch watch_;
};

}  // namespace nolt
