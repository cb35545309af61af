/*
 * Checks which steps and menu entries the detail pane offers for a meeting, and how edits made in
 * its header reach the store. The first groups build a meeting and an activity in memory, pass
 * them to the static `of` functions and compare the returned values, so they need no window and no
 * store. The activity says what is running and for which meeting, and many tests differ only in
 * whether that is the meeting shown. The last group works on a stored meeting instead and reads it
 * back after each edit.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/detail/DetailTesting.h"
#include "app/detail/MeetingHeader.h"
#include "app/detail/MeetingHeaderEdits.h"
#include "app/detail/MoreMenu.h"
#include "app/detail/PrimaryControl.h"
#include "app/detail/SecondaryActions.h"
#include "app/exports/MeetingExportFormat.h"
#include "app/pipeline/PipelineStore.h"
#include "core/notes/NoteDocument.h"

namespace nolt {
namespace {

using Source = AudioArtifact::Source;
using test::detailMeeting;

// The claims are parsed from the notes on each call, so a test that changes `enhancedNotes` gets
// matching claims without updating anything else.
std::vector<EvidenceClaim> claimsOf(const Meeting& meeting) { return NoteDocument(meeting.enhancedNotes).claims(); }

// `available` holds the IDs of the recordings that count as present, and `copied` the meeting that
// carries the copied mark. Both are plain arguments, so a test can take a recording away without
// touching the meeting.
PrimaryControl primaryOf(const Meeting& meeting, const MeetingActivity& activity, const std::set<UUID>& available,
                         std::optional<UUID> copied = std::nullopt) {
    return PrimaryControl::of(meeting, activity, claimsOf(meeting), AvailableAudio{available}, copied);
}

// A meeting with a transcribed passage and notes holding one decision.
struct NotedMeeting {
    Meeting meeting = detailMeeting();
    AudioArtifact part;
    std::set<UUID> available;
    // The passage, its recording and the decision belong together: the recording is transcribed
    // and available, so the open decision is the only thing left to act on. A test then breaks one
    // of these conditions at a time.
    NotedMeeting() {
        part = test::addTranscribed(meeting, Source::microphone, "We ship on Friday.");
        available = {part.id};
        meeting.enhancedNotes = "## Decisions\n- Ship on Friday.";
    }
    void confirmAll() {
        // Each claim is linked by its key to the first passage. `front()` needs a passage to
        // exist, which the constructor ensures by transcribing a text that is not empty. The loop
        // runs over a separate vector of claims, so adding links to the meeting does not disturb
        // it.
        for (const EvidenceClaim& claim : claimsOf(meeting)) {
            meeting.evidenceLinks.push_back(EvidenceLink::make(claim.key, meeting.transcriptSegments.front().id,
                                                               Timestamp::fromUnixSeconds(1'700'000'100)));
        }
    }
};

TEST(PrimaryControl, theStepFollowsTheMeeting) {
    Meeting empty = detailMeeting();
    const std::set<UUID> none;
    PrimaryControl control = primaryOf(empty, {}, none);
    EXPECT_EQ(control.action, MeetingPrimaryAction::startRecording);
    EXPECT_EQ(control.title, "Start recording");
    EXPECT_EQ(control.tint, PrimaryControl::Tint::plum);

    // Typed notes are material enough to write from, so a meeting without any recording moves on
    // from "Start recording".
    empty.roughNotes = "Only my notes";
    EXPECT_EQ(primaryOf(empty, {}, none).action, MeetingPrimaryAction::createNotes);
    // Notes of white space alone are no notes.
    empty.enhancedNotes = " \n ";
    EXPECT_EQ(primaryOf(empty, {}, none).action, MeetingPrimaryAction::createNotes);
    // With the rough notes gone, only the white space in `enhancedNotes` is left, and the step
    // falls back to the first one.
    empty.roughNotes.clear();
    EXPECT_EQ(primaryOf(empty, {}, none).action, MeetingPrimaryAction::startRecording);
}

TEST(PrimaryControl, untranscribedAudioIsProcessedBeforeAnyReview) {
    NotedMeeting noted;
    // This part gets no transcribed ID. The noted meeting also has an open decision, so the result
    // shows that audio waiting for transcription comes before the review.
    noted.meeting.audio.push_back(test::recordingPart(Source::system, 1));
    EXPECT_EQ(primaryOf(noted.meeting, {}, noted.available).action, MeetingPrimaryAction::processAudio);
}

TEST(PrimaryControl, openDecisionsAreReviewedAndAConfirmedSetIsCopied) {
    NotedMeeting noted;
    // Nothing has been confirmed yet, so the single decision in the notes is open and asks for a
    // review.
    PrimaryControl control = primaryOf(noted.meeting, {}, noted.available);
    EXPECT_EQ(control.action, MeetingPrimaryAction::reviewClaims);
    EXPECT_EQ(control.help, "Check each decision and action against the recording, one at a time");

    noted.confirmAll();
    control = primaryOf(noted.meeting, {}, noted.available);
    EXPECT_EQ(control.action, MeetingPrimaryAction::copyRecap);
    EXPECT_EQ(control.title, "Copy recap");
    EXPECT_EQ(control.help, "Copy confirmed decisions, actions and notes as Markdown");

    // The copied mark is the ID of a meeting. It changes the title and the symbol when it matches
    // the meeting shown.
    control = primaryOf(noted.meeting, {}, noted.available, noted.meeting.id);
    EXPECT_EQ(control.title, "Copied");
    EXPECT_EQ(control.systemImage, "checkmark");
    // The mark of another meeting does not count.
    EXPECT_EQ(primaryOf(noted.meeting, {}, noted.available, UUID::random()).title, "Copy recap");

    // A confirmation whose recording is gone is open again.
    const std::set<UUID> none;
    // The evidence links are the same as above; only the set of available recordings is now empty.
    // A confirmation therefore counts only as long as the recording behind it can still be
    // reached.
    EXPECT_EQ(primaryOf(noted.meeting, {}, none).action, MeetingPrimaryAction::reviewClaims);
}

TEST(PrimaryControl, statementsMarkedNotSupportedAndPlainNotesAreNotOpen) {
    NotedMeeting noted;
    // The flag stands directly before the statement, inside the list entry. No evidence link is
    // added, so "Copy recap" can only come from the flagged decision and the plain note both
    // counting as settled.
    noted.meeting.enhancedNotes = std::string("## Decisions\n- ") + std::string(NoteDocument::unsupportedFlag) +
                                  "Ship on Friday.\n\n## Notes\n- The room was cold.";
    EXPECT_EQ(primaryOf(noted.meeting, {}, noted.available).action, MeetingPrimaryAction::copyRecap);
}

TEST(PrimaryControl, aRecordingCanAlwaysBeStoppedButNothingElseRunsWhileBlocked) {
    Meeting meeting = detailMeeting();
    MeetingActivity activity = test::recordingActivity(meeting.id);
    // Another meeting is busy at the same time. That would block an ordinary step, but stopping
    // must stay possible or the recording could not be ended from here.
    activity.busyID = UUID::random();
    const std::set<UUID> none;
    PrimaryControl control = primaryOf(meeting, activity, none);
    EXPECT_EQ(control.action, MeetingPrimaryAction::stopRecording);
    EXPECT_EQ(control.tint, PrimaryControl::Tint::red);
    EXPECT_TRUE(control.enabled);

    Meeting other = detailMeeting();
    other.roughNotes = "Notes";
    // The activity belongs to other meetings. The button still names this meeting's own next step
    // and is merely disabled, so the person sees what will be possible later.
    control = primaryOf(other, activity, none);
    EXPECT_EQ(control.action, MeetingPrimaryAction::createNotes);
    EXPECT_FALSE(control.enabled);
}

TEST(PrimaryControl, theProgressIndicatorsComeInAFixedOrder) {
    const Meeting meeting = detailMeeting();
    const std::set<UUID> none;
    MeetingActivity activity;
    // States are added without clearing the weaker ones, so each expectation also proves a rank.
    // Answering wins over finding speakers because both IDs are set when it is checked, and
    // creating notes in turn wins over both. A state that is cleared on the way is no longer part
    // of the comparison.
    activity.speakerAnalysisID = meeting.id;
    EXPECT_EQ(primaryOf(meeting, activity, none).progress, "Finding speakers…");
    activity.askingID = meeting.id;
    EXPECT_EQ(primaryOf(meeting, activity, none).progress, "Answering…");
    activity.busyID = meeting.id;
    EXPECT_EQ(primaryOf(meeting, activity, none).progress, "Creating notes…");
    // The failed writer's question is open: nothing is being created.
    activity.writerQuestionID = meeting.id;
    EXPECT_EQ(primaryOf(meeting, activity, none).progress, "Waiting for your answer…");
    // The question is withdrawn first, so "Starting…" is compared with busy, asking and speaker
    // analysis, but not with an open question.
    activity.writerQuestionID.reset();
    activity.startingID = meeting.id;
    EXPECT_EQ(primaryOf(meeting, activity, none).progress, "Starting…");
    activity.stoppingID = meeting.id;
    // The busy mark has to go for this check: stopping wins over starting, but gives way once the
    // meeting is also busy, as the next step shows.
    activity.busyID.reset();
    EXPECT_EQ(primaryOf(meeting, activity, none).progress, "Finishing audio…");
    // The stop's processing of the saved audio has begun: the audio is finished.
    activity.startingID.reset();
    // `stoppingID` is still set here. Busy on the same meeting now decides the text, although
    // "Finishing audio…" was shown a moment ago with the busy mark absent.
    activity.busyID = meeting.id;
    EXPECT_EQ(primaryOf(meeting, activity, none).progress, "Creating notes…");
    // Work on another meeting shows the button, disabled.
    const Meeting other = detailMeeting();
    // All the IDs set above name the first meeting, so this one has no progress text of its own,
    // yet the work elsewhere keeps its button disabled.
    const PrimaryControl control = primaryOf(other, activity, none);
    EXPECT_FALSE(control.progress);
    EXPECT_FALSE(control.enabled);
}

TEST(PrimaryControl, askingNeedsSomethingToAskAbout) {
    Meeting meeting = detailMeeting();
    EXPECT_FALSE(PrimaryControl::canAsk(meeting, true));
    meeting.roughNotes = "  \n\t";
    EXPECT_FALSE(PrimaryControl::canAsk(meeting, true));
    MeetingAttachment material;
    material.displayName = "Slides.pdf";
    material.extractedText = "Quarterly figures";
    meeting.attachments.push_back(material);
    // The second argument decides whether the text of a material counts. The same meeting gives
    // false without it and true with it, since its rough notes are only white space.
    EXPECT_FALSE(PrimaryControl::canAsk(meeting, false));
    EXPECT_TRUE(PrimaryControl::canAsk(meeting, true));
    meeting.attachments.clear();
    // A real note is enough by itself, even with the materials left out.
    meeting.roughNotes = "A real note";
    EXPECT_TRUE(PrimaryControl::canAsk(meeting, false));
}

// --- The secondary actions ------------------------------------------------------------------

const ActionItem* item(const std::vector<ActionItem>& items, std::string_view id) {
    // Finds an entry by its ID and gives null when the list has none, so tests can check for
    // presence. The pointer leads into the given vector: when that is a temporary, the result must
    // be used within the same expression. Tests that read `->enabled` directly rely on the entry
    // being present.
    const auto found = std::ranges::find(items, id, &ActionItem::id);
    return found == items.end() ? nullptr : &*found;
}

// The secondary actions depend on the next primary step, so that is worked out first from the same
// meeting and activity. No recording counts as available here, which would make confirmed claims
// open again, and materials do not count for asking.
SecondaryActions secondaryOf(const Meeting& meeting, const MeetingActivity& activity, bool compact = false,
                             bool brief = false) {
    const std::set<UUID> none;
    const MeetingPrimaryAction next =
        PrimaryControl::primaryAction(meeting, activity, claimsOf(meeting), AvailableAudio{none});
    return SecondaryActions::of(meeting, activity, compact, next, brief, PrimaryControl::canAsk(meeting, false));
}

TEST(SecondaryActions, updateNotesNeedsNotesSourceMaterialAndNothingToTranscribe) {
    NotedMeeting noted;
    EXPECT_TRUE(item(secondaryOf(noted.meeting, {}).controls, SecondaryActions::updateNotes));
    // One part without a transcription is enough to remove the button, although the notes and the
    // earlier transcript are still there.
    noted.meeting.audio.push_back(test::recordingPart(Source::system, 1));
    EXPECT_FALSE(item(secondaryOf(noted.meeting, {}).controls, SecondaryActions::updateNotes));

    // This meeting has notes but neither a transcript nor rough notes, so there is nothing to
    // write them from again.
    Meeting bare = detailMeeting();
    bare.enhancedNotes = "## Notes\n- Something.";
    EXPECT_FALSE(item(secondaryOf(bare, {}).controls, SecondaryActions::updateNotes));
    // Notes of white space count here.
    bare.roughNotes = "Draft";
    // The primary control treats such notes as missing. This action takes the field as it is, so
    // three spaces are enough for "Update notes" to appear together with the rough notes.
    bare.enhancedNotes = "   ";
    EXPECT_TRUE(item(secondaryOf(bare, {}).controls, SecondaryActions::updateNotes));
}

TEST(SecondaryActions, recordMoreIsOfferedOnlyAfterAFirstRecordingAndNotWhileOneRuns) {
    Meeting fresh = detailMeeting();
    EXPECT_FALSE(item(secondaryOf(fresh, {}).addItems, SecondaryActions::recordMore));
    NotedMeeting noted;
    EXPECT_TRUE(item(secondaryOf(noted.meeting, {}).addItems, SecondaryActions::recordMore));
    MeetingActivity activity;
    // Starting alone hides the entry; `activeID` is still unset, so the check covers the time
    // before the recording is reported as active.
    activity.startingID = noted.meeting.id;
    EXPECT_FALSE(item(secondaryOf(noted.meeting, activity).addItems, SecondaryActions::recordMore));

    const SecondaryActions actions = secondaryOf(noted.meeting, {});
    std::vector<std::string> titles;
    for (const ActionItem& entry : actions.addItems) titles.push_back(entry.title);
    // Comparing the whole list fixes the order as well as the wording, so a new or moved entry
    // shows up as a failure here.
    EXPECT_EQ(titles, (std::vector<std::string>{"Record more", "Import audio…", "Story chapters…", "Attach file…"}));
}

TEST(SecondaryActions, compactShowsSymbolsButTheAddMenuKeepsItsText) {
    NotedMeeting noted;
    // The two flags ask for the compact form and for the brief action. Without the second one,
    // "brief" is not expected among the controls.
    const SecondaryActions actions = secondaryOf(noted.meeting, {}, true, true);
    std::vector<std::string> ids;
    for (const ActionItem& control : actions.controls) {
        ids.push_back(control.id);
        // Each control is checked in both directions: "add" must not be compact and the others
        // must be. The ID is printed on failure because the loop has no other hint at the entry.
        EXPECT_EQ(control.compact, control.id != SecondaryActions::add) << control.id;
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"updateNotes", "add", "brief", "ask"}));
}

TEST(SecondaryActions, briefStaysEnabledWhileEverythingElseIsBlocked) {
    NotedMeeting noted;
    MeetingActivity activity;
    // This block names no meeting, unlike the ID fields, and so applies to the meeting shown as
    // well.
    activity.diagnosticRunning = true;
    const SecondaryActions actions = secondaryOf(noted.meeting, activity, false, true);
    for (const ActionItem& control : actions.controls) {
        // The comparison demands that "brief" is enabled and that the others are not, so a control
        // that wrongly stays enabled fails too.
        EXPECT_EQ(control.enabled, control.id == SecondaryActions::brief) << control.id;
    }
}

TEST(SecondaryActions, askIsEnabledOnceThereIsSomethingToAskAbout) {
    // The entry is present even in an empty meeting, merely disabled; the test reads it without
    // checking for null.
    Meeting meeting = detailMeeting();
    EXPECT_FALSE(item(secondaryOf(meeting, {}).controls, SecondaryActions::ask)->enabled);
    meeting.roughNotes = "A question";
    EXPECT_TRUE(item(secondaryOf(meeting, {}).controls, SecondaryActions::ask)->enabled);
}

// --- The more menu ----------------------------------------------------------------------------

TEST(MoreMenu, followUpAndComparisonWaitForNotes) {
    Meeting meeting = detailMeeting();
    MoreMenu menu = MoreMenu::of(meeting, {}, false);
    EXPECT_FALSE(item(menu.items, MoreMenu::followUp)->enabled);
    EXPECT_FALSE(item(menu.items, MoreMenu::compareModels)->enabled);
    // A single space is enough: the menu checks whether the field is empty and not whether it has
    // readable text.
    meeting.enhancedNotes = " ";
    menu = MoreMenu::of(meeting, {}, false);
    EXPECT_TRUE(item(menu.items, MoreMenu::followUp)->enabled);
    EXPECT_TRUE(item(menu.items, MoreMenu::compareModels)->enabled);
}

TEST(MoreMenu, copyingPinnedPassagesIsNamedForInterviews) {
    Meeting meeting = detailMeeting();
    EXPECT_EQ(item(MoreMenu::of(meeting, {}, false).items, MoreMenu::copyQuotes)->title, "Copy pinned passages");
    // The last argument of `MoreMenu::of` switches the copying of pinned passages on or off. The
    // entry itself stays in the menu either way, and its title depends on the template alone.
    EXPECT_FALSE(item(MoreMenu::of(meeting, {}, false).items, MoreMenu::copyQuotes)->enabled);
    EXPECT_TRUE(item(MoreMenu::of(meeting, {}, true).items, MoreMenu::copyQuotes)->enabled);
    meeting.useTemplate(MeetingTemplate::customerInterview);
    EXPECT_EQ(item(MoreMenu::of(meeting, {}, true).items, MoreMenu::copyQuotes)->title, "Copy quote candidates");
    meeting.useTemplate(MeetingTemplate::interview);
    EXPECT_EQ(item(MoreMenu::of(meeting, {}, true).items, MoreMenu::copyQuotes)->title, "Copy quote candidates");
}

TEST(MoreMenu, deletingWaitsForThisMeetingsRecordingAndTheMarkdownExportNeverWaits) {
    const Meeting meeting = detailMeeting();
    MoreMenu menu = MoreMenu::of(meeting, test::recordingActivity(meeting.id), true);
    // This points into `menu.items`, so it must not be used after `menu` is assigned again further
    // down.
    const ActionItem* remove = item(menu.items, MoreMenu::deleteMeeting);
    EXPECT_FALSE(remove->enabled);
    EXPECT_TRUE(remove->destructive);
    EXPECT_TRUE(remove->separatorBefore);
    // The two fixed exports are joined by the key of each format in `MeetingExportFormats::all`,
    // so a format added there is covered without changing this test.
    std::vector<std::string_view> exports{MoreMenu::exportMarkdown, MoreMenu::exportConfirmedNotes};
    for (const MeetingExportFormat format : MeetingExportFormats::all)
        exports.push_back(MeetingExportFormats::key(format));
    for (std::string_view key : exports) EXPECT_TRUE(item(menu.items, key)->enabled) << key;
    // The bundle and the pinned passages do wait for the recording, even though the last argument
    // says that there are passages to copy.
    EXPECT_FALSE(item(menu.items, MoreMenu::exportBundle)->enabled);
    EXPECT_FALSE(item(menu.items, MoreMenu::copyQuotes)->enabled);

    // With another meeting recording, this one can be deleted: the lock follows the recorded
    // meeting's ID and not recording as such.
    menu = MoreMenu::of(meeting, test::recordingActivity(UUID::random()), true);
    EXPECT_TRUE(item(menu.items, MoreMenu::deleteMeeting)->enabled);
}

// --- The header -------------------------------------------------------------------------------

class MeetingHeaderTest : public ::testing::Test {
protected:
    // The defaults describe a meeting with a title of its own, no templates of the person and no
    // chosen writer, so each test names just the inputs it is about. The activity is always idle.
    MeetingHeader headerOf(const Meeting& meeting, const std::vector<NoteTemplate>& templates = {},
                           bool hasDefaultTitle = false, ModelChoice writing = {}) {
        return MeetingHeader::of(meeting, {},
                                 MeetingHeader::Inputs{.displayTitle = meeting.title,
                                                       .hasDefaultTitle = hasDefaultTitle,
                                                       .writing = std::move(writing),
                                                       .noteTemplates = templates,
                                                       .dates = dates});
    }
    // Locale, styles and time zone are fixed so that the expected date does not depend on the
    // machine running the test.
    DateFormatter dates{"en_US", DateFormatter::DateStyle::abbreviated, DateFormatter::TimeStyle::shortened,
                        TimeZone::utc()};
};

TEST_F(MeetingHeaderTest, theDetailsLineNamesTheDateTheDeviceAndTheInvitees) {
    Meeting meeting = detailMeeting();
    meeting.captureMode = MeetingCaptureMode::otherDevice;
    MeetingAttendee self;
    self.name = "Me";
    self.isSelf = true;
    MeetingAttendee ana;
    ana.name = "Ana";
    ana.email = "ana@example.com";
    MeetingAttendee mailOnly;
    mailOnly.email = "bo@example.com";
    meeting.attendees = {self, ana, mailOnly};
    const MeetingHeader header = headerOf(meeting);
    // The character before "PM" is U+202F, a narrow no-break space, as English locale data puts
    // there. An ordinary space would look the same and fail.
    EXPECT_EQ(header.dateText, "Nov 14, 2023, 10:13\u202FPM");
    EXPECT_TRUE(header.otherDevice);
    ASSERT_TRUE(header.invitees);
    // Searching backwards from position 0 can only match at the start, so this checks the prefix.
    EXPECT_EQ(header.invitees->rfind("Invited: ", 0), 0u);
    // Three attendees give two lines: the person's own entry is left out, and an invitee without a
    // name is shown by the mail address.
    EXPECT_EQ(header.inviteesHelp, "Ana · ana@example.com\nbo@example.com");
}

TEST_F(MeetingHeaderTest, aSubjectIsOfferedForARecorderTitleOnceNotesExistWithALocalWriter) {
    Meeting meeting = detailMeeting("iPhone recording");
    // Both choices in this test use the same provider. What separates them is the model name:
    // "llama3" gets the offer and the name ending in "-cloud" does not, so checking the provider
    // alone would not be enough.
    const ModelChoice local(AIProvider::ollama, "llama3");
    EXPECT_FALSE(headerOf(meeting, {}, true, local).offersSubject);
    meeting.enhancedNotes = "## Notes\n- Hi.";
    EXPECT_TRUE(headerOf(meeting, {}, true, local).offersSubject);
    EXPECT_TRUE(headerOf(meeting, {}, true, local).subjectEnabled);
    EXPECT_FALSE(headerOf(meeting, {}, true, ModelChoice(AIProvider::ollama, "gpt-oss:120b-cloud")).offersSubject);
    // Same notes and same writer, but the title is not a default one, so there is no reason to
    // offer another.
    EXPECT_FALSE(headerOf(meeting, {}, false, local).offersSubject);
    // A waiting suggestion takes the place of the offer; the header shows the one or the other.
    meeting.titleSuggestion = "Budget review";
    const MeetingHeader suggested = headerOf(meeting, {}, true, local);
    EXPECT_FALSE(suggested.offersSubject);
    EXPECT_EQ(suggested.suggestion, "Budget review");
}

TEST_F(MeetingHeaderTest, theTemplateMenuChecksTheActiveChoice) {
    Meeting meeting = detailMeeting();
    meeting.useTemplate(MeetingTemplate::projectSync);
    MeetingHeader header = headerOf(meeting);
    EXPECT_EQ(header.builtIn.size(), MeetingTemplate::all().size());
    EXPECT_EQ(std::ranges::count_if(header.builtIn, &MeetingHeader::TemplateRow::checked), 1);
    EXPECT_FALSE(header.showsYours);
    EXPECT_EQ(header.templateLabel, std::string(MeetingTemplate(MeetingTemplate::projectSync).title()) + " template");

    NoteTemplate mine = NoteTemplate::copying(MeetingTemplate::general);
    mine.title = "Weekly";
    // The meeting now keeps its own version of the template. The header compares that with the
    // list it is given, which is what the next two cases rely on.
    meeting.useTemplate(mine);
    header = headerOf(meeting, {mine});
    EXPECT_EQ(std::ranges::count_if(header.builtIn, &MeetingHeader::TemplateRow::checked), 0);
    ASSERT_EQ(header.yours.size(), 1u);
    EXPECT_EQ(header.yours[0].title, "Weekly");
    EXPECT_TRUE(header.yours[0].checked);
    EXPECT_FALSE(header.activeUnlisted);

    // The person edited the template after the meeting took it.
    NoteTemplate edited = mine;
    // The copy is still recognised as the same template, but its outline differs from the one in
    // the meeting. Its row therefore offers the newer version and is not checked.
    edited.outline = "## Wins\n";
    header = headerOf(meeting, {edited});
    // U+2068 and U+2069 isolate the inserted name, so a title written from right to left cannot
    // reorder the words around it.
    EXPECT_EQ(header.yours[0].title, "Use latest \u2068Weekly\u2069");
    EXPECT_FALSE(header.yours[0].checked);

    // The template is no longer in the person's list.
    header = headerOf(meeting, {});
    // The section is shown although the list is empty, because the active template still has to be
    // named. The name comes from the version kept in the meeting.
    EXPECT_TRUE(header.showsYours);
    EXPECT_EQ(header.activeUnlisted, "Weekly");
}

class HeaderEditsTest : public test::PipelineStore {};

TEST_F(HeaderEditsTest, typingTheShownTitleChangesNothingAndAnyOtherTextDropsTheSuggestion) {
    Meeting meeting = detailMeeting("Standup");
    meeting.titleSuggestion = "Daily standup";
    const UUID id = add(meeting);
    // `setTitle` is told how to work out the title on screen, so that leaving the field untouched
    // can be told apart from a real edit.
    const auto shown = [](const Meeting& stored) { return stored.title; };
    MeetingHeaderEdits::setTitle(*store, id, "Standup", shown);
    EXPECT_EQ(stored(id).titleSuggestion, "Daily standup");
    MeetingHeaderEdits::setTitle(*store, id, "Standup 2", shown);
    EXPECT_EQ(stored(id).title, "Standup 2");
    EXPECT_FALSE(stored(id).titleSuggestion);
}

TEST_F(HeaderEditsTest, useTitleStoresTheSuggestionAsShown) {
    Meeting meeting = detailMeeting("Recording 4");
    // The stored suggestion differs on purpose from the text passed in. The title must be the one
    // the person saw and accepted, even if a newer suggestion arrived in between.
    meeting.titleSuggestion = "Changed later";
    const UUID id = add(meeting);
    MeetingHeaderEdits::useSuggestion(*store, id, "Shown suggestion");
    EXPECT_EQ(stored(id).title, "Shown suggestion");
    EXPECT_FALSE(stored(id).titleSuggestion);
}

TEST_F(HeaderEditsTest, choosingTheLatestTemplateStoresItsCurrentVersion) {
    NoteTemplate mine = NoteTemplate::copying(MeetingTemplate::general);
    mine.title = "Weekly";
    Meeting meeting = detailMeeting();
    meeting.useTemplate(mine);
    const UUID id = add(meeting);
    // The change comes after the meeting was stored, so the new outline can only reach it through
    // `selectTemplate`.
    mine.outline = "## Wins\n";
    MeetingHeaderEdits::selectTemplate(*store, id, mine);
    ASSERT_TRUE(stored(id).activeNoteTemplate());
    EXPECT_EQ(stored(id).activeNoteTemplate()->outline, "## Wins\n");
    // Choosing a built-in template must also drop the person's own one, or the meeting would have
    // two active choices.
    MeetingHeaderEdits::selectTemplate(*store, id, MeetingTemplate::lecture);
    EXPECT_FALSE(stored(id).activeNoteTemplate());
    EXPECT_EQ(stored(id).meetingTemplate(), MeetingTemplate::lecture);
}

}  // namespace
}  // namespace nolt
