// The feed updater against a loopback feed, through the real HTTP transport: a feed signed by
// the configured key is checked, its newest build downloaded and verified, and only then
// offered; a bad signature, a truncated download, an altered download and a build that is not
// newer are never offered and leave nothing staged.
#include <gtest/gtest.h>

#include "app/capture/MemoryDefaults.h"
#include "app/updates/FeedUpdater.h"
#include "app/updates/InstallFolder.h"
#include "app/updates/UpdateInstallStep.h"
#include "app/updates/UpdateSettingsText.h"
#include "core/base/SHA256.h"
#include "core/async/ThreadPool.h"
#include "core/files/FreedesktopTrash.h"
#include "core/files/PosixFileSystem.h"
#include "platform/http/CurlHTTPTransport.h"
#include "support/FinishTask.h"
#include "support/TestSupport.h"
#include "support/app/RecordingUpdateDelegate.h"
#include "support/app/UpdateArchiveFixture.h"
#include "support/app/UpdateSigningKey.h"
#include "support/http/HTTPReplies.h"
#include "support/http/LoopbackHTTPServer.h"

namespace nolt {
namespace {

// Runs the feed updater on a manually driven loop, with real HTTP over loopback and real files in
// a temporary folder. A test publishes a feed text with its signature, routes the archive, builds
// an updater of build 52 and starts a check, then pumps the loop until a question is open or the
// delegate reports the end. Outcomes are read from the recording delegate, the prompt center and
// the staging folder. Routes must be in place before the check starts. The fixture's loop,
// transport, defaults and delegate outlive the updater, which is a local of each test.
class FeedUpdaterTest : public ::testing::Test {
protected:
    // 40,012 bytes: 40,000 times 'n' and a 12-character tail. It is not a real archive, so it
    // suits only install steps that record or read the file; the test that installs for real
    // builds its own zip.
    std::string archive = std::string(40'000, 'n') + "the new Nolt";

    // The feed's one item for `build`, pointing at /archive.
    std::string feed(std::string_view build, std::size_t length, std::string_view digest) {
        // The JSON is pasted together without escaping, so the arguments must hold no quotes or
        // backslashes. The version stays 2.0 whatever the build, which lets a test offer a higher
        // version with a lower build. The signature covers these exact bytes: build the text once
        // and pass the same string to both the signing and `publish`.
        return R"({"items":[{"version":"2.0","build":")" + std::string(build) + R"(","url":")" +
               server.url("/archive") + R"(","length":)" + std::to_string(length) + R"(,"sha256":")" +
               std::string(digest) + R"(","notes":"Faster search."}]})";
    }
    // Text and signature are separate arguments so that a test can pair a sound feed with a
    // signature made by another key.
    void publish(const std::string& text, const std::string& signature) {
        server.route("GET", "/feed.json", test::HTTPReplies::text(200, text));
        server.route("GET", "/feed.json.sig", test::HTTPReplies::text(200, signature));
    }

    // An updater of build 52 over the loopback feed; `install` and `relaunch` as given.
    std::unique_ptr<FeedUpdater> make(FeedUpdater::Install install = {}, std::function<void()> relaunch = {}) {
        // The updater trusts this fixture's `key` alone. Leaving `install` empty makes a copy that
        // cannot replace itself, for which `installsItself` is false.
        auto updater = std::make_unique<FeedUpdater>(loop, transport, files, defaults, prompts,
                                                     FeedUpdater::Config{.feedURL = server.url("/feed.json"),
                                                                         .publicKey = key.publicHex(),
                                                                         .currentVersion = "1.4",
                                                                         .currentBuild = "52",
                                                                         .stagingFolder = folder / "updates",
                                                                         .install = std::move(install),
                                                                         .relaunch = std::move(relaunch)});
        // Set before `start`, so that whatever the updater reports from then on lands in the
        // recorder.
        updater->setDelegate(delegate);
        // An EXPECT because the ASSERT macros return without a value, which a function that
        // returns the updater cannot do.
        EXPECT_TRUE(updater->start());
        return updater;
    }

    // Runs the person's check and expects it to end in `code` without asking the person or
    // keeping anything downloaded.
    void expectRefused(FeedUpdater& updater, int code) {
        EXPECT_FALSE(offered(updater));
        // Guards the dereference below. It leaves only this helper; the calling test goes on.
        ASSERT_TRUE(lastError);
        EXPECT_EQ(lastError->code, code);
        EXPECT_TRUE(staged.empty());
        EXPECT_TRUE(stagingIsEmpty());
    }

    // Runs a check until it either asks the person or ends; true when it asked.
    bool offered(FeedUpdater& updater, UpdateFramework::CheckKind kind = UpdateFramework::CheckKind::userInitiated) {
        if (kind == UpdateFramework::CheckKind::userInitiated) {
            updater.checkForUpdates();
        } else {
            updater.checkInBackground();
        }
        // Both ends count because a check may finish without a question, either refused or staged
        // silently. `finished` is not reset here: a test that checks more than once must clear it
        // first, or this wait ends at once on the earlier result. On a timeout the failure is
        // recorded and the prompt is still read.
        EXPECT_TRUE(
            loop.runUntil([&] { return finished || prompts.current().get() != nullptr; }, test::kServicePatience));
        return prompts.current().get() != nullptr;
    }

    void run(Task<void> task) {
        // Declared before the scope, so it is still alive when the scope and the task that sets it
        // are destroyed, also when the wait below times out.
        bool done = false;
        TaskScope scope(loop);
        scope.spawn(test::markDone(std::move(task), done));
        ASSERT_TRUE(loop.runUntil([&] { return done; }, test::kServicePatience));
    }

    bool stagingIsEmpty() {
        auto names = files.listFolder(folder / "updates", HiddenEntries::include);
        // A listing that fails counts as not empty, so a true answer means the folder could really
        // be read.
        return names && names->empty();
    }

    ManualLoop loop;
    PosixFileSystem files;
    test::LoopbackHTTPServer server;
    test::TemporaryDirectory folder;
    // Built from `files`, which therefore has to stay declared above it.
    CurlHTTPTransport transport{files};
    test::MemoryDefaults defaults;
    PromptCenter prompts;
    // What makes a signature good here. The bad-signature tests sign with a second instance, so
    // two instances must not share a key.
    test::UpdateSigningKey key;
    test::RecordingUpdateDelegate delegate;
    // The references from here on are views into `delegate` and must be declared after it.
    // Clearing or resetting one changes the delegate's own record.
    std::vector<UpdateItem>& staged = delegate.stagedItems;
    std::vector<std::string>& waitsForQuit = delegate.waitsForQuit;
    bool& finished = delegate.finished;
    std::optional<UpdateError>& lastError = delegate.lastError;
};

