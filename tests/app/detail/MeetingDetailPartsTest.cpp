// The library window's notes play, test and confirm passages through the same operations as
// the detail pane, and failures go to the app model's one alert unless told otherwise.
#include <gtest/gtest.h>

#include "DetailFixture.h"
#include "app/detail/MoreMenu.h"

namespace nolt::test {
namespace {

class DetailPartsTest : public DetailFixture {};

TEST_F(DetailPartsTest, theWindowsNotesPlayThroughThePanesPlayer) {
    const UUID id = transcribedMeeting({"We ship on Friday."});
    const TranscriptSegment passage = meeting(id).transcriptSegments[0];
    MainWindow::Hooks hooks = parts->detail->windowHooks();
    int changes = 0;
    Subscription watched = hooks.observePlayback([&] { ++changes; });

    EXPECT_TRUE(hooks.hasSavedAudio(passage, meeting(id)));
    EXPECT_FALSE(hooks.playingPassage());
    hooks.play(passage, id);
    loop.runUntilIdle();
    EXPECT_TRUE(alerts().empty()) << alerts().front();
    EXPECT_EQ(hooks.playingPassage(), passage.id);
    EXPECT_TRUE(view(id).passages->rows[0].playing);
    EXPECT_GT(changes, 0);
    // Not heard to its end: the statement cannot be confirmed with it.
    EXPECT_FALSE(hooks.playedPassages(id).contains(passage.id));
    EXPECT_FALSE(hooks.confirmEvidence("k1", passage.id, id));

    // Once the window stops watching, a pause tells it nothing.
    watched.reset();
    const int told = changes;
    hooks.play(passage, id);
    loop.runUntilIdle();
    EXPECT_EQ(changes, told);
}

TEST_F(DetailPartsTest, aNewSelectionForgetsThePassagesPlayedSoTheyMustBePlayedAgain) {
    const UUID id = transcribedMeeting({"We ship on Friday."});
    const TranscriptSegment passage = meeting(id).transcriptSegments[0];
    MainWindow::Hooks hooks = parts->detail->windowHooks();
    hooks.play(passage, id);
    loop.runUntilIdle();
    parts->player.reachEnd();
    ASSERT_TRUE(hooks.playedPassages(id).contains(passage.id));

    ASSERT_TRUE(hooks.forgetPlayedPassages);
    hooks.forgetPlayedPassages();
    EXPECT_TRUE(hooks.playedPassages(id).empty());
    EXPECT_FALSE(hooks.confirmEvidence("k1", passage.id, id));
}

TEST_F(DetailPartsTest, withoutAnAlertHookFailuresGoToTheModelsAlert) {
    MeetingDetailParts own({.loop = loop,
                            .workers = services.workers,
                            .store = *store,
                            .model = *model,
                            .window = window,
                            .files = services.posix,
                            .playback = parts->playback,
                            .clips = parts->clips,
                            .briefs = *parts->briefs});
    const UUID id = newMeeting();
    own.moments.play(UUID::random(), id);
    EXPECT_EQ(model->alert.get(), std::string(AttachmentMomentPlayback::unavailable));
    EXPECT_TRUE(alerts().empty());
}

TEST_F(DetailPartsTest, exportingAsMarkdownSaysItIsNotAvailableInsteadOfDoingNothing) {
    const UUID id = newMeeting();
    actions->more(MoreMenu::exportMarkdown, id);
    loop.runUntilIdle();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts().front(), std::string(MeetingDetailParts::markdownUnavailable));
}

}  // namespace
}  // namespace nolt::test
