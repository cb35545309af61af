// When the automatic update check runs, with the feed updater under the app's update wrapper on
// virtual time: a check the wrapper refuses (the first launch's grace, a recording) is asked
// again by the refusal's own retry, never by a timer that falls due at once, and the person's
// check still runs when asked.
#include <gtest/gtest.h>

#include "app/capture/MemoryDefaults.h"
#include "app/updates/AppUpdater.h"
#include "app/updates/FeedUpdater.h"
#include "core/async/ManualLoop.h"
#include "core/files/PosixFileSystem.h"
#include "platform/http/CurlHTTPTransport.h"
#include "support/FinishTask.h"
#include "support/TestSupport.h"
#include "support/app/UpdateSigningKey.h"
#include "support/http/LoopbackHTTPServer.h"

namespace nolt {
namespace {

// The feed updater as the wrapper sees it, counting what the wrapper's gate answers. A gate
// asked more often than any schedule could ask within a test turns automatic checks off, so
// that a timer firing again and again ends in a failed count instead of a hung test.
class CountingFramework final : public UpdateFramework {
    // The wrapper's delegate, its gate counted.
    class CountingDelegate final : public Delegate {
    public:
        explicit CountingDelegate(CountingFramework& counts) : counts_(counts) {}

        std::optional<UpdateError> mayCheck(CheckKind kind) override {
            std::optional<UpdateError> refused = wrapped->mayCheck(kind);
            ++(refused ? counts_.refusals : counts_.allowed);
            if (counts_.refusals + counts_.allowed >= runaway) counts_.inner_->setAutomaticallyChecks(false);
            return refused;
        }
        std::set<std::string> allowedChannels() const override { return wrapped->allowedChannels(); }
        std::optional<std::string> feedOverride() const override { return wrapped->feedOverride(); }
        void staged(const UpdateItem& item) override { wrapped->staged(item); }
        void willInstallOnQuit(const UpdateItem& item) override { wrapped->willInstallOnQuit(item); }
        bool shouldPostponeRelaunch(std::function<void()> resume) override {
            return wrapped->shouldPostponeRelaunch(std::move(resume));
        }
        void willInstall(const UpdateItem& item) override { wrapped->willInstall(item); }
        void willRelaunch() override { wrapped->willRelaunch(); }
        void choice(Choice choice) override { wrapped->choice(choice); }
        void cycleFinished(const std::optional<UpdateError>& error) override { wrapped->cycleFinished(error); }
        void aborted(const UpdateError& error) override { wrapped->aborted(error); }
        Task<void> showError(UpdateError error) override { return wrapped->showError(std::move(error)); }

        Delegate* wrapped = &Delegate::standIn();

    private:
        CountingFramework& counts_;
    };

public:
    static constexpr int runaway = 50;

    explicit CountingFramework(std::unique_ptr<FeedUpdater> inner) : inner_(std::move(inner)) {}

    void setDelegate(Delegate& delegate) override {
        counting_.wrapped = &delegate;
        inner_->setDelegate(counting_);
    }
    std::expected<void, UpdateError> start() override { return inner_->start(); }
    const Published<bool>& canCheckForUpdates() const override { return inner_->canCheckForUpdates(); }
    const Published<std::optional<Timestamp>>& lastCheck() const override { return inner_->lastCheck(); }
    bool automaticallyChecks() const override { return inner_->automaticallyChecks(); }
    void setAutomaticallyChecks(bool on) override { inner_->setAutomaticallyChecks(on); }
    bool automaticallyDownloads() const override { return inner_->automaticallyDownloads(); }
    void setAutomaticallyDownloads(bool on) override { inner_->setAutomaticallyDownloads(on); }
    bool sessionInProgress() const override { return inner_->sessionInProgress(); }
    void checkForUpdates() override { inner_->checkForUpdates(); }
    void checkInBackground() override { inner_->checkInBackground(); }
    void dismissInstallation() override { inner_->dismissInstallation(); }
    bool installsItself() const override { return inner_->installsItself(); }
    Task<void> installOnQuit() override { return inner_->installOnQuit(); }
    std::optional<std::pair<std::string, std::string>> standardAlert(const UpdateError& error,
                                                                     bool userInitiated) const override {
        return inner_->standardAlert(error, userInitiated);
    }

