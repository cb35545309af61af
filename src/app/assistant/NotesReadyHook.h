// Runs the person's chosen script each time a meeting's notes are ready, with the meeting's
// Markdown recap on standard input: a hook is an executable file in "$XDG_CONFIG_HOME/Nolt/hooks"
// (else "~/.config/Nolt/hooks"), chosen by its name. It is started directly, never through a
// shell, in a process group of its own; a hook not owned by this user, or that other users may
// change (writable by its group or by anyone, or a link), is refused. A run longer than 600 s is
// stopped (SIGTERM, then SIGKILL), and the outcome of the last run is kept in memory. Runs are
// neither queued nor refused: notes ready during a run start another; `running` stays true until
// the last one ends.
//
// The switch and the name live in the computer's defaults ("NotesReadyShortcutEnabled", off by
// default, and "NotesReadyShortcutName", empty for none chosen) and are read at each use.
//
// Threads: the main loop's; scripts run and the folder is listed on the hook's own workers, so a
// long script never holds the app's pool. The loop, defaults and file system must outlive it.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/base/Published.h"
#include "app/pipeline/NotesReadyListener.h"
#include "app/store/MeetingStore.h"
#include "core/async/MainLoop.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"
#include "core/async/ThreadPool.h"
#include "core/base/Timestamp.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/files/FileSystem.h"
#include "platform/defaults/Defaults.h"

namespace nolt {

class NotesReadyHook final : public NotesReadyListener {
public:
    struct Outcome {
        bool succeeded = false;
        // The script's standard output on success; otherwise why it failed.
        std::string message;
        // When the run ended (set by run()).
        Timestamp at;
        bool operator==(const Outcome&) const = default;
    };

    static constexpr std::string_view enabledKey = "NotesReadyShortcutEnabled";
    static constexpr std::string_view nameKey = "NotesReadyShortcutName";
    static constexpr std::chrono::seconds runLimit{600};
    static constexpr std::chrono::seconds listLimit{30};

    NotesReadyHook(MainLoop& loop, Defaults& defaults, FileSystem& files, DiagnosticLog& log,
                   std::filesystem::path folder = defaultFolder());
    // Stops the scripts still running.
    ~NotesReadyHook();
    NotesReadyHook(const NotesReadyHook&) = delete;
    NotesReadyHook& operator=(const NotesReadyHook&) = delete;

    // "$XDG_CONFIG_HOME/Nolt/hooks" when that variable holds an absolute path, else
    // "~/.config/Nolt/hooks".
    static std::filesystem::path defaultFolder();
    const std::filesystem::path& folder() const { return folder_; }

    const Published<bool>& running() const { return running_; }
    const Published<std::optional<Outcome>>& lastOutcome() const { return lastOutcome_; }

    bool enabled() const;
    void setEnabled(bool on);
    // The chosen name, trimmed; empty when none is chosen.
    std::string name() const;
    void setName(const std::string& name);

    // The app model's hook: the notes of `meeting` were written and saved.
    void notesReady(const Meeting& meeting, MeetingStore& store) override;
    // The hooks in the folder, by name; empty when it cannot be read.
    Task<std::vector<std::string>> available();
    // Runs the hook named `name` with `input`; sets `running` and `lastOutcome`.
    Task<Outcome> run(std::string name, std::string input);
    // Makes the folder (for "Open Hooks Folder"), private to this user.
    void makeFolder();

    // The recap handed to a hook: the stored meeting's Markdown (title, date, decisions and action
    // items marked confirmed or unverified), else "# <title>", a blank line and the AI notes.
    static std::string recap(const Meeting& meeting, MeetingStore& store, FileSystem& files);
    // Starts `program` and feeds it `input`; blocking, for a worker. Never fails: every failure
    // is an unsuccessful outcome. `limit` bounds the whole run; `grace` the wait after SIGTERM;
    // `stop` set ends the run early.
    static Outcome launch(FileSystem& files, const std::filesystem::path& program, const std::string& input,
                          std::chrono::milliseconds limit, const std::atomic<bool>& stop,
                          std::chrono::milliseconds grace = std::chrono::seconds(2));
    // Why `program` may not run, or none when it may.
    static std::optional<std::string> refusal(FileSystem& files, const std::filesystem::path& program);

private:
    Task<void> runIfEnabled(std::string input);

    MainLoop& loop_;
    Defaults& defaults_;
    FileSystem& files_;
    DiagnosticLog& log_;
    std::filesystem::path folder_;
    std::chrono::milliseconds limit_ = runLimit;
    Published<bool> running_{false};
    Published<std::optional<Outcome>> lastOutcome_;
    int runs_ = 0;
    // Set as the hook goes, before its workers are joined.
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
    ThreadPool workers_{2, "app.nolt.Nolt.hooks"};
    TaskScope tasks_;
};

}  // namespace nolt
