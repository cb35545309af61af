// Updates downloaded in the background and installed when Nolt quits, end to end on virtual
// time: the feed updater's own daily check against a loopback signed feed, the update wrapper
// over the real app model (its recording is the real capture with scripted sources), the quit
// coordinator, and the staged installer replacing a real install folder.
#include "app/pipeline/AppModelFixture.h"

#include "app/guards/QuitCoordinator.h"
#include "app/updates/AppUpdater.h"
#include "app/updates/FeedUpdater.h"
#include "app/updates/InstallFolder.h"
#include "app/updates/UpdateInstallStep.h"
#include "app/updates/UpdateSettingsText.h"
#include "core/base/SHA256.h"
#include "platform/http/CurlHTTPTransport.h"
#include "support/FinishTask.h"
#include "support/app/FakeQuitHost.h"
#include "support/app/UpdateArchiveFixture.h"
#include "support/app/UpdateSigningKey.h"
#include "support/http/HTTPReplies.h"
#include "support/http/LoopbackHTTPServer.h"

namespace nolt::test {
namespace {

namespace fs = std::filesystem;

// Joins a feed updater, the app's update wrapper and the quit coordinator over the app model, and
// follows an update from the daily check to the quit. `SetUp` builds an install folder of build 52
// and publishes a signed build 60; `start` then wires the three objects together, so a test that
// changes a route or a default does it before `start`. The tests let the check run, request a
// quit, wait for the host to be terminated and then read the version from the install folder.
class InstallAtQuitTest : public AppModelFixture {
protected:
    void SetUp() override {
        AppModelFixture::SetUp();
        fs::create_directories(installed / "bin");
        fs::create_directories(installed / "lib");
        writeFile(installed / "bin" / "nolt", versionScript(oldLine));
        fs::permissions(installed / "bin" / "nolt", fs::perms::owner_all);
        // Built in the scratch folder itself, away from the Applications and staging folders whose
        // contents the tests check.
        writeArchive(scratch / "built.zip", installEntries(newLine));
        const std::string zipped = readFile(scratch / "built.zip");
        const std::string feed = R"({"items":[{"version":"2.0","build":"60","url":")" + server.url("/archive") +
                                 R"(","length":)" + std::to_string(zipped.size()) + R"(,"sha256":")" +
                                 SHA256::hexDigest(zipped) + R"("}]})";
        server.route("GET", "/feed.json", HTTPReplies::text(200, feed));
        // Signs the same string that is served above; a feed built a second time with any
        // difference would not match.
        server.route("GET", "/feed.json.sig", HTTPReplies::text(200, key.sign(feed)));
        server.route("GET", "/archive", HTTPReplies::resource(zipped));
        // Checked two days ago: the daily check is due at once and no first-launch grace holds it.
        updateDefaults.set("updatesLastCheck", -2 * 86'400.0);
        updateDefaults.set("updatesAutomaticallyDownload", true);
    }
    // The coordinator holds a plain pointer to the updater, so it goes first. `host` is declared
    // after both and would be destroyed before them if they were left to the destructor.
    void TearDown() override {
        quitting.reset();
        updater.reset();
    }

    // The updater of build 52 and the quit coordinator that asks it.
    void start() {
        auto framework = std::make_unique<FeedUpdater>(
            loop, transport, services.posix, updateDefaults, prompts,
            FeedUpdater::Config{
                .feedURL = server.url("/feed.json"),
                .publicKey = key.publicHex(),
                .currentVersion = "1.4",
                .currentBuild = "52",
                .stagingFolder = staging,
                .install = UpdateInstallStep::inPlace(services.workers, services.posix, services.trash, installed),
                .relaunch = [this] { ++relaunched; }});
        // Takes over the feed updater; from here on the tests reach it only through the wrapper.
        updater = std::make_unique<AppUpdater>(
            AppUpdater::Services{
                .loop = loop, .defaults = updateDefaults, .prompts = prompts, .work = model, .host = "127.0.0.1"},
            UpdateAvailability::on(), std::move(framework));
        quitting = std::make_unique<QuitCoordinator>(
            QuitCoordinator::Services{.loop = loop, .prompts = prompts, .log = services.log, .host = host}, model);
        // Connects the quit to the updates; this is the plain pointer that `TearDown` has to
        // respect.
        quitting->setUpdates(updater.get());
    }
    // Runs the daily check until it has finished.
    void runBackgroundCheck() {
        loop.runUntilIdle();
        // Waits for an outcome first, staged or failed. Being able to check may also be true
        // before the check has begun, so waiting for that alone could end too early; it serves
        // below to see the session closed. A check that stops to ask gives neither outcome and
        // needs its own wait.
        settle([&] { return updater->updateStaged() || updater->lastProblem.get().has_value(); });
        settle([&] { return updater->canCheckForUpdates.get(); });
    }
    bool stagingIsEmpty() {
        auto names = services.posix.listFolder(staging, HiddenEntries::include);
        return names && names->empty();
    }

    const std::string oldLine = UpdateSettingsText::versionLine("1.4", "52");
    const std::string newLine = UpdateSettingsText::versionLine("2.0", "60");
    fs::path installed = scratch / "Applications" / "Nolt";
    fs::path staging = scratch / "updates";
    // The server, transport, key and defaults stand above the updater that uses them, so they are
    // built before it and destroyed after it.
    LoopbackHTTPServer server;
    CurlHTTPTransport transport{services.posix};
    UpdateSigningKey key;
    MemoryDefaults updateDefaults;
    std::unique_ptr<AppUpdater> updater;
    std::unique_ptr<QuitCoordinator> quitting;
    FakeQuitHost host;
    // A view of the host's own count, so it must stay declared below `host`.
    const int& terminated = host.terminated;
    int relaunched = 0;
};

