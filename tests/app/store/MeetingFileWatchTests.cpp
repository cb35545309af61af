// Which of a meeting's recordings and materials have their files: looked at on the workers only,
// when first asked, when the recordings change and again once the interval has passed; what the
// last look found answers meanwhile.
#include "app/store/MeetingFileWatch.h"

#include <future>
#include <thread>

#include "StoreFixture.h"
#include "core/base/ManualClock.h"
#include "core/storage/StorageTestSupport.h"
#include "support/app/LibraryEdits.h"

namespace nolt::test {
namespace {

class MeetingFileWatchTest : public StoreFixture {
protected:
    void SetUp() override {
        open();
        // Every name the watch looks at is looked at off the test's (the window's) thread.
        looked.beforeLook = [this](const std::filesystem::path& name) {
            EXPECT_NE(std::this_thread::get_id(), window) << "looked at " << name << " on the window's thread";
            ++looks;
        };
        watch = std::make_unique<MeetingFileWatch>(loop, lookers, looked, *store);
    }
    void TearDown() override { watch.reset(); }

    const Meeting& meeting(const UUID& id) { return *store->meeting(id); }
    // Once every look started so far has ended: the one worker takes jobs in turn.
    void lookedSoFar() {
        loop.runUntilIdle();
        std::promise<void> done;
        lookers.submit([&] { done.set_value(); });
        done.get_future().wait();
        loop.runUntilIdle();
    }
    // The names of the recordings and materials `found` holds.
    std::set<std::string> names(const UUID& id, const MeetingFileWatch::Found& found) {
        std::set<std::string> listed;
        for (const AudioArtifact& recording : meeting(id).audio) {
            if (found.recordings.contains(recording.id)) listed.insert(recording.relativePath);
        }
        for (const MeetingAttachment& material : meeting(id).attachments) {
            const auto file = found.materials.find(material.id);
            if (file == found.materials.end()) continue;
            EXPECT_EQ(file->second, *store->repository().attachmentURL(meeting(id), material));
            listed.insert(material.relativePath);
        }
        return listed;
    }
    // What a look asked for now answers at its end.
    std::optional<MeetingFileWatch::Found> lookNow(const UUID& id) {
        std::optional<MeetingFileWatch::Found> found;
        finish([](MeetingFileWatch& watch, UUID meetingID, std::optional<MeetingFileWatch::Found>& into) -> Task<void> {
            into = co_await watch.look(meetingID);
        }(*watch, id, found));
        return found;
    }
    std::filesystem::path fileOf(const UUID& id, const std::string& name) {
        return store->repository().directory(id) / name;
    }
    UUID materialIn(const UUID& id, const std::string& name) {
        MeetingAttachment material;
        material.displayName = "Slides";
        material.relativePath = name;
        LibraryEdits::change(*store, id, [&](Meeting& m) { m.attachments.push_back(material); });
        put(fileOf(id, name), "%PDF");
        return material.id;
    }

