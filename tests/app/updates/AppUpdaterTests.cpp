// The update wrapper's gate on virtual time, over a scripted update machinery: the first
// automatic check waits out its grace, a busy app defers checks and installations until it has
// been idle for 15 s, and the quit path refuses, cancels or lets a quit through as the quit
// rule says.
#include <gtest/gtest.h>

#include "app/capture/MemoryDefaults.h"
#include "app/updates/AppUpdater.h"
#include "core/async/ManualLoop.h"
#include "support/AsyncTesting.h"
#include "support/app/ScriptedUpdateFramework.h"

namespace nolt {
namespace {

using ScriptedFramework = test::ScriptedUpdateFramework;

// Runs an AppUpdater by hand, with the test in the part of the person, the clock and the update
// machinery. make() hands the updater a scripted framework, whose hooks the test then calls as the
// machinery would. The fixture is also the updater's UpdateWork, so setting `activity` decides
// whether the app looks busy, and `flushes` counts the requests to save. Timed work moves on only
// when the test advances the loop. make() reads lastCheck, so a test that wants another value sets
// it first.
class AppUpdaterTest : public ::testing::Test, private UpdateWork {
protected:
    void make(UpdateAvailability availability = UpdateAvailability::on()) {
        auto owned = std::make_unique<ScriptedFramework>();
        // The updater takes ownership below; this plain pointer is good only while the updater
        // keeps the framework. The flag set on the next line lives in the fixture and can be read
        // even after the framework is gone.
        framework = owned.get();
        framework->gone = &frameworkGone;
        framework->last.set(lastCheck);
        updater = std::make_unique<AppUpdater>(
            AppUpdater::Services{
                .loop = loop, .defaults = defaults, .prompts = prompts, .work = this, .host = "u.example.com"},
            std::move(availability), std::move(owned));
    }

    // Moves virtual time by `seconds` in steps of one second.
    void pass(double seconds) {
        // A fraction counts as a whole step: pass(2.5) advances 3 seconds.
        for (double done = 0; done < seconds; done += 1) loop.advance(1);
    }