TEST_F(FeedUpdaterTest, aSignedNewerBuildIsDownloadedVerifiedAndThenOffered) {
    const std::string text = feed("60", archive.size(), SHA256::hexDigest(archive));
    publish(text, key.sign(text));
    server.route("GET", "/archive", test::HTTPReplies::resource(archive));
    std::unique_ptr<FeedUpdater> updater = make();
    ASSERT_TRUE(offered(*updater));
    EXPECT_EQ(prompts.current().get()->prompt().title, "Nolt 2.0 is ready to install");
    ASSERT_EQ(staged.size(), 1u);
    EXPECT_EQ(staged[0].build, "60");
    // The staged file is named after the build, 60, and not after the version, 2.0.
    EXPECT_EQ(files.readFile(folder / "updates" / "Nolt-60.update", 1 << 20), archive);
    // The check is not over while its question is open, so no second one may start. The same value
    // is true again at the end of the test, once the question is answered.
    EXPECT_FALSE(updater->canCheckForUpdates().get());
    EXPECT_TRUE(updater->lastCheck().get().has_value());

    // "Not Now" keeps the verified download for later.
    prompts.current().get()->answer(std::size_t{2});
    ASSERT_TRUE(loop.runUntil([&] { return finished; }, test::kServicePatience));
    // Declining is a normal end of the check and not an error.
    EXPECT_EQ(lastError, std::nullopt);
    EXPECT_TRUE(updater->stagedItem().has_value());
    EXPECT_TRUE(updater->canCheckForUpdates().get());
}