TEST_F(InstallAtQuitTest, theDailyCheckStagesTheUpdateWithoutAskingAndAnIdleQuitInstallsIt) {
    start();
    runBackgroundCheck();
    EXPECT_TRUE(updater->updateStaged());
    EXPECT_FALSE(question());
    EXPECT_EQ(updater->lastProblem.get(), std::nullopt);
    EXPECT_FALSE(stagingIsEmpty());
    // Nothing is replaced while Nolt runs.
    EXPECT_EQ(InstallFolder::verify(services.files, installed, oldLine), 0);

    quitting->requestQuit();
    settle([&] { return terminated > 0; });
    // The wait ends at the first termination; this checks that there was exactly one.
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(InstallFolder::verify(services.files, installed, newLine), 0);
    // Only the new copy may remain beside where the old one stood, with hidden leftovers counted
    // too.
    EXPECT_EQ(services.posix.listFolder(installed.parent_path(), HiddenEntries::include),
              std::vector<std::string>{"Nolt"});
    EXPECT_TRUE(stagingIsEmpty());
    // The update waited for the quit: the new copy starts the next time the person opens Nolt.
    EXPECT_EQ(relaunched, 0);
}

TEST_F(InstallAtQuitTest, quittingWhileRecordingCancelsTheStagedInstallAndTheQuitGoesOn) {
    start();
    runBackgroundCheck();
    // Without a staged update the rest would pass without showing that anything was cancelled.
    ASSERT_TRUE(updater->updateStaged());
    // Started after the staging, so that the quit meets a recording and a waiting update together.
    const UUID id = recordingMeeting();

    quitting->requestQuit();
    // The quit asks before it ends a recording; the loop has to run for that question to be open
    // when it is answered.
    loop.runUntilIdle();
    answer(0);
    settle([&] { return terminated > 0; });
    // Runs whatever is still pending, so that a late install or a second termination would show in
    // the checks below.
    loop.runUntilIdle();
    EXPECT_EQ(terminated, 1);
    EXPECT_FALSE(model->activeID.get());
    // The quit finished the recording properly: the meeting is kept and ready.
    EXPECT_EQ(meeting(id).state, Meeting::State::ready);
    // The waiting update is dropped along with its downloaded file, and the install folder still
    // holds build 52.
    EXPECT_FALSE(updater->updateStaged());
    EXPECT_TRUE(stagingIsEmpty());
    EXPECT_EQ(InstallFolder::verify(services.files, installed, oldLine), 0);
    EXPECT_EQ(relaunched, 0);
}

TEST_F(InstallAtQuitTest, withAutomaticDownloadsOffNothingIsStagedAndTheQuitInstallsNothing) {
    // Replaces the value from `SetUp`, before `start` hands the defaults to the updater.
    updateDefaults.set("updatesAutomaticallyDownload", false);
    start();
    loop.runUntilIdle();
    // With automatic downloads off the check stops at a question, so the test waits for that and
    // not with `runBackgroundCheck`, which expects a staged update or a problem.
    settle([&] { return question() != nullptr; });
    EXPECT_FALSE(updater->updateStaged());
    EXPECT_TRUE(stagingIsEmpty());
    answer(2);
    // Lets the declined check close before the quit is requested, so the quit does not run into an
    // unfinished session.
    settle([&] { return updater->canCheckForUpdates.get(); });

    quitting->requestQuit();
    settle([&] { return terminated > 0; });
    EXPECT_EQ(InstallFolder::verify(services.files, installed, oldLine), 0);
    EXPECT_TRUE(stagingIsEmpty());
}

TEST_F(InstallAtQuitTest, anUpdateSignedByAnotherKeyIsNeverStaged) {
    UpdateSigningKey other;
    const std::string feed = R"({"items":[{"version":"2.0","build":"60","url":")" + server.url("/archive") +
                             R"(","length":1,"sha256":"00"}]})";
    // Takes the place of the feed and signature published in `SetUp`. The feed still names the
    // newer build 60, but its signature comes from a key the updater was not given.
    server.route("GET", "/feed.json", HTTPReplies::text(200, feed));
    server.route("GET", "/feed.json.sig", HTTPReplies::text(200, other.sign(feed)));
    start();
    runBackgroundCheck();
    EXPECT_FALSE(updater->updateStaged());
    // A background failure is kept as the last problem and raises no question.
    EXPECT_EQ(updater->lastProblem.get(), UpdateCheckProblem::notVerified);
    EXPECT_FALSE(question());
    EXPECT_TRUE(stagingIsEmpty());

    quitting->requestQuit();
    // The refused update must not hold up the quit, which goes through and leaves the old copy as
    // it was.
    settle([&] { return terminated > 0; });
    EXPECT_EQ(InstallFolder::verify(services.files, installed, oldLine), 0);
}

}  // namespace
}  // namespace nolt::test