    ManualLoop loop;
    test::MemoryDefaults defaults;
    PromptCenter prompts;
    UpdateActivity activity;
    // By default a check has already been made, so the grace before a first check applies only
    // where a test resets this.
    std::optional<Timestamp> lastCheck = Timestamp(0);
    int flushes = 0;
    ScriptedFramework* framework = nullptr;
    bool frameworkGone = false;
    // Declared after the loop, the defaults and the prompts it uses, so it is destroyed before
    // them.
    std::unique_ptr<AppUpdater> updater;

private:
    UpdateActivity updateActivity() const override { return activity; }
    void flushPendingSaves() override { ++flushes; }
};

TEST_F(AppUpdaterTest, theFirstAutomaticCheckWaitsOutItsGraceAndThePersonsNever) {
    lastCheck.reset();
    make();
    pass(10);
    framework->checkInBackground();
    ASSERT_EQ(framework->refusals.size(), 1u);
    EXPECT_EQ(framework->refusals[0].code, UpdateError::firstCheckGrace);
    // Being told to wait is not a failed check, so no problem is kept.
    EXPECT_EQ(updater->lastProblem.get(), std::nullopt);
    framework->checkForUpdates();
    EXPECT_EQ(framework->userChecks, 1);
    // 10 + 1'790 makes 1'800 s since the start, and the check has still not run; the 2 s further
    // down bring it.
    pass(1'790);
    EXPECT_EQ(framework->backgroundChecks, 0);
    // A date from the person's check must not cancel the automatic check that is already waiting.
    framework->last.set(Timestamp(5));  // the person's check left a date behind
    pass(2);
    EXPECT_EQ(framework->backgroundChecks, 1);
}

TEST_F(AppUpdaterTest, aPendingFirstCheckRetryEndsQuietlyWhenAutomaticChecksAreOff) {
    lastCheck.reset();
    make();
    framework->checkInBackground();
    updater->setAutomaticallyChecks(false);
    EXPECT_FALSE(framework->checks);
    // As long as in the test above, 10 + 1'790 + 2, so a retry that was still alive would have run
    // by now.
    pass(1'802);
    EXPECT_EQ(framework->backgroundChecks, 0);
}

TEST_F(AppUpdaterTest, aCheckDuringARecordingRunsSixteenToEighteenSecondsAfterTheAppIsIdle) {
    make();
    activity.recording = true;
    framework->checkInBackground();
    ASSERT_EQ(framework->refusals.size(), 1u);
    EXPECT_EQ(framework->refusals[0].code, UpdateError::busy);
    EXPECT_EQ(framework->refusals[0].description, "Nolt checks for updates after this recording finishes.");
    // Far more than the 18 s an idle app needs, so it is the recording that holds the check back.
    pass(60);
    EXPECT_EQ(framework->backgroundChecks, 0);
    // The whole value is replaced, so recording is false again. Going straight from one kind of
    // work to the other must not count as idle time.
    activity = {.processing = true};  // processing follows the recording
    pass(60);
    EXPECT_EQ(framework->backgroundChecks, 0);
    activity = {};
    // 15 s of idleness is still too early; 3 s later, at 18 s, the check has run.
    pass(15);
    EXPECT_EQ(framework->backgroundChecks, 0);
    pass(3);
    EXPECT_EQ(framework->backgroundChecks, 1);
    pass(60);
    // The deferred check is used up once it has run and doesn't repeat.
    EXPECT_EQ(framework->backgroundChecks, 1);
}

TEST_F(AppUpdaterTest, aRestartToInstallWaitsForIdlenessAndTellsWhy) {
    make();
    activity.processing = true;
    int installs = 0;
    // True tells the machinery to wait. The updater keeps the callback and calls it itself when
    // the app is idle.
    EXPECT_TRUE(framework->hooks->shouldPostponeRelaunch([&installs] { ++installs; }));
    EXPECT_TRUE(updater->updateStaged());
    EXPECT_EQ(updater->waitingMessage.get(), "Update ready — installs when Nolt finishes processing.");
    pass(4);
    // Processing is still set as well, so the new message shows that a recording is named first
    // when both are going on.
    activity.recording = true;  // a recording starts meanwhile: the next tick says so
    pass(2);
    EXPECT_EQ(updater->waitingMessage.get(), "Update ready — installs when this recording ends.");
    activity = {};
    // 14 s is short of the 15 s of idleness; with 4 more the installation has run, exactly once.
    pass(14);
    EXPECT_EQ(installs, 0);
    pass(4);
    EXPECT_EQ(installs, 1);
    EXPECT_EQ(updater->waitingMessage.get(), "Installing the update…");
    EXPECT_TRUE(updater->relaunchingForUpdate());
    EXPECT_GE(flushes, 1);
}

TEST_F(AppUpdaterTest, aPersonsQuitGoesOnWhileTheRestartAfterAnInstallationWaits) {
    make();
    framework->hooks->willInstall(UpdateItem{.version = "1.5", .build = "60"});
    activity.recording = true;  // began while the copy was put in place
    EXPECT_TRUE(framework->hooks->shouldPostponeRelaunch([] {}));
    // As the restart is only waiting, a quit now counts as the person's own, which is why the
    // answer below is to cancel and not to refuse.
    EXPECT_FALSE(updater->relaunchingForUpdate());
    // The person's quit: the recording is stopped and saved, never refused.
    EXPECT_EQ(updater->quitDecision(), UpdateGate::QuitDecision(UpdateGate::CancelStagedInstall{}));
}

TEST_F(AppUpdaterTest, anIdleAppRestartsToInstallAtOnce) {
    make();
    // False lets the machinery relaunch at once. Unsaved work has to be flushed within this call,
    // before the app goes away.
    EXPECT_FALSE(framework->hooks->shouldPostponeRelaunch([] {}));
    EXPECT_TRUE(updater->relaunchingForUpdate());
    EXPECT_EQ(flushes, 1);
}

TEST_F(AppUpdaterTest, quitsFollowTheQuitRule) {
    make();
    EXPECT_EQ(updater->quitDecision(), UpdateGate::QuitDecision(UpdateGate::Proceed{}));
    framework->hooks->staged(UpdateItem{.version = "1.5", .build = "60"});
    EXPECT_EQ(updater->quitDecision(), UpdateGate::QuitDecision(UpdateGate::Proceed{}));  // idle
    activity.processing = true;
    // A staged update alone lets the quit proceed; staged and busy together cancel the
    // installation.
    EXPECT_EQ(updater->quitDecision(), UpdateGate::QuitDecision(UpdateGate::CancelStagedInstall{}));
    updater->cancelStagedInstallForQuit();
    EXPECT_EQ(framework->dismissals, 1);
    EXPECT_FALSE(updater->updateStaged());
    // The app is still busy, but with nothing staged any more there is nothing to cancel.
    EXPECT_EQ(updater->quitDecision(), UpdateGate::QuitDecision(UpdateGate::Proceed{}));
}

TEST_F(AppUpdaterTest, theUpdatersOwnQuitIsRefusedWhenARecordingHasBegun) {
    make();
    // Puts the updater into its relaunching state. In that state a recording makes it refuse the
    // quit, where a quit by the person would only cancel the staged update.
    EXPECT_FALSE(framework->hooks->shouldPostponeRelaunch([] {}));
    activity.recording = true;
    EXPECT_EQ(updater->quitDecision(), UpdateGate::QuitDecision(UpdateGate::Refuse{UpdateBlocker::recording}));
    // Ends the relaunching state and goes back to waiting, with the message for the blocker it is
    // given.
    updater->updateQuitWasRefused(UpdateBlocker::recording);
    EXPECT_FALSE(updater->relaunchingForUpdate());
    EXPECT_EQ(updater->waitingMessage.get(), "Update ready — installs when this recording ends.");
}

TEST_F(AppUpdaterTest, anUpdateThatWaitsForTheQuitInstallsInAnIdleQuitAndIsCancelledInABusyOne) {
    using Answer = QuitCoordinator::UpdateAnswer;
    make();
    // Used through the interface that a QuitCoordinator knows, not through the updater's own type.
    QuitCoordinator::Updates& hooks = *updater;
    EXPECT_TRUE(updater->installsItself());
    framework->hooks->willInstallOnQuit(UpdateItem{.version = "1.5", .build = "60"});
    EXPECT_TRUE(updater->updateStaged());
    // Runs the asynchronous installation to its end on the manual loop. `done` is declared before
    // the scope because the spawned task writes to it by reference.
    auto installAtQuit = [&] {
        bool done = false;
        TaskScope scope(loop);
        scope.spawn(test::markDone(hooks.installAtQuit(), done));
        loop.runUntilIdle();
        EXPECT_TRUE(done);
    };
    EXPECT_EQ(hooks.answerQuit(), Answer::proceed);
    installAtQuit();
    EXPECT_EQ(framework->quitInstalls, 1);

    activity.processing = true;
    EXPECT_EQ(hooks.answerQuit(), Answer::cancelStagedInstall);
    hooks.cancelStagedInstallForQuit();
    EXPECT_EQ(framework->dismissals, 1);
    EXPECT_FALSE(updater->updateStaged());
    // Once cancelled, nothing is put in place.
    installAtQuit();
    // Still the one installation from the idle quit above.
    EXPECT_EQ(framework->quitInstalls, 1);
}

TEST_F(AppUpdaterTest, aRefusedQuitTellsWhyThroughTheQuitHooks) {
    make();
    EXPECT_FALSE(framework->hooks->shouldPostponeRelaunch([] {}));
    activity.recording = true;
    // This one call does what quitDecision() and updateQuitWasRefused() do in two steps: it
    // refuses, leaves the relaunching state and sets the message.
    EXPECT_EQ(updater->answerQuit(), QuitCoordinator::UpdateAnswer::refuse);
    EXPECT_FALSE(updater->relaunchingForUpdate());
    EXPECT_EQ(updater->waitingMessage.get(), "Update ready — installs when this recording ends.");
}

TEST_F(AppUpdaterTest, aFailedCheckIsKeptAsItsProblemUntilOneGoesThrough) {
    make();
    // The scripted result holds for each check until it is reset, so the second check goes through
    // only after reset().
    framework->result = UpdateError::framework(UpdateError::feedLoadFailed, "not there (404)");
    framework->checkForUpdates();
    EXPECT_EQ(updater->lastProblem.get(), UpdateCheckProblem::notPublished);
    framework->result.reset();
    framework->checkForUpdates();
    EXPECT_EQ(updater->lastProblem.get(), std::nullopt);
}

TEST_F(AppUpdaterTest, withUpdatesOffNoMachineryRunsAndTheCommandSaysWhy) {
    make(UpdateAvailability::off(std::string(UpdateAvailability::notSetUp)));
    EXPECT_FALSE(updater->canCheckForUpdates.get());
    // The machinery is let go of unstarted.
    EXPECT_TRUE(frameworkGone);
    updater->checkForUpdates();
    // The prompt is looked at only after the loop has run what the command left on it.
    loop.runUntilIdle();
    ASSERT_TRUE(prompts.current().get());
    EXPECT_EQ(prompts.current().get()->prompt().title, "Updates are off");
    EXPECT_EQ(prompts.current().get()->prompt().message, UpdateAvailability::notSetUp);
    // An updater whose updates are off is still the current one, so the command can find it and
    // explain.
    EXPECT_EQ(AppUpdater::current(), updater.get());
}

TEST_F(AppUpdaterTest, machineryThatCannotStartTurnsUpdatesOff) {
    auto owned = std::make_unique<ScriptedFramework>();
    // Set before the updater exists, as its constructor already starts the machinery; that is why
    // make() is not used here.
    owned->startFailure = UpdateError::framework(UpdateError::installFailed, "No room.");
    updater = std::make_unique<AppUpdater>(AppUpdater::Services{loop, defaults, prompts, nullptr, "h"},
                                           UpdateAvailability::on(), std::move(owned));
    // The reason is a fixed opening followed by the description of the start error.
    EXPECT_EQ(updater->availability.get().offReason(), "Updates couldn't start: No room.");
}

TEST_F(AppUpdaterTest, theBetaSwitchIsRememberedAndChoosesTheChannels) {
    make();
    EXPECT_TRUE(framework->hooks->allowedChannels().empty());
    updater->setBetaUpdates(true);
    // The hook answers from the present setting, so the switch takes effect without a new updater
    // or framework.
    EXPECT_EQ(framework->hooks->allowedChannels(), std::set<std::string>{"beta"});
    EXPECT_EQ(defaults.get<bool>(AppUpdater::betaChannelKey), true);
}

}  // namespace
}  // namespace nolt