TEST_F(FeedUpdaterTest, aBadSignatureIsNeverOffered) {
    const std::string text = feed("60", archive.size(), SHA256::hexDigest(archive));
    // The feed is well formed and the archive matches it, so the foreign signature is the only
    // reason left to refuse.
    test::UpdateSigningKey other;
    publish(text, other.sign(text));
    // Served although it must not be fetched: the request list checked at the end proves that the
    // updater never asked for it.
    server.route("GET", "/archive", test::HTTPReplies::resource(archive));
    std::unique_ptr<FeedUpdater> updater = make();
    expectRefused(*updater, UpdateError::signatureFailed);
    // Nothing past the feed and its signature was fetched.
    for (const test::RecordedHTTPRequest& request : server.requests()) EXPECT_NE(request.target, "/archive");
}

TEST_F(FeedUpdaterTest, aTruncatedDownloadIsNeverOffered) {
    const std::string text = feed("60", archive.size(), SHA256::hexDigest(archive));
    publish(text, key.sign(text));
    // The feed promises 40,012 bytes and the reply breaks off early. The expected code is the
    // download's own failure, not the validation failure that a complete but wrong file gives.
    server.route("GET", "/archive", test::HTTPReplies::truncated(200, archive, 1000));
    std::unique_ptr<FeedUpdater> updater = make();
    expectRefused(*updater, UpdateError::downloadFailed);
}

TEST_F(FeedUpdaterTest, aDownloadThatIsNotTheSignedOneIsNeverOffered) {
    const std::string text = feed("60", archive.size(), SHA256::hexDigest(archive));
    publish(text, key.sign(text));
    std::string altered = archive;
    // Byte 100 lies inside the run of 'n', so this always changes the content while the length
    // stays 40,012. Only the digest can tell the two files apart.
    altered[100] = 'X';
    server.route("GET", "/archive", test::HTTPReplies::resource(altered));
    std::unique_ptr<FeedUpdater> updater = make();
    expectRefused(*updater, UpdateError::validationFailed);
}

TEST_F(FeedUpdaterTest, aDowngradeIsNeverOffered) {
    // Build 51 is below the running 52 although the feed's version 2.0 is above 1.4: the build
    // decides. Signature, length and digest are all right, so nothing else can cause the refusal.
    const std::string text = feed("51", archive.size(), SHA256::hexDigest(archive));
    publish(text, key.sign(text));
    server.route("GET", "/archive", test::HTTPReplies::resource(archive));
    std::unique_ptr<FeedUpdater> updater = make();
    expectRefused(*updater, UpdateError::noUpdate);
}

