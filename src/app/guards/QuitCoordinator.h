// How the app ends without losing a recording. With nothing recording a quit ends the app at
// once. While a recording or the audio check runs, a quit asks first ("Stop and Quit" or
// "Cancel"), except when the session is ending (logout, shutdown, a termination signal), when it
// does not ask and the window stops following the app first. Then the recording is stopped and
// saved without processing, the stop gets at most 8 s, every pending save is written, and only
// then does the app end (at once, without its teardown, when the session is ending). A quit
// asked for while the question is up or the stop runs changes nothing: the stop ends the app
// itself.
//
// Nothing is lost in silence: before the app ends every save is tried again, and when a meeting
// still cannot be saved (the disk is full, the folder read-only) the person is asked whether to
// quit anyway, losing those changes, or to stay ("Quit Anyway" or "Stay", UnsavedAtQuit) and
// free the space first. The session's end asks nothing: the teardown names each such meeting on
// the error output.
//
// The update wrapper, when there is one, has its say first: it refuses a quit it started to
// install while work runs; it has its staged update cancelled when the person quits while work
// runs (before a recording is stopped); and a quit while idle puts the update that waits for
// the quit in place before the app ends.
//
// Threads: the main loop's. Everything in Services, and the model, must outlive it.
#pragma once

#include <optional>
#include <vector>

#include "app/base/PromptCenter.h"
#include "app/guards/UnsavedAtQuit.h"
#include "app/pipeline/AppModel.h"
#include "core/async/Completion.h"
#include "core/async/DelayedCall.h"
#include "core/async/TaskScope.h"
#include "core/diagnostics/DiagnosticLog.h"

namespace nolt {

class QuitCoordinator {
public:
    static constexpr double stopLimit = 8;
    // What a stop at the session's end leaves of the system's wait for the app: the saves after
    // the stop and the process's end.
    static constexpr double sessionMargin = 1;

    // What the running app does for the quit path; the composition answers it.
    class Host {
    public:
        virtual ~Host() = default;
        // Brings the app to the front before it asks.
        virtual void raise() = 0;
        // Ends the app; called once, after the last save.
        virtual void terminate() = 0;
        // At a session's end, just before the stop: the window stops following the app, so
        // that the stop and its saves have the main thread to themselves instead of waiting
        // behind the views' redraws of every state the stop passes through. Nothing by default.
        virtual void leaveWindow() {}
        // Ends the process at once instead, once the stop for a session that is ending has
        // finished in time and every save is written: logind gives the app seconds, and what
        // the teardown has left to do (closing the window, joining pools, freeing memory) saves
        // nothing. terminate() by default.
        virtual void endAtOnce() { terminate(); }
        // How long the system waits for the app once the session ends (logind's
        // InhibitDelayMaxUSec, 5 s by default); none (the default): unknown.
        virtual std::optional<double> sessionLimit() const { return std::nullopt; }
    };

    struct Services {
        MainLoop& loop;
        PromptCenter& prompts;
        DiagnosticLog& log;
        Host& host;
    };

    // The update wrapper's answer to a quit.
    enum class UpdateAnswer { proceed, refuse, cancelStagedInstall };
    // The update wrapper's say in a quit; the updates area answers it (AppUpdater).
    class Updates {
    public:
        virtual ~Updates() = default;
        // For refuse, the wrapper has already been told that its quit waits.
        virtual UpdateAnswer answerQuit() = 0;
        virtual void cancelStagedInstallForQuit() = 0;
        // Runs in a quit that goes ahead while nothing records, before the app ends.
        virtual Task<void> installAtQuit() = 0;
    };

    // `model` is null when the library could not be opened: every quit then ends at once.
    QuitCoordinator(Services services, AppModel* model);
    QuitCoordinator(const QuitCoordinator&) = delete;
    QuitCoordinator& operator=(const QuitCoordinator&) = delete;

    // The session ends (logout, restart, shutdown): this and every later quit asks nothing.
    void sessionEnding() { sessionEnding_ = true; }
    // Set once the update wrapper exists; null withdraws it. It must outlive the coordinator or
    // be withdrawn first.
    void setUpdates(Updates* updates) { updates_ = updates; }
    // A quit: the window's close button or the quit command, or the session's end.
    void requestQuit();
    // A stop for quitting has begun; the app ends when it is done.
    bool stopping() const { return stopping_; }

    // How long a stop may take: 8 s, and at the session's end no more than the system waits
    // less the margin (half a second at least).
    static double stopLimitFor(bool sessionEnding, std::optional<double> sessionLimit);

    // The question before stopping: for a recording, or for the audio check alone.
    static Prompt confirmStopPrompt(bool checkingAudio);

private:
    // The end of a quit while nothing records, the update wrapper's answer heard.
    void quitIdle(UpdateAnswer update);
    Task<void> confirmUnsavedThenQuit(std::vector<UnsavedAtQuit::Entry> unsaved, UpdateAnswer update);
    // Asks whether to quit without the changes that could not be saved; false when the person
    // stays, or when the session's end went ahead meanwhile.
    Task<bool> askToQuitAnyway(std::vector<UnsavedAtQuit::Entry> unsaved);
    Task<void> confirmThenStop(bool checkingAudio);
    Task<void> stopThenQuit(ConstantText reason);
    Task<void> stopForQuit(Completion<bool> finished);
    Task<void> installThenQuit();

    Services services_;
    AppModel* model_;
    Updates* updates_ = nullptr;
    // The staged update goes before the recording is stopped for this quit.
    bool cancelUpdateBeforeStop_ = false;
    // The app is ending; only the update that waits for the quit is still put in place.
    bool ending_ = false;
    bool sessionEnding_ = false;
    bool asking_ = false;
    bool stopping_ = false;
    // The stop for quitting; stopped when the limit passes first.
    TaskScope stopTask_;
    TaskScope tasks_;
};

}  // namespace nolt
