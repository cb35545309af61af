// The cloud center over a synced folder on disk: a recorder's own outbox seals captures into it
// with the key the center kept, the library is a fake that makes a meeting per import, and the
// keys are in a key store in memory.
#include <gtest/gtest.h>

#include "app/recorder/RecorderCloudCenter.h"
#include "core/async/ManualLoop.h"
#include "handoff/CloudCaptureOutbox.h"
#include "handoff/CloudHandoffKeys.h"
#include "handoff/HandoffEnvelope.h"
#include "handoff/HandoffFixtures.h"
#include "support/AsyncTesting.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"
#include "support/app/FakeFileQuestions.h"
#include "support/platform/MemoryKeyStore.h"

#include <map>

namespace nolt {
namespace {

namespace fs = std::filesystem;

struct CloudFixture final : CaptureLibrary {
    test::TemporaryDirectory home;
    ManualLoop loop;
    test::MemoryKeyStore keys;
    FileSystem& files = test::diskFiles();
    fs::path library = home / "Library";
    fs::path synced = home / "Sync";
    // The folder panel answers with `synced`.
    FakeFileQuestions fileQuestions;
    std::vector<FilePanelRequest>& panels = fileQuestions.asked;
    std::unique_ptr<RecorderCloudCenter> center;
    TaskScope scope{loop};
    // The meetings the fake library holds: capture id → (content digest, meeting).
    std::map<UUID, std::pair<std::string, UUID>> meetings;
    // The content digest an import of a capture gives.
    std::map<UUID, std::string> digests;
    std::vector<fs::path> imported;
    // Who began each import.
    std::vector<ImportStart> starts;
    bool backingUp = false;

    CloudFixture() {
        fs::create_directories(library);
        fs::create_directories(synced);
        fileQuestions.chosen = synced;
        make();
    }

    void make() {
        center.reset();
        center = std::make_unique<RecorderCloudCenter>(RecorderCloudCenter::Services{
            .loop = loop, .files = files, .keys = keys, .libraryRoot = library, .panels = fileQuestions});
        center->library.set(*this);
    }

    // The fake library.
    bool busy() const override { return backingUp; }
    std::optional<UUID> meetingFor(const UUID&) const override { return std::nullopt; }
    std::optional<UUID> meetingWith(const UUID& id, const std::string& digest) const override {
        const auto found = meetings.find(id);
        if (found == meetings.end() || found->second.first != digest) return std::nullopt;
        return found->second.second;
    }
    Task<void> import(fs::path bundle, ImportStart start) override {
        imported.push_back(bundle);
        starts.push_back(start);
        const UUID id = *UUID::parse(bundle.stem().string());
        const auto digest = digests.find(id);
        if (digest != digests.end() && !meetings.contains(id)) {
            const UUID meeting = UUID::random();
            fs::create_directories(library / "meetings" / meeting.text());
            test::writeFile(library / "meetings" / meeting.text() / "meeting.json", "{}");
            meetings[id] = {digest->second, meeting};
        }
        co_return;
    }
    std::vector<fs::path> durableFiles(const UUID& meeting) override {
        return {library / "meetings" / meeting.text() / "meeting.json"};
    }

    bool settle(const std::function<bool()>& done) { return loop.runUntil(done, 30.0); }
    // Runs what is due now, then waits for the cycle or switching-on under way to end.
    void finish() {
        loop.runUntil([] { return false; }, 0.05);
        ASSERT_TRUE(settle([&] { return !center->busy.get(); }));
    }
    void enable() {
        center->chooseFolder();
        center->setEnabled(true);
        finish();
    }

    template <class T>
    T await(Task<T> task) {
        std::optional<T> result;
        scope.spawn(test::storeResult(std::move(task), result));
        EXPECT_TRUE(settle([&] { return result.has_value(); }));
        return std::move(*result);
    }