    const std::thread::id window = std::this_thread::get_id();
    ThreadPool lookers{1, "file-watch"};
    HookedFileSystem looked{files};
    std::atomic<int> looks = 0;
    std::unique_ptr<MeetingFileWatch> watch;
};

TEST_F(MeetingFileWatchTest, theAnswerFollowsTheFilesOnDiskAndTheMeetingsRecordings) {
    const UUID id = store->create(MeetingCaptureMode::thisComputer).id;
    LibraryEdits::addRecording(*store, id, AudioArtifact::Source::microphone, std::nullopt, "a.m4a");
    LibraryEdits::addRecording(*store, id, AudioArtifact::Source::system, std::nullopt, "b.m4a");
    LibraryEdits::addRecording(*store, id, AudioArtifact::Source::system, std::nullopt, "old.m4a");
    LibraryEdits::change(*store, id, [](Meeting& m) { m.audio.back().removedAt = Timestamp(10); });
    materialIn(id, "attachments/slides.pdf");

    // Nothing is known before the first look ends.
    EXPECT_TRUE(names(id, watch->found(meeting(id))).empty());
    lookedSoFar();
    EXPECT_EQ(names(id, watch->found(meeting(id))),
              (std::set<std::string>{"a.m4a", "b.m4a", "attachments/slides.pdf"}));

    const double interval = MeetingFileWatch::audioCheckInterval;
    const struct {
        const char* what;
        std::function<void()> act;
        // How far the clock moves after the act.
        double wait;
        // Whether the question after the act starts a look.
        bool looks;
        std::set<std::string> found;
    } steps[] = {
        {"file removed, not yet due",
         [&] { std::filesystem::remove(fileOf(id, "b.m4a")); },
         interval * 0.8,
         false,
         {"a.m4a", "b.m4a", "attachments/slides.pdf"}},
        {"file removed, due", [] {}, interval * 0.2, true, {"a.m4a", "attachments/slides.pdf"}},
        {"file back, a clock gone backwards",
         [&] {
             put(fileOf(id, "b.m4a"), "audio");
             ManualClock& clock = loop.manualClock();
             clock.set(Timestamp(clock.now().secondsSinceReferenceDate() - interval));
         },
         0,
         false,
         {"a.m4a", "attachments/slides.pdf"}},
        {"file back, due", [] {}, interval * 2, true, {"a.m4a", "b.m4a", "attachments/slides.pdf"}},
        {"file emptied", [&] { put(fileOf(id, "b.m4a"), ""); }, interval, true, {"a.m4a", "attachments/slides.pdf"}},
        {"recording added",
         [&] { LibraryEdits::addRecording(*store, id, AudioArtifact::Source::imported, std::nullopt, "c.m4a"); },
         0,
         true,
         {"a.m4a", "attachments/slides.pdf", "c.m4a"}},
        {"recording marked removed",
         [&] { LibraryEdits::change(*store, id, [](Meeting& m) { m.audio.back().removedAt = Timestamp(20); }); },
         0,
         true,
         {"a.m4a", "attachments/slides.pdf"}},
        {"material gone",
         [&] { std::filesystem::remove(fileOf(id, "attachments/slides.pdf")); },
         interval,
         true,
         {"a.m4a"}},
        {"material added",
         [&] { materialIn(id, "attachments/notes.pdf"); },
         0,
         true,
         {"a.m4a", "attachments/notes.pdf"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        loop.advance(step.wait);
        const int before = looks;
        const std::uint64_t changes = watch->changes().get();
        (void)watch->found(meeting(id));
        lookedSoFar();
        EXPECT_EQ(looks > before, step.looks);
        EXPECT_EQ(names(id, watch->found(meeting(id))), step.found);
        EXPECT_EQ(watch->changes().get() != changes, step.looks);
    }
}

TEST_F(MeetingFileWatchTest, aLookKeepsItsAnswerAndAGoneMeetingHasNone) {
    const UUID id = store->create(MeetingCaptureMode::thisComputer).id;
    LibraryEdits::addRecording(*store, id, AudioArtifact::Source::system, std::nullopt, "a.m4a");
    const Meeting copy = meeting(id);

    // A look asked for answers at its end, and what it found answers the views too.
    std::optional<MeetingFileWatch::Found> found = lookNow(id);
    ASSERT_TRUE(found);
    EXPECT_EQ(names(id, *found), std::set<std::string>{"a.m4a"});
    EXPECT_EQ(watch->found(meeting(id)), *found);
    EXPECT_EQ(watch->changes().get(), 1u);

    // A meeting the store no longer holds has nothing and is not looked at, however it is asked.
    ASSERT_TRUE(store->remove(id));
    const int before = looks;
    EXPECT_EQ(watch->found(copy), MeetingFileWatch::Found());
    EXPECT_EQ(lookNow(id), MeetingFileWatch::Found());
    lookedSoFar();
    EXPECT_EQ(looks, before);
}

TEST_F(MeetingFileWatchTest, aMeetingGoneWhileItsLookRunsAnswersNothing) {
    const UUID id = store->create(MeetingCaptureMode::thisComputer).id;
    LibraryEdits::addRecording(*store, id, AudioArtifact::Source::system, std::nullopt, "a.m4a");
    const Meeting copy = meeting(id);
    {
        // The look waits behind the held worker while the meeting goes.
        HeldWorkers held(lookers);
        (void)watch->found(meeting(id));
        loop.runUntilIdle();
        ASSERT_TRUE(store->remove(id));
    }
    lookedSoFar();
    EXPECT_EQ(watch->found(copy), MeetingFileWatch::Found());
}

TEST_F(MeetingFileWatchTest, onlyRecordingsWithRealNonEmptyFilesArePlayable) {
    const UUID id = store->create(MeetingCaptureMode::thisComputer).id;
    for (const char* name : {"call.m4a", "empty.m4a", "folder.m4a", "link.m4a", "missing.m4a"}) {
        LibraryEdits::addRecording(*store, id, AudioArtifact::Source::system, std::nullopt, name);
    }
    // Each recording is written with bytes; all but the first are then made what they name.
    put(fileOf(id, "empty.m4a"), "");
    for (const char* name : {"folder.m4a", "link.m4a", "missing.m4a"}) std::filesystem::remove(fileOf(id, name));
    std::filesystem::create_directory(fileOf(id, "folder.m4a"));
    std::filesystem::create_symlink(fileOf(id, "call.m4a"), fileOf(id, "link.m4a"));

    const std::optional<MeetingFileWatch::Found> found = lookNow(id);
    ASSERT_TRUE(found);
    EXPECT_EQ(names(id, *found), std::set<std::string>{"call.m4a"});
}

}  // namespace
}  // namespace nolt::test