// A background check stages an update without asking only when automatic downloads are on and
// this copy can put it in place; otherwise it asks first and downloads nothing before that.
TEST_F(FeedUpdaterTest, aBackgroundCheckDownloadsOnlyWhatThePersonAllowed) {
    struct Case {
        const char* name;
        bool automaticDownloads;
        bool installStep;
        bool unattended;
    };
    const Case cases[] = {
        {"downloads on, replaceable copy", true, true, true},
        {"downloads off", false, true, false},
        {"downloads on, copy that cannot replace itself", true, false, false},
    };
    const std::string text = feed("60", archive.size(), SHA256::hexDigest(archive));
    publish(text, key.sign(text));
    server.route("GET", "/archive", test::HTTPReplies::resource(archive));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The delegate is shared by all the cases. A `finished` left true would end the next wait
        // before its check has done anything. `lastError` is not reset; only the unattended case
        // reads it, and that one runs first.
        staged.clear();
        waitsForQuit.clear();
        finished = false;
        // Declared before the updater, whose install step holds a reference to it.
        std::vector<UpdateItem> installed;
        FeedUpdater::Install install;
        if (c.installStep) {
            // A coroutine lambda keeps its captures in the closure and not in the coroutine frame,
            // so the function held by the updater must live until the task has finished.
            install = [&](std::filesystem::path, UpdateItem item) -> Task<std::expected<void, UpdateError>> {
                installed.push_back(item);
                co_return std::expected<void, UpdateError>{};
            };
        }
        std::unique_ptr<FeedUpdater> updater = make(install);
        // Set in every case, because the updaters of all the cases share one `defaults` object.
        updater->setAutomaticallyDownloads(c.automaticDownloads);
        EXPECT_EQ(updater->installsItself(), c.installStep);
        const bool asked = offered(*updater, UpdateFramework::CheckKind::background);
        EXPECT_EQ(asked, !c.unattended);
        if (c.unattended) {
            EXPECT_EQ(lastError, std::nullopt);
            // Build 60 is recorded as waiting for the quit, which sets a silently staged update
            // apart from a check that found nothing.
            EXPECT_EQ(waitsForQuit, std::vector<std::string>{"60"});
            EXPECT_EQ(files.readFile(folder / "updates" / "Nolt-60.update", 1 << 20), archive);
            // Unlike an open question, an update that waits for the quit does not hold up further
            // checks.
            EXPECT_TRUE(updater->canCheckForUpdates().get());
            // Nothing is put in place before the quit.
            EXPECT_TRUE(installed.empty());
            run(updater->installOnQuit());
            // Stops before the index below if the step did not run exactly once.
            ASSERT_EQ(installed.size(), 1u);
            EXPECT_EQ(installed[0].build, "60");
            EXPECT_TRUE(stagingIsEmpty());
        } else {
            // The question is open at this point, and still nothing has been downloaded.
            EXPECT_TRUE(staged.empty());
            EXPECT_TRUE(waitsForQuit.empty());
            EXPECT_TRUE(stagingIsEmpty());
            prompts.current().get()->answer(std::size_t{2});
            ASSERT_TRUE(loop.runUntil([&] { return finished; }, test::kServicePatience));
            EXPECT_TRUE(stagingIsEmpty());
            // Without an update waiting for the quit, quitting installs nothing.
            run(updater->installOnQuit());
            EXPECT_TRUE(installed.empty());
        }
        // The updater goes first, then the folder it staged into, so that the next case starts
        // with neither a live updater nor leftovers in the same place.
        updater.reset();
        std::filesystem::remove_all(folder / "updates");
    }
}

TEST_F(FeedUpdaterTest, aBadSignatureIsNeverStagedInTheBackground) {
    const std::string text = feed("60", archive.size(), SHA256::hexDigest(archive));
    test::UpdateSigningKey other;
    publish(text, other.sign(text));
    server.route("GET", "/archive", test::HTTPReplies::resource(archive));
    std::unique_ptr<FeedUpdater> updater =
        make([](std::filesystem::path, UpdateItem) -> Task<std::expected<void, UpdateError>> {
            co_return std::expected<void, UpdateError>{};
        });
    // Together with the install step above this meets both conditions for staging without asking,
    // so only the signature stands in the way.
    updater->setAutomaticallyDownloads(true);
    // No question alone would prove little, since a silent staging asks nothing either. The error
    // and the empty records below show that the check was refused.
    EXPECT_FALSE(offered(*updater, UpdateFramework::CheckKind::background));
    ASSERT_TRUE(lastError);
    EXPECT_EQ(lastError->code, UpdateError::signatureFailed);
    EXPECT_TRUE(staged.empty());
    EXPECT_TRUE(waitsForQuit.empty());
    EXPECT_TRUE(stagingIsEmpty());
}

