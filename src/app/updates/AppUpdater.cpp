/*
 * Stands between the update framework and the rest of the app: it answers the framework's delegate
 * calls, mirrors its state into published values, and decides when a check, a relaunch or a quit
 * may go ahead. The decisions rest on the activity reported by services_.work. Work that has to
 * wait is remembered as a flag or a callback, and one shared idle watch takes it up again once the
 * idle clock agrees. A few flags (staged, relaunching, cancelled for quit, user-initiated) carry
 * what one callback learned to later ones, so the order in which they are set matters.
 */
#include "app/updates/AppUpdater.h"

#include <syslog.h>

#include "core/async/Awaitables.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "platform/defaults/Defaults.h"

namespace nolt {

namespace {

AppUpdater* latest = nullptr;

using Kind = UpdateFramework::CheckKind;

void log(ConstantText event, DiagnosticLevel level = DiagnosticLevel::info, DiagnosticFields fields = {}) {
    DiagnosticLog::event(DiagnosticCategory::updates, event, level, fields);
}

DiagnosticFields reason(UpdateBlocker blocker) {
    return {{DiagnosticField::reason, DiagnosticValue::token(UpdateBlockers::logReason(blocker))}};
}

DiagnosticFields itemFields(const UpdateItem& item) {
    return {{DiagnosticField::version, DiagnosticValue::version(item.version)},
            {DiagnosticField::build, DiagnosticValue::version(item.build)}};
}

}  // namespace

AppUpdater::AppUpdater(Services services, UpdateAvailability initial, std::unique_ptr<UpdateFramework> framework)
    : availability(std::move(initial)), services_(std::move(services)), launchedAt_(now()), retry_(services_.loop),
      watch_(services_.loop), alerts_(services_.loop) {
    betaUpdates_.set(services_.defaults.get<bool>(betaChannelKey).value_or(false));
    latest = this;
    // When updates are off or no framework was given, framework_ stays null. The settings below
    // can still be changed and kept, and checkForUpdates() explains instead of checking.
    if (!availability.get().isOn() || !framework) return;
    framework->setDelegate(*this);
    // On a failed start the local framework is destroyed on return, and availability turns to off
    // with the reason that checkForUpdates() later shows.
    if (std::expected<void, UpdateError> started = framework->start(); !started) {
        availability.set(UpdateAvailability::off(std::string(couldNotStart) + started.error().description));
        return;
    }
    framework_ = std::move(framework);
    // The framework's current values are copied once by hand; the observers below then carry the
    // later changes.
    automaticallyChecks_.set(framework_->automaticallyChecks());
    automaticallyDownloads_.set(framework_->automaticallyDownloads());
    canCheckForUpdates.set(framework_->canCheckForUpdates().get());
    lastCheck.set(framework_->lastCheck().get());
    observers_ += framework_->canCheckForUpdates().observe([this](bool can) { canCheckForUpdates.set(can); });
    observers_ +=
        framework_->lastCheck().observe([this](const std::optional<Timestamp>& when) { lastCheck.set(when); });
}

AppUpdater::~AppUpdater() {
    // An updater made later may have taken over the pointer, and destroying the older one must not
    // clear it.
    if (latest == this) latest = nullptr;
}

AppUpdater* AppUpdater::current() { return latest; }

std::set<std::string> AppUpdater::allowedChannels() const {
    // Read from the current setting on each call, so a switch of the beta setting counts from the
    // next time the channels are asked for. An empty set means that no extra channel is allowed.
    return betaUpdates_.get() ? std::set<std::string>{"beta"} : std::set<std::string>{};
}

std::optional<std::string> AppUpdater::feedOverride() const {
    const auto* on = std::get_if<UpdateAvailability::On>(&availability.get().state);
    return on ? on->feedOverride : std::nullopt;
}

void AppUpdater::staged(const UpdateItem& item) {
    log("update.staged", DiagnosticLevel::info, itemFields(item));
    updateStaged_ = true;
}

void AppUpdater::willInstallOnQuit(const UpdateItem&) { updateStaged_ = true; }

void AppUpdater::willInstall(const UpdateItem& item) {
    log("update.installing", DiagnosticLevel::info, itemFields(item));
    // From here a quit counts as the update's own, which quitDecision() passes to the gate.
    // Pending saves are flushed at once because the app is about to be replaced.
    relaunchingForUpdate_ = true;
    if (services_.work) services_.work->flushPendingSaves();
}

void AppUpdater::willRelaunch() {
    // Flushes again, for edits made since willInstall().
    if (services_.work) services_.work->flushPendingSaves();
}

void AppUpdater::choice(UpdateFramework::Choice choice) {
    using Choice = UpdateFramework::Choice;
    const ConstantText result = choice == Choice::install   ? ConstantText("install")
                                : choice == Choice::skip    ? ConstantText("skip")
                                : choice == Choice::dismiss ? ConstantText("dismiss")
                                                            : ConstantText("other");
    log("update.choice", DiagnosticLevel::info, {{DiagnosticField::result, DiagnosticValue::token(result)}});
    // A skipped update no longer makes a quit count as having an installation pending.
    if (choice == Choice::skip) updateStaged_ = false;
    // Choosing to install makes the rest of the session the person's own, even if a background
    // check found the update, and showError() words later errors accordingly.
    if (choice == Choice::install) checkIsUserInitiated_ = true;
}

void AppUpdater::setAutomaticallyChecks(bool on) {
    // Forwards to the framework only when set() returns true, so a value that is already in place
    // is not sent again.
    if (!automaticallyChecks_.set(on) || !framework_) return;
    framework_->setAutomaticallyChecks(on);
}

void AppUpdater::setAutomaticallyDownloads(bool on) {
    if (!automaticallyDownloads_.set(on) || !framework_) return;
    framework_->setAutomaticallyDownloads(on);
}

void AppUpdater::setBetaUpdates(bool on) {
    betaUpdates_.set(on);
    services_.defaults.set(betaChannelKey, on);
}

// Returning nothing lets the check run; returning an error puts it off. A check the person asked
// for passes at once, while a background check must first clear the grace period after launch and
// then the activity gate. Each refusal also arranges the later attempt.
std::optional<UpdateError> AppUpdater::mayCheck(Kind kind) {
    checkIsUserInitiated_ = kind == Kind::userInitiated;
    log("check.requested", DiagnosticLevel::info,
        {{DiagnosticField::userInitiated, DiagnosticValue::boolean(checkIsUserInitiated_)}});
    if (checkIsUserInitiated_) return std::nullopt;
    const double elapsed = now() - launchedAt_;
    // The grace applies only while no check has ever been recorded. Were it 60 seconds, a check 20
    // seconds after launch would be put off with 40 remaining.
    if (!framework_->lastCheck().get() && elapsed < firstCheckGrace) {
        retryFirstCheck(firstCheckGrace - elapsed);
        log("check.deferred", DiagnosticLevel::info,
            {{DiagnosticField::reason, DiagnosticValue::token("firstCheckGrace")}});
        return UpdateError::updater(UpdateError::firstCheckGrace,
                                    "Nolt's first update check waits until it has been open a while.");
    }
    const UpdateActivity activity = services_.work ? services_.work->updateActivity() : UpdateActivity{};
    const UpdateGate::Decision decision = UpdateGate::relaunch(activity);
    if (const auto* wait = std::get_if<UpdateGate::Wait>(&decision)) {
        // Remembers that a check is owed; idleTick() starts it once the idle clock, reset here, is
        // satisfied.
        checkWhenIdle_ = true;
        resetIdleClock();
        watchForIdle();
        log("check.deferred", DiagnosticLevel::info, reason(wait->blocker));
        return UpdateError::updater(UpdateError::busy, UpdateBlockers::deferralSentence(wait->blocker));
    }
    return std::nullopt;
}

void AppUpdater::retryFirstCheck(double after) {
    // One retry at a time: further refusals during the grace period add no second timer.
    if (firstCheckRetry_) return;
    firstCheckRetry_ = true;
    retry_.spawn([this, after]() -> Task<void> {
        // The extra second carries the retry past the end of the grace period, so mayCheck()
        // doesn't refuse it again for arriving a moment early.
        co_await sleepFor(after + 1);
        const bool stopped = co_await cancelled();
        if (stopped) co_return;
        // Cleared before the check starts, so that a refusal of that check can schedule a new
        // retry. The automatic setting is read only now, as it may have been turned off during the
        // wait.
        firstCheckRetry_ = false;
        if (automaticallyChecks_.get() && framework_) framework_->checkInBackground();
    });
}

void AppUpdater::watchForIdle() {
    // A deferred check, a postponed installation and a refused quit share this one loop. Callers
    // reset the idle clock themselves, so a call while the loop runs still restarts the wait.
    if (idleWatch_) return;
    idleWatch_ = true;
    watch_.spawn([this]() -> Task<void> {
        for (;;) {
            co_await sleepFor(idleTickInterval, MainLoop::Precision::precise);
            const bool stopped = co_await cancelled();
            if (stopped) co_return;
            const bool finished = idleTick();
            if (finished) co_return;
        }
    });
}

// Returns true when the watch is over, which ends the loop in watchForIdle(), and false to be
// called again after the next interval.
bool AppUpdater::idleTick() {
    const UpdateActivity activity = services_.work ? services_.work->updateActivity() : UpdateActivity{};
    if (postponedInstall_) {
        // What stands in the way can change while waiting, for instance from one kind of work to
        // another, so the message is renewed on each tick. With no blocker left the last message
        // stays until the clock agrees.
        if (const std::optional<UpdateBlocker> blocker = UpdateBlockers::first(activity)) {
            waitingMessage.set(std::string(UpdateBlockers::waitingMessage(*blocker)));
        }
    }
    if (!idleClock_.observe(activity, now())) return false;
    // Cleared before anything is resumed, because a resumed check may be refused again and must
    // then be able to start a new watch.
    idleWatch_ = false;
    // A postponed installation goes before a deferred check, and checkWhenIdle_ is left as it was.
    // Saves are flushed and the relaunch flag is set before the callback, since the callback may
    // bring the quit with it.
    if (postponedInstall_) {
        if (services_.work) services_.work->flushPendingSaves();
        relaunchingForUpdate_ = true;
        waitingMessage.set(std::string("Installing the update…"));
        postponedInstall_();
    } else if (checkWhenIdle_) {
        checkWhenIdle_ = false;
        if (framework_) framework_->checkInBackground();
    }
    return true;
}

// True means that `resume` is kept and called later from idleTick(); false lets the relaunch go on
// now, with saves flushed and the coming quit marked as the update's. Either way the update counts
// as staged.
bool AppUpdater::shouldPostponeRelaunch(std::function<void()> resume) {
    updateStaged_ = true;
    const UpdateActivity activity = services_.work ? services_.work->updateActivity() : UpdateActivity{};
    if (const std::optional<UpdateBlocker> blocker = UpdateBlockers::first(activity)) {
        log("update.postponed", DiagnosticLevel::info, reason(*blocker));
        postponedInstall_ = std::move(resume);
        // Until the restart resumes, a quit is the person's own (willInstall marked it ours).
        relaunchingForUpdate_ = false;
        waitingMessage.set(std::string(UpdateBlockers::waitingMessage(*blocker)));
        resetIdleClock();
        watchForIdle();
        return true;
    }
    if (services_.work) services_.work->flushPendingSaves();
    relaunchingForUpdate_ = true;
    return false;
}

void AppUpdater::cycleFinished(const std::optional<UpdateError>& error) {
    if (framework_) lastCheck.set(framework_->lastCheck().get());
    // Errors of the updater's own domain, such as the deferrals mayCheck() returns, are not failed
    // checks: they write no log entry here and leave lastProblem alone.
    if (error && error->domain == UpdateError::Domain::updater) {
        checkIsUserInitiated_ = false;
        return;
    }
    if (error) {
        DiagnosticFields fields = DiagnosticLog::errorFields(error->errorCode());
        fields.set(DiagnosticField::result, DiagnosticValue::token("error"));
        log("check.finished", DiagnosticLevel::warning, fields);
        // classify() may find no problem to name, and then this clears the previous one.
        lastProblem.set(UpdateCheckProblems::classify(*error));
    } else {
        log("check.finished", DiagnosticLevel::info, {{DiagnosticField::result, DiagnosticValue::token("ok")}});
        lastProblem.set(std::nullopt);
    }
    checkIsUserInitiated_ = false;
}

void AppUpdater::aborted(const UpdateError& error) {
    log("update.aborted", DiagnosticLevel::warning, DiagnosticLog::errorFields(error.errorCode()));
    const std::optional<UpdateCheckProblem> problem = UpdateCheckProblems::classify(error);
    // An error without a classification is logged but leaves lastProblem standing, unlike in
    // cycleFinished().
    if (!problem) return;
    lastProblem.set(problem);
    const std::string name(UpdateCheckProblems::caseName(*problem));
    ::syslog(LOG_WARNING, "Nolt update check failed (%s): %s", name.c_str(), error.description.c_str());
}

// An error takes one of three ways: nothing after an installation was cancelled for a quit, the
// framework's standard alert when it has no classification, or this app's own presentation, which
// may turn out to be no alert at all.
Task<void> AppUpdater::showError(UpdateError error) {
    if (cancelledInstallForQuit_) co_return;
    const std::optional<UpdateCheckProblem> problem = UpdateCheckProblems::classify(error);
    if (!problem) {
        std::optional<std::pair<std::string, std::string>> standard =
            framework_ ? framework_->standardAlert(error, checkIsUserInitiated_) : std::nullopt;
        if (standard) {
            const std::string title = standard->first;
            const std::string message = standard->second;
            co_await alert(title, message);
        }
        co_return;
    }
    const UpdateCheckProblems::Presentation presentation =
        UpdateCheckProblems::presentation(*problem, checkIsUserInitiated_, services_.host);
    // The framework's session is dismissed before the alert is awaited, and also when the
    // presentation shows none, so it doesn't stay open behind the message.
    if (framework_) framework_->dismissInstallation();
    if (const auto* shown = std::get_if<UpdateCheckProblems::Alert>(&presentation)) {
        co_await alert(shown->title, shown->message);
    }
}

Task<void> AppUpdater::alert(std::string title, std::string message) {
    Prompt prompt{.kind = Prompt::Kind::alert, .title = std::move(title), .message = std::move(message)};
    prompt.buttons = {{"OK", PromptButton::Role::primary}};
    (void)co_await services_.prompts.ask(Question<std::size_t>(std::move(prompt), 0));
}

void AppUpdater::checkForUpdates() {
    if (framework_) {
        framework_->checkForUpdates();
        return;
    }
    std::string reason = availability.get().offReason();
    // The reason is empty when availability says on but no framework was given, and the general
    // text then stands in.
    if (reason.empty()) reason = std::string(UpdateAvailability::notSetUp);
    alerts_.spawn(alert("Updates are off", std::move(reason)));
}

UpdateGate::QuitDecision AppUpdater::quitDecision() const {
    const UpdateActivity activity = services_.work ? services_.work->updateActivity() : UpdateActivity{};
    // An installation is pending once an update is staged or while the framework has a session
    // running, even if nothing has been staged yet.
    const bool pending = updateStaged_ || (framework_ && framework_->sessionInProgress());
    return UpdateGate::quit(activity, relaunchingForUpdate_, pending);
}

void AppUpdater::updateQuitWasRefused(UpdateBlocker blocker) {
    log("update.quitRefused", DiagnosticLevel::info, reason(blocker));
    // The relaunch didn't happen, so the next quit is the person's own again unless the update
    // resumes first.
    relaunchingForUpdate_ = false;
    waitingMessage.set(std::string(UpdateBlockers::waitingMessage(blocker)));
    resetIdleClock();
    watchForIdle();
}

void AppUpdater::cancelStagedInstallForQuit() {
    log("update.cancelledForQuit");
    // Set before the dismissal below, so that an error the dismissal brings up is swallowed by
    // showError() and installAtQuit() does nothing.
    cancelledInstallForQuit_ = true;
    updateStaged_ = false;
    // Without this an idle tick before the exit could still resume the installation.
    postponedInstall_ = nullptr;
    // The staged installation is the machinery's own download; nothing else was registered.
    if (framework_) framework_->dismissInstallation();
}

Task<void> AppUpdater::installAtQuit() {
    if (!framework_ || cancelledInstallForQuit_) co_return;
    co_await framework_->installOnQuit();
}

// Not a plain query: a refusal also sets the waiting message and starts the idle watch. A
// cancelled installation is only reported, and cancelStagedInstallForQuit() remains a separate
// call.
QuitCoordinator::UpdateAnswer AppUpdater::answerQuit() {
    using Answer = QuitCoordinator::UpdateAnswer;
    const UpdateGate::QuitDecision decision = quitDecision();
    if (const auto* refused = std::get_if<UpdateGate::Refuse>(&decision)) {
        updateQuitWasRefused(refused->blocker);
        return Answer::refuse;
    }
    return std::holds_alternative<UpdateGate::CancelStagedInstall>(decision) ? Answer::cancelStagedInstall
                                                                             : Answer::proceed;
}

}  // namespace nolt