    // The recorder's side: seals a capture with the keyring's key into the synced folder.
    struct Sent {
        UUID captureID;
        fs::path envelope;
    };
    Sent send() {
        const auto held = await(CloudHandoffKeys::readAll(keys));
        EXPECT_TRUE(held && !held->empty());
        const CloudHandoffLocation location = CloudHandoffLocation::resolve(files, synced).value();
        auto outbox = CloudCaptureOutbox::make(files, home / "recorder-outbox", loop.clock()).value();
        const CaptureBundle bundle = test::recordBundle(files, home / "recorder-captures", 2, 1);
        const CloudCaptureUpload upload = outbox->enqueue(bundle, held->front(), location.accountFingerprint).value();
        EXPECT_EQ(outbox->publishPending(location).value(), 1);
        digests[upload.captureID] = upload.contentSHA256;
        return {upload.captureID, location.inbox / HandoffEnvelope::fileName(upload.captureID)};
    }
    fs::path receipt(const UUID& id) const { return synced / "Documents/Inbox" / HandoffEnvelope::ackFileName(id); }
};

TEST(RecorderCloudCenterTest, SwitchingOnMakesTheIdentityOnceAndKeepsTheKeyAndSwitchingOffKeepsTheFingerprint) {
    CloudFixture fixture;
    RecorderCloudCenter& center = *fixture.center;
    EXPECT_EQ(center.status.get(), RecorderCloudCenter::statusOff);
    EXPECT_FALSE(center.preferences.get().enabled);

    // No folder chosen yet: nothing is made or kept.
    center.setEnabled(true);
    fixture.finish();
    EXPECT_EQ(center.error.get(), message(CloudHandoffError::unavailable));
    EXPECT_FALSE(center.preferences.get().enabled);
    EXPECT_TRUE(fixture.keys.items.empty());

    fixture.enable();
    EXPECT_EQ(center.error.get(), std::nullopt);
    EXPECT_EQ(center.status.get(), RecorderCloudCenter::statusReady);
    const fs::path identity = fixture.synced / ".nolt-cloud-identity";
    const std::string first = test::readFile(identity);
    const CloudHandoffPreferences on = center.preferences.get();
    EXPECT_TRUE(on.enabled);
    EXPECT_EQ(on.folder, fixture.synced.string());
    ASSERT_EQ(fixture.panels.size(), 1u);
    EXPECT_EQ(fixture.panels[0].kind, FilePanelRequest::Kind::chooseFolder);
    EXPECT_EQ(fixture.panels[0].message, RecorderCloudCenter::panelMessage);
    EXPECT_EQ(on.accountFingerprint, CloudHandoffLocation::resolve(fixture.files, fixture.synced)->accountFingerprint);
    EXPECT_EQ(fixture.keys.items.size(), 1u);

    // Switching on again makes neither a second identity nor a second key.
    center.setEnabled(true);
    fixture.finish();
    EXPECT_EQ(test::readFile(identity), first);
    EXPECT_EQ(fixture.keys.items.size(), 1u);
    EXPECT_EQ(center.preferences.get(), on);

    center.setEnabled(false);
    EXPECT_EQ(center.status.get(), RecorderCloudCenter::statusOff);
    EXPECT_FALSE(center.preferences.get().enabled);
    EXPECT_EQ(center.preferences.get().accountFingerprint, on.accountFingerprint);

    // What was kept is read back at the next launch, off, with the folder and fingerprint.
    fixture.make();
    CloudHandoffPreferences off = on;
    off.enabled = false;
    EXPECT_EQ(fixture.center->preferences.get(), off);
    EXPECT_EQ(fixture.center->status.get(), RecorderCloudCenter::statusOff);
}

TEST(RecorderCloudCenterTest, AReceivedEnvelopeIsImportedOnceMadeDurableAndAcknowledged) {
    CloudFixture fixture;
    fixture.enable();
    const auto sent = fixture.send();
    RecorderCloudCenter& center = *fixture.center;
    center.checkNow();
    fixture.finish();
    ASSERT_EQ(center.error.get(), std::nullopt);
    ASSERT_EQ(fixture.imported.size(), 1u);
    EXPECT_EQ(fixture.imported[0].filename(), sent.captureID.text() + ".noltcapture");
    EXPECT_TRUE(fixture.imported[0].string().starts_with(RecorderCloudCenter::inboxFolder(fixture.library).string()));
    EXPECT_TRUE(fs::exists(fixture.receipt(sent.captureID)));
    EXPECT_FALSE(fs::exists(sent.envelope));
    EXPECT_EQ(center.status.get(), RecorderCloudCenter::statusReady);

    // Later checks, the launch's included, neither import nor acknowledge it again.
    center.checkNow();
    fixture.finish();
    fixture.make();
    fixture.center->start();
    fixture.finish();
    EXPECT_EQ(fixture.imported.size(), 1u);
    EXPECT_EQ(fixture.center->status.get(), RecorderCloudCenter::statusReady);
}

TEST(RecorderCloudCenterTest, ACaptureWhoseImportMadeNoMeetingWaitsForCheckAgain) {
    CloudFixture fixture;
    fixture.enable();
    const auto sent = fixture.send();
    // Another version of the capture is in the library: its digest does not match.
    fixture.meetings[sent.captureID] = {"other", UUID::random()};
    RecorderCloudCenter& center = *fixture.center;
    // The loop that switching on started runs its next cycle 15 seconds after the first.
    fixture.loop.advance(RecorderCloudCenter::checkSeconds);
    fixture.finish();
    EXPECT_EQ(center.error.get(), std::string(RecorderCloudCenter::attentionNotice));
    EXPECT_EQ(fixture.imported.size(), 1u);
    EXPECT_FALSE(fs::exists(fixture.receipt(sent.captureID)));

    // The cycle after it skips it; "Check cloud recordings" tries again.
    fixture.loop.advance(RecorderCloudCenter::checkSeconds);
    fixture.finish();
    EXPECT_EQ(fixture.imported.size(), 1u);
    fixture.meetings.erase(sent.captureID);
    center.checkNow();
    fixture.finish();
    EXPECT_EQ(fixture.imported.size(), 2u);
    EXPECT_TRUE(fs::exists(fixture.receipt(sent.captureID)));
    EXPECT_EQ(center.error.get(), std::nullopt);
    // The loop's import arrived on its own; the check was the person's.
    EXPECT_EQ(fixture.starts, (std::vector{ImportStart::arrival, ImportStart::person}));
}

TEST(RecorderCloudCenterTest, AnEnvelopeStillDownloadingWaitsWithoutAnError) {
    CloudFixture fixture;
    fixture.enable();
    const auto sent = fixture.send();
    const std::string whole = test::readFile(sent.envelope);
    test::writeFile(sent.envelope, whole.substr(0, whole.size() / 2));
    RecorderCloudCenter& center = *fixture.center;
    center.checkNow();
    fixture.finish();
    EXPECT_EQ(center.status.get(), RecorderCloudCenter::statusWaiting);
    EXPECT_EQ(center.error.get(), std::nullopt);
    EXPECT_TRUE(fixture.imported.empty());

    // Once the sync tool finished, the next check receives it.
    test::writeFile(sent.envelope, whole);
    center.checkNow();
    fixture.finish();
    EXPECT_EQ(fixture.imported.size(), 1u);
    EXPECT_EQ(center.status.get(), RecorderCloudCenter::statusReady);
}

TEST(RecorderCloudCenterTest, AnotherFolderOrAReplacedIdentityAsksToBeConfirmed) {
    struct Case {
        const char* name;
        std::function<void(CloudFixture&)> change;
    };
    const std::vector<Case> cases{
        {"another folder",
         [](CloudFixture& f) {
             fs::create_directories(f.home / "Other");
             ASSERT_TRUE(CloudHandoffLocation::makeIdentity(f.files, f.home / "Other"));
             f.synced = f.home / "Other";
             f.fileQuestions.chosen = f.synced;
             f.center->chooseFolder();
         }},
        {"replaced identity",
         [](CloudFixture& f) { test::writeFile(f.synced / ".nolt-cloud-identity", "another device's identity"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloudFixture fixture;
        fixture.enable();
        c.change(fixture);
        RecorderCloudCenter& center = *fixture.center;
        center.checkNow();
        fixture.finish();
        EXPECT_EQ(center.error.get(), message(CloudHandoffError::accountChanged));
        EXPECT_TRUE(center.preferences.get().enabled);

        // Switching off and on confirms it; the next check receives again.
        center.setEnabled(false);
        center.setEnabled(true);
        fixture.finish();
        fixture.send();
        center.checkNow();
        fixture.finish();
        EXPECT_EQ(center.error.get(), std::nullopt);
        EXPECT_EQ(fixture.imported.size(), 1u);
    }
}

TEST(RecorderCloudCenterTest, NothingIsReceivedDuringABackupOrWithoutAKey) {
    CloudFixture fixture;
    fixture.enable();
    fixture.send();
    RecorderCloudCenter& center = *fixture.center;
    fixture.backingUp = true;
    center.checkNow();
    fixture.finish();
    EXPECT_TRUE(fixture.imported.empty());
    EXPECT_EQ(center.error.get(), std::nullopt);
    fixture.backingUp = false;

    // The key left the keyring: the cycle says so and receives nothing.
    fixture.keys.items.clear();
    center.checkNow();
    fixture.finish();
    EXPECT_EQ(center.error.get(), message(CloudHandoffError::keyMissing));
    EXPECT_TRUE(fixture.imported.empty());
}

}  // namespace
}  // namespace nolt