TEST_F(FeedUpdaterTest, aMissingFeedSaysItsStatus) {
    // Nothing is published, so the server has no route for the feed and answers 404, the status
    // the message has to carry.
    std::unique_ptr<FeedUpdater> updater = make();
    EXPECT_FALSE(offered(*updater));
    ASSERT_TRUE(lastError);
    EXPECT_EQ(lastError->code, UpdateError::feedLoadFailed);
    EXPECT_EQ(lastError->description, "The update list could not be loaded (404)");
}

// The person's check downloads before it asks; a background one (automatic downloads off)
// downloads only once the person chose to install.
TEST_F(FeedUpdaterTest, choosingToInstallHandsOverTheVerifiedDownloadAndRestarts) {
    using Kind = UpdateFramework::CheckKind;
    const std::string text = feed("60", archive.size(), SHA256::hexDigest(archive));
    publish(text, key.sign(text));
    server.route("GET", "/archive", test::HTTPReplies::resource(archive));
    for (const Kind kind : {Kind::userInitiated, Kind::background}) {
        SCOPED_TRACE(kind == Kind::background ? "background" : "the person's");
        staged.clear();
        finished = false;
        // Optional, so that a step that never ran differs from one that was handed an empty file.
        std::optional<std::string> installed;
        bool relaunched = false;
        std::unique_ptr<FeedUpdater> updater = make(
            [&](std::filesystem::path file, UpdateItem) -> Task<std::expected<void, UpdateError>> {
                // Read inside the step, because the staging folder has been emptied by the time
                // the test looks. A failed read becomes an empty string, which cannot equal the
                // archive.
                installed = files.readFile(file, 1 << 20).value_or("");
                co_return std::expected<void, UpdateError>{};
            },
            [&] { relaunched = true; });
        ASSERT_TRUE(offered(*updater, kind));
        // The person's check has its file staged when it asks; the background one has an empty
        // folder and fetches the archive after the answer.
        EXPECT_EQ(stagingIsEmpty(), kind == Kind::background);
        prompts.current().get()->answer(std::size_t{0});
        // The restart comes after the install, so once it is seen the copied content and the
        // staging folder are final.
        ASSERT_TRUE(loop.runUntil([&] { return relaunched; }, test::kServicePatience));
        EXPECT_EQ(staged.size(), 1u);
        EXPECT_EQ(installed, archive);
        EXPECT_TRUE(stagingIsEmpty());
    }
}

TEST_F(FeedUpdaterTest, aRestartThatWorkKeepsWaitingAfterTheInstallRunsOnceTheAppIsIdle) {
    const std::string text = feed("60", archive.size(), SHA256::hexDigest(archive));
    publish(text, key.sign(text));
    server.route("GET", "/archive", test::HTTPReplies::resource(archive));
    // Idle when the person chooses to install; a recording has begun once the copy is in place.
    std::vector<std::function<void()>> asked;
    // Called before the install and again before the restart. The first call makes the size 1 and
    // returns false, so the install goes ahead; the second makes it 2 and returns true, which
    // holds the restart back. Each `resume` is kept because the held restart can go on only
    // through it.
    delegate.postpone = [&](std::function<void()> resume) {
        asked.push_back(std::move(resume));
        return asked.size() > 1;
    };
    bool installed = false;
    // A count, so that a second restart would show as 2.
    int relaunched = 0;
    std::unique_ptr<FeedUpdater> updater = make(
        [&](std::filesystem::path, UpdateItem) -> Task<std::expected<void, UpdateError>> {
            installed = true;
            co_return std::expected<void, UpdateError>{};
        },
        [&] { ++relaunched; });
    ASSERT_TRUE(offered(*updater));
    prompts.current().get()->answer(std::size_t{0});
    // Waits for the second question to the delegate and not for the restart, which cannot come
    // before `resume` is called.
    ASSERT_TRUE(loop.runUntil([&] { return asked.size() == 2; }, test::kServicePatience));
    EXPECT_TRUE(installed);
    EXPECT_EQ(relaunched, 0);
    // The wrapper resumes it once the app is idle.
    asked[1]();
    // Holds without running the loop again: the restart happens inside the `resume` call.
    EXPECT_EQ(relaunched, 1);
}

