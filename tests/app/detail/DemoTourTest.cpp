// The demo tour over the detail pane's real services and a first-run record: which meetings show
// the banner or a card, what Next and the step actions do to the notes pane and the player, and
// what Set up recording and the banner's buttons ask of the window.
#include "app/detail/DemoTour.h"

#include "DetailFixture.h"
#include "app/onboarding/DemoMeeting.h"
#include "app/onboarding/DemoTourCard.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

using Pane = MainWindowState::NotesPane;
using Action = DemoTourCard::Action;

class DemoTourTest : public DetailFixture {
public:
    void SetUp() override {
        DetailFixture::SetUp();
        writeFile(scratch / DemoMeeting::resourceName, "demo audio bytes");
        onboarding =
            std::make_unique<OnboardingController>(OnboardingController::Services{.loop = loop,
                                                                                  .store = *store,
                                                                                  .files = services.files,
                                                                                  .defaults = recordingDefaults,
                                                                                  .programFolder = scratch.path()});
        tour = std::make_unique<DemoTour>(*detailServices, *actions, *onboarding);
        const std::optional<UUID> opened = onboarding->openDemo();
        ASSERT_TRUE(opened);
        demo = *opened;
    }
    void TearDown() override {
        tour.reset();
        DetailFixture::TearDown();
    }

    std::unique_ptr<OnboardingController> onboarding;
    std::unique_ptr<DemoTour> tour;
    UUID demo;
};

TEST_F(DemoTourTest, ADemoShowsTheCardWhileTheTourRunsThenTheBannerAndOtherMeetingsShowNeither) {
    const UUID other = newMeeting();
    ASSERT_TRUE(tour->card(demo));
    EXPECT_EQ(tour->card(demo)->step(), 0);
    EXPECT_FALSE(tour->showsBanner(demo));
    EXPECT_FALSE(tour->card(other));
    EXPECT_FALSE(tour->showsBanner(other));

    window.notesPane.set(Pane::draft);
    tour->next(0);
    EXPECT_EQ(tour->card(demo)->step(), 1);
    EXPECT_EQ(window.notesPane.get(), Pane::enhanced);
    // Back to the first card leaves the pane as it is.
    window.notesPane.set(Pane::draft);
    tour->back();
    EXPECT_EQ(tour->card(demo)->step(), 0);
    EXPECT_EQ(window.notesPane.get(), Pane::draft);

    tour->skip();
    EXPECT_FALSE(tour->card(demo));
    EXPECT_TRUE(tour->showsBanner(demo));
    EXPECT_FALSE(tour->showsBanner(other));
    tour->takeTour();
    EXPECT_EQ(tour->card(demo)->step(), 0);
    EXPECT_EQ(store->meetings().get().size(), 2u);  // the same demo again, not a second one
}

TEST_F(DemoTourTest, PlayingTheLaunchLineSelectsItAndPlaysItsPassage) {
    window.notesPane.set(Pane::draft);
    window.editingEnhanced.set(true);
    tour->perform(Action::playPassage, demo);
    EXPECT_EQ(window.notesPane.get(), Pane::enhanced);
    EXPECT_FALSE(window.editingEnhanced.get());
    ASSERT_TRUE(window.selectedNoteClaimKey.get());
    EXPECT_NE(window.selectedNoteClaimKey.get()->find("the launch is set for friday"), std::string::npos);
    settle([&] { return detailServices->savedAudio.playbackSegmentID().has_value(); });
}

TEST_F(DemoTourTest, WithTheLaunchLineEditedAwayNothingPlaysAndThePaneStillSwitches) {
    store->modify(
        demo, [](Meeting& meeting) { meeting.enhancedNotes = "- The launch moved."; },
        MeetingStore::SaveTiming::immediate);
    window.notesPane.set(Pane::draft);
    tour->perform(Action::playPassage, demo);
    loop.runUntilIdle();
    EXPECT_EQ(window.notesPane.get(), Pane::enhanced);
    EXPECT_FALSE(window.selectedNoteClaimKey.get());
    EXPECT_FALSE(detailServices->savedAudio.playbackSegmentID());
}

TEST_F(DemoTourTest, TheReviewTheSetupAndTheDeletionGoThroughTheWindow) {
    tour->perform(Action::openReview, demo);
    EXPECT_TRUE(window.showingClaimReview.get());

    tour->setUpRecording();
    EXPECT_FALSE(tour->card(demo));
    EXPECT_TRUE(model->showingRecordingSetup.get());

    // Only the meeting's own confirmation deletes the demo.
    tour->deleteDemo(demo);
    EXPECT_TRUE(window.showDelete.get());
    EXPECT_TRUE(store->meeting(demo));
}

}  // namespace
}  // namespace nolt::test
