// The person's page over a real meeting store: the passages of the speaker chosen for the
// person, only while their recording is on disk; results that wait for the current request
// after a meeting changes; listening and copying checked against the live library.
#include "app/people/PersonPage.h"

#include <gtest/gtest.h>

#include "app/people/PeopleStore.h"
#include "support/app/FakeClipboard.h"
#include "support/app/FakeDemoMeetings.h"
#include "support/app/FakeMeetingOpener.h"
#include "support/app/FakePassagePlayer.h"
#include "support/app/FakeProjectHistoryWindow.h"
#include "support/app/LibraryEdits.h"
#include "support/app/StoreServices.h"

namespace nolt::test {
namespace {

// Sets up a library with one recorded meeting of three passages and a person linked to it. The
// page exists after SetUp but shows nobody, so each test can still change things before calling
// show.
class PersonPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = services.open(scratch / "library");
        ASSERT_TRUE(store);
        people.emplace(services.files, scratch / "library");
        meetingID = store->create(MeetingCaptureMode::thisComputer).id;
        LibraryEdits::change(*store, meetingID, [](Meeting& m) { m.title = "Budget sync"; });
        // The passages are attached to this recording. Its path is kept so that a test can delete
        // the file while the meeting stays in the store.
        auto [artifact, file] = LibraryEdits::addRecording(*store, meetingID, AudioArtifact::Source::imported);
        recording = file;
        LibraryEdits::addPassages(*store, meetingID, artifact, {"We ship on Friday.", "I disagree.", "Friday it is."});
        LibraryEdits::change(*store, meetingID, [this](Meeting& m) {
            m.speakers.push_back(MeetingSpeaker{.id = ana, .name = "Ana", .voices = {}});
            for (std::size_t i : {0u, 2u}) {
                m.speakerAssignments.push_back(
                    SpeakerAssignment{.segmentID = m.transcriptSegments[i].id, .speakerID = ana, .assignedAt = {}});
            }
        });
        person = ContinuityPerson{.id = UUID::random(),
                                  .name = "Ana Souza",
                                  .aliases = {},
                                  .notes = "Prefers mornings.",
                                  .conversations = {}};
        // Made after the speaker was added, because the link takes its speakers from the meeting
        // as it stands at this moment.
        person.conversations.emplace_back(meetingID, store->meeting(meetingID)->speakers);
        ASSERT_TRUE(people->save(person, std::nullopt));
        page = std::make_unique<PersonPage>(PersonPage::Services{.loop = services.loop,
                                                                 .workers = services.workers,
                                                                 .files = services.files,
                                                                 .store = *store,
                                                                 .people = *people,
                                                                 .demos = demos,
                                                                 .opener = opener,
                                                                 .audio = audio,
                                                                 .clipboard = clipboard,
                                                                 .history = history});
    }
    // Runs the loop until the page has the results of its current request. Call it after anything
    // that starts a new one, such as show, refreshSources or an edit of the linked meeting.
    void settle() {
        ASSERT_TRUE(services.loop.runUntil([&] { return page->ready(); }, 30));
    }
    std::vector<std::string> passageTexts() const {
        std::vector<std::string> texts;
        for (const PeopleContinuity::Passage& passage : page->passages()) texts.push_back(passage.segment.text);
        return texts;
    }

    TemporaryDirectory scratch;
    StoreServices services{scratch / "Trash", StoreServices::Files::plain};
    std::unique_ptr<MeetingStore> store;
    std::optional<PeopleStore> people;
    UUID meetingID;
    UUID ana = UUID::random();
    std::filesystem::path recording;
    ContinuityPerson person;
    std::unique_ptr<PersonPage> page;
    FakeDemoMeetings demos;
    FakePassagePlayer audio;
    FakeClipboard clipboard;
    FakeMeetingOpener opener;
    FakeProjectHistoryWindow history;
    // Refers to the member of the clipboard above, so it has to be declared after it: members are
    // initialised in the order of their declaration.
    std::string& copied = clipboard.copied;
};