TEST_F(FeedUpdaterTest, withoutAnInstallStepChoosingToInstallSaysSoAndKeepsTheDownload) {
    const std::string text = feed("60", archive.size(), SHA256::hexDigest(archive));
    publish(text, key.sign(text));
    server.route("GET", "/archive", test::HTTPReplies::resource(archive));
    bool relaunched = false;
    const std::optional<UpdateError>& aborted = delegate.abortedWith;
    // An empty install step with a working relaunch, so a restart after the failed install would
    // be noticed.
    std::unique_ptr<FeedUpdater> updater = make({}, [&] { relaunched = true; });
    ASSERT_TRUE(offered(*updater));
    prompts.current().get()->answer(std::size_t{0});
    ASSERT_TRUE(loop.runUntil([&] { return aborted.has_value(); }, test::kServicePatience));
    EXPECT_EQ(aborted->code, UpdateError::installFailed);
    // The message must name the staging folder, so that the person can find the download that is
    // kept there.
    EXPECT_NE(aborted->description.find((folder / "updates").string()), std::string::npos) << aborted->description;
    EXPECT_FALSE(relaunched);
    EXPECT_FALSE(stagingIsEmpty());
}

TEST_F(FeedUpdaterTest, choosingToInstallPutsTheVerifiedArchiveInPlaceOfTheInstallFolder) {
    namespace fs = std::filesystem;
    const fs::path installed = folder / "Applications" / "Nolt";
    fs::create_directories(installed / "lib");
    fs::create_directories(installed / "bin");
    test::writeFile(installed / "bin" / "nolt", test::versionScript(UpdateSettingsText::versionLine("1.4", "52")));
    // The version is learned by running the program, so the script must be executable.
    fs::permissions(installed / "bin" / "nolt", fs::perms::owner_all);
    const std::string newLine = UpdateSettingsText::versionLine("2.0", "60");
    test::writeArchive(folder / "built.zip", test::installEntries(newLine));
    // Read back from disk because the feed's length and digest must describe the very bytes the
    // server sends.
    const std::string zipped = test::readFile(folder / "built.zip");
    const std::string text = feed("60", zipped.size(), SHA256::hexDigest(zipped));
    publish(text, key.sign(text));
    server.route("GET", "/archive", test::HTTPReplies::resource(zipped));

    // The pool, the trash and the step made from them are declared before the updater and so
    // outlive it.
    ThreadPool pool(1, "installer");
    // A trash in the test's own folder, outside Applications, so that nothing put there shows in
    // the listing at the end.
    FreedesktopTrash trash(files, folder / "Trash", ::getuid());
    const FeedUpdater::Install inPlace = UpdateInstallStep::inPlace(pool, files, trash, installed);
    std::vector<fs::path> handed;
    bool relaunched = false;
    std::unique_ptr<FeedUpdater> updater = make(
        [&](fs::path file, UpdateItem item) {
            // Records the path before it is moved into the real step, whose task is returned as it
            // is.
            handed.push_back(file);
            return inPlace(std::move(file), std::move(item));
        },
        [&] { relaunched = true; });
    ASSERT_TRUE(offered(*updater));
    prompts.current().get()->answer(std::size_t{0});
    ASSERT_TRUE(loop.runUntil([&] { return relaunched; }, test::kServicePatience));
    EXPECT_EQ(handed, std::vector<fs::path>{folder / "updates" / "Nolt-60.update"});
    EXPECT_EQ(InstallFolder::verify(files, installed, newLine), 0);
    // Hidden entries are included, so a leftover working folder or a set-aside old copy beside
    // Nolt would fail this.
    EXPECT_EQ(files.listFolder(folder / "Applications", HiddenEntries::include), (std::vector<std::string>{"Nolt"}));
    EXPECT_TRUE(stagingIsEmpty());
}

}  // namespace
}  // namespace nolt