    int refusals = 0;
    int allowed = 0;

private:
    CountingDelegate counting_{*this};
    std::unique_ptr<FeedUpdater> inner_;
};

class UpdateCheckScheduleTest : public ::testing::Test, private UpdateWork {
protected:
    // The wrapper over a feed updater with a feed and key set, as a configured copy starts.
    void launch() {
        auto feed = std::make_unique<FeedUpdater>(loop, transport, files, defaults, prompts,
                                                  FeedUpdater::Config{.feedURL = server.url("/feed.json"),
                                                                      .publicKey = key.publicHex(),
                                                                      .currentVersion = "1.4",
                                                                      .currentBuild = "52",
                                                                      .stagingFolder = folder / "updates"});
        auto counting = std::make_unique<CountingFramework>(std::move(feed));
        framework = counting.get();
        updater = std::make_unique<AppUpdater>(
            AppUpdater::Services{
                .loop = loop, .defaults = defaults, .prompts = prompts, .work = this, .host = "127.0.0.1"},
            UpdateAvailability::on(), std::move(counting));
    }

    // Moves virtual time by `seconds` in steps of one second.
    void pass(double seconds) {
        for (double done = 0; done < seconds; done += 1) loop.advance(1);
    }

    // Lets a check that went out end against the loopback feed (which has nothing published).
    void settle() {
        ASSERT_TRUE(loop.runUntil([&] { return !framework->sessionInProgress(); }, test::kServicePatience));
    }

    ManualLoop loop;
    PosixFileSystem files;
    test::LoopbackHTTPServer server;
    test::TemporaryDirectory folder;
    CurlHTTPTransport transport{files};
    test::MemoryDefaults defaults;
    PromptCenter prompts;
    test::UpdateSigningKey key;
    UpdateActivity activity;
    CountingFramework* framework = nullptr;
    std::unique_ptr<AppUpdater> updater;

private:
    UpdateActivity updateActivity() const override { return activity; }
    void flushPendingSaves() override {}
};

TEST_F(UpdateCheckScheduleTest, theFirstLaunchAsksOnceThenChecksWhenTheGraceIsOver) {
    launch();
    pass(600);
    EXPECT_EQ(framework->refusals, 1);
    EXPECT_EQ(framework->allowed, 0);
    pass(AppUpdater::firstCheckGrace + 2 - 600);
    EXPECT_EQ(framework->allowed, 1);
    settle();
    pass(3 * 3'600);
    EXPECT_EQ(framework->refusals, 1);
    EXPECT_EQ(framework->allowed, 1);
    framework->checkForUpdates();
    EXPECT_EQ(framework->allowed, 2);
    settle();
}

TEST_F(UpdateCheckScheduleTest, aCheckDueDuringARecordingWaitsForTheAppToBeIdle) {
    defaults.set("updatesLastCheck", -(FeedUpdater::checkInterval + 60));
    activity.recording = true;
    launch();
    pass(2 * 3'600);
    EXPECT_EQ(framework->allowed, 0);
    // The idle watch asks once; the daily timer comes back after its pause and is refused too.
    EXPECT_LE(framework->refusals, 3);
    activity = {};
    pass(AppUpdater::settle + 4);
    EXPECT_EQ(framework->allowed, 1);
    settle();
    const int refusals = framework->refusals;
    pass(3 * 3'600);
    EXPECT_EQ(framework->refusals, refusals);
    EXPECT_EQ(framework->allowed, 1);
}

}  // namespace
}  // namespace nolt