TEST_F(PersonPageTest, ShowsTheChosenSpeakersWordsWhileTheirRecordingIsOnDisk) {
    page->show(person.id);
    // Results arrive through the loop, which has not run yet.
    EXPECT_FALSE(page->ready());
    settle();
    EXPECT_EQ(passageTexts(), (std::vector<std::string>{"We ship on Friday.", "Friday it is."}));
    // The caller supplies the date text, so the expected line does not depend on the clock or the
    // language.
    EXPECT_TRUE(page->countLine([](Timestamp) { return std::string("today"); }) ==
                "1 linked conversation \u00B7 Latest today");

    // Index 1 counts the passages shown, not those of the meeting: it is the meeting's third
    // passage.
    page->play(page->passages()[1]);
    EXPECT_EQ(audio.playedTexts(), std::vector<std::string>{"Friday it is."});

    std::filesystem::remove(recording);
    // Deleting the file does not change the meeting in the store, so the page is told to look at
    // the sources again.
    page->refreshSources();
    EXPECT_FALSE(page->ready()) << "actions on shown results wait for the new request";
    settle();
    EXPECT_TRUE(page->passages().empty());
}

TEST_F(PersonPageTest, ADemoMeetingIsNoLinkedConversation) {
    page->show(person.id);
    // The linked meetings are known as soon as show returns; the passages need the load to finish.
    EXPECT_EQ(page->current().meetings.size(), 1u);
    demos.ids = {meetingID};
    page->refreshSources();
    EXPECT_TRUE(page->current().meetings.empty());
    settle();
    EXPECT_TRUE(page->passages().empty());
}

TEST_F(PersonPageTest, AChangedMeetingOrProfileRefusesWhatWasShown) {
    page->show(person.id);
    settle();
    // A copy, so it still carries the old title after the meeting is renamed, as a row would that
    // is clicked just after a change.
    const PeopleContinuity::Passage shown = page->passages()[0];
    LibraryEdits::change(*store, meetingID, [](Meeting& m) { m.title = "Renamed"; });
    // Nobody called refreshSources here: the page follows changes of the meeting store by itself.
    EXPECT_FALSE(page->ready());
    page->play(shown);
    EXPECT_EQ(page->error(), PersonPage::playRefused) << "the passage's meeting title changed";
    EXPECT_TRUE(audio.played.empty());
    settle();
    EXPECT_FALSE(page->error()) << "cleared when the new request's load began";

    page->copyPreparation();
    // Waits for an error as well as for the text, so a refused copy ends the wait at once.
    ASSERT_TRUE(services.loop.runUntil([&] { return !copied.empty() || page->error(); }, 30));
    EXPECT_TRUE(
        copied.starts_with("# Prepare for a conversation with Ana Souza\n\nYour context:\nPrefers mornings.\n\n"
                           "# Reviewed history: Conversations linked to Ana Souza\n"))
        << copied;
    EXPECT_TRUE(copied.ends_with("Only 20 recent items are copied.\n"));
    EXPECT_TRUE(page->copied());

    ContinuityPerson renamed = *people->person(person.id);
    renamed.name = "Ana S.";
    ASSERT_TRUE(people->save(renamed, people->person(person.id)));
    // The page takes up the saved profile without another call to show.
    EXPECT_EQ(page->current().person.name, "Ana S.");
    // Emptied so that the text of the first copy cannot be mistaken for a result of the second.
    copied.clear();
    page->copyPreparation();
    // The title changes after the copy was started and before the loop has delivered it. The text
    // was asked for under the old title, so it is refused and the clipboard stays as it was.
    LibraryEdits::change(*store, meetingID, [](Meeting& m) { m.title = "Renamed again"; });
    ASSERT_TRUE(services.loop.runUntil([&] { return page->error().has_value(); }, 30));
    EXPECT_EQ(page->error(), PersonPage::copyRefused);
    EXPECT_TRUE(copied.empty());
}

TEST_F(PersonPageTest, ACopyStartedForOnePersonNeverAnswersOnTheNextOnesPage) {
    // Has the same link and notes under another identifier, so the second page has a real load to
    // wait for.
    ContinuityPerson other = person;
    other.id = UUID::random();
    other.name = "Bo Lind";
    ASSERT_TRUE(people->save(other, std::nullopt));
    page->show(person.id);
    settle();
    page->copyPreparation();
    // The loop does not run between the two calls, so the copy is still unanswered when the page
    // changes to the other person.
    page->show(other.id);
    // One worker: the copy's build ends before the new person's load does.
    settle();
    EXPECT_EQ(page->current().person.name, "Bo Lind");
    EXPECT_FALSE(page->error()) << "the copy belonged to the page left behind";
    // The late result is dropped completely: it neither fills the clipboard nor shows an error.
    EXPECT_TRUE(copied.empty());
}

}  // namespace
}  // namespace nolt::test
