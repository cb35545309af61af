/*
 * Checks which meetings the home screen lists as recent or needing attention, and when it shows
 * the setup prompt. The lists are computed from the store, the set of demo ids and the id of the
 * meeting being recorded, all passed in on each call, so a test changes one of these and asks
 * again. Meetings come from the inherited helpers, which write through the real store.
 */
#include "app/library/LibraryFixture.h"

#include "app/library/HomeScreen.h"
#include "app/onboarding/DemoMeeting.h"
#include "core/ask/HedgeCheck.h"
#include "core/text/TimeZone.h"
#include "support/HeldWorkers.h"

namespace nolt::test {
namespace {

class HomeTest : public LibraryFixture {
public:
    // A fixed locale and time zone keep the date text the same on every machine.
    HomeScreen home{"en_US", TimeZone::utc()};
    std::set<UUID> demos;
    UUID needingAttention(const std::string& title, double created) {
        const UUID id = add(title, created);
        change(id, [](Meeting& m) { m.state = Meeting::State::failed; });
        return id;
    }
};

TEST_F(HomeTest, AnEmptyOrDemoOnlyLibraryShowsTheSetupPrompt) {
    EXPECT_TRUE(home.lists(*store, demos, std::nullopt).recent.empty());
    // This demo is recognised by its audio file name alone; its id is not in the set.
    const UUID demo = add("Demo", 1, [](Meeting& m) {
        m.audio.push_back(AudioArtifact{.source = AudioArtifact::Source::imported,
                                        .relativePath = std::string(DemoMeeting::audioFileName)});
    });
    EXPECT_TRUE(home.lists(*store, demos, std::nullopt).recent.empty());
    EXPECT_TRUE(home.lists(*store, demos, std::nullopt).attention.empty());
    const UUID listed = add("Listed demo", 2);
    // The second demo has no such audio and is left out because its id is listed.
    demos.insert(listed);
    EXPECT_TRUE(home.lists(*store, demos, std::nullopt).recent.empty());
    EXPECT_TRUE(DemoMeeting::isDemo(*store->meeting(demo), {}));
}

// While the library is read, the page shows the loading state and never the empty library's
// setup prompt; once it is read, an empty library shows the prompt.
TEST_F(HomeTest, WhileTheLibraryLoadsNoSetupPromptShows) {
    bool loaded = false;
    TaskScope scope(loop);
    // Workers are held before the reload starts, so it cannot finish before the loading state has
    // been seen.
    HeldWorkers held(services.workers);
    scope.spawn(markDone(store->reload(), loaded));
    settle([&] { return store->loading().get(); });
    EXPECT_TRUE(home.lists(*store, demos, std::nullopt).loading);
    held.release();
    settle([&] { return loaded; });
    EXPECT_FALSE(home.lists(*store, demos, std::nullopt).loading);

    struct Case {
        bool loading;
        bool hasRecent;
        bool checkPassed;
        bool prompt;
    };
    // The prompt needs all three inputs to be false, which holds in the second case alone.
    for (const Case& c :
         {Case{true, false, false, false}, Case{false, false, false, true}, Case{false, true, false, false},
          Case{false, false, true, false}, Case{true, true, true, false}}) {
        SCOPED_TRACE(::testing::Message()
                     << "loading " << c.loading << ", recent " << c.hasRecent << ", check " << c.checkPassed);
        EXPECT_EQ(HomeScreen::showsSetupPrompt(c.loading, c.hasRecent, c.checkPassed), c.prompt);
    }
}

TEST_F(HomeTest, FiveUnfinishedMeetingsShowFiveRowsAndASixthAddsTheWayToAll) {
    for (int i = 0; i < 5; ++i) needingAttention("Failed " + std::to_string(i), i);
    EXPECT_EQ(home.lists(*store, demos, std::nullopt).attention.size(), 5u);
    EXPECT_FALSE(home.lists(*store, demos, std::nullopt).showsAllUnfinished);
    // The list stays at five rows with the newest on top, and the flag reports that there are
    // more.
    needingAttention("Failed 5", 5);
    const std::vector<HomeRow> rows = home.lists(*store, demos, std::nullopt).attention;
    EXPECT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].title, "Failed 5");
    EXPECT_TRUE(rows[0].needsAttention);
    EXPECT_TRUE(rows[0].detail.ends_with(" · Needs attention")) << rows[0].detail;
    EXPECT_TRUE(home.lists(*store, demos, std::nullopt).showsAllUnfinished);
}

TEST_F(HomeTest, UntranscribedAudioNeedsThePersonExceptWhileItRecords) {
    const UUID id = add("Saved audio", 1);
    addRecording(id, Source::microphone, 0.1f);
    // Audio whose id is not among the transcribed ones puts the meeting here, though its state is
    // not failed.
    ASSERT_EQ(home.lists(*store, demos, std::nullopt).attention.size(), 1u);
    // Passing the meeting as the one being recorded takes it out of the list.
    EXPECT_EQ(home.lists(*store, demos, id).attention.size(), 0u);
    EXPECT_EQ(home.lists(*store, demos, std::nullopt).recent.size(), 1u);
    EXPECT_EQ(home.recordingBanner(*store, id), "Recording: Saved audio");
    EXPECT_EQ(home.recordingBanner(*store, UUID::random()), std::nullopt);
    // Marking the artifact as transcribed settles it without any change of state.
    change(id, [](Meeting& m) { m.transcribedArtifactIDs.push_back(m.audio[0].id); });
    EXPECT_TRUE(home.lists(*store, demos, std::nullopt).attention.empty());
}

TEST_F(HomeTest, RecentConversationsAreTheSixNewest) {
    // Created at 100 to 109 seconds, so the six newest run from Meeting 9 down to Meeting 4.
    for (int i = 0; i < 10; ++i) add("Meeting " + std::to_string(i), 100 + i);
    const std::vector<HomeRow> rows = home.lists(*store, demos, std::nullopt).recent;
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].title, "Meeting 9");
    EXPECT_EQ(rows[5].title, "Meeting 4");
    // Times count from the start of 2001 in UTC: 109 seconds is 12:01:49, shown without the
    // seconds. A narrow no-break space precedes AM.
    EXPECT_EQ(rows[0].detail, "Jan 1, 2001, 12:01\u202fAM · Ready to capture");
}

}  // namespace
}  // namespace nolt::test
