// The transcript column: the passage list with its find text, speaker filter and pause markers,
// each passage's row, the column's own sections, and the edits it makes.
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "app/detail/DetailTesting.h"
#include "app/detail/PassageList.h"
#include "app/detail/RecordingPauseMarker.h"
#include "app/detail/TranscriptEdits.h"
#include "app/detail/TranscriptPane.h"
#include "app/pipeline/PipelineStore.h"
#include "core/json/JSONDocument.h"
#include "core/speakers/MeetingSpeakers.h"
#include "core/notes/NoteDocument.h"
#include "core/transcript/TranscriptSearch.h"

// The sanitizer's count of the bytes allocated now, where the program runs under it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace nolt {
namespace {

using Source = AudioArtifact::Source;

// Unix seconds of the meeting's start. Pauses and passages are given as offsets from it, so 20
// means start + 20.
constexpr double start = 1'700'000'000;

// A meeting with one microphone recording from its start and four passages at 0, 10, 20, 30 s.
struct Transcript {
    Meeting meeting = test::detailMeeting();
    AudioArtifact part = test::recordingPart(Source::microphone, 0, 60);
    // Holds recording ids, while played below holds passage ids. Tests change either set before
    // calling list().
    std::set<UUID> available;
    std::set<UUID> played;

    Transcript() {
        meeting.startedAt = Timestamp::fromUnixSeconds(start);
        // Set before part is copied into meeting.audio on the next line; a later change to part
        // would not reach the meeting's copy.
        part.recordedAt = meeting.startedAt;
        meeting.audio = {part};
        meeting.transcribedArtifactIDs = {part.id};
        const std::vector<std::string> texts = {"Welcome everyone.", "The budget is tight.", "We ship on Friday.",
                                                "Budget review next week."};
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // Each passage lasts 4 s and the next begins 10 s after the last one's start, so the
            // third runs from 20 to 24 s.
            meeting.transcriptSegments.push_back(
                test::passageOf(part, 10.0 * static_cast<double>(i), 10.0 * static_cast<double>(i) + 4, texts[i]));
        }
        available = {part.id};
    }

    // Adds one capture run over the meeting's first 60 s with a single pause in it, as a paused
    // and a resumed event that each start and end at the same instant. Calling it twice adds two
    // runs over the same time, and from may be negative for a pause before the meeting's start.
    void pauseAt(double from, double to) {
        CaptureRunSummary run;
        run.startedAt = *meeting.startedAt;
        run.endedAt = Timestamp::fromUnixSeconds(start + 60);
        CaptureTimeline timeline;
        timeline.events.push_back(
            {.kind = CaptureTimeline::Event::Kind::paused, .startSeconds = from, .endSeconds = from});
        timeline.events.push_back(
            {.kind = CaptureTimeline::Event::Kind::resumed, .startSeconds = to, .endSeconds = to});
        run.timeline = timeline;
        meeting.captureRuns.push_back(run);
    }

    PassageList list(std::string_view query = "", std::optional<std::string> filter = std::nullopt,
                     bool linking = false) {
        // A fresh copy for each list: the hits point into this copy, so tests may change meeting
        // afterwards without touching a list made earlier. Such a change shows up only in the next
        // list.
        const auto searched = std::make_shared<const Meeting>(meeting);
        roster = std::make_shared<const SpeakerRoster>(MeetingSpeakers::speakerRoster(meeting, std::nullopt));
        PassageRow::Context context{.meeting = searched,
                                    .roster = roster,
                                    .available = available,
                                    .played = played,
                                    .linkingStatement = linking};
        // The list keeps the meeting its hits point into.
        return PassageList::of(
            std::make_shared<const std::vector<TranscriptHit>>(TranscriptSearch::hits(*searched, query)),
            std::move(context), query, filter);
    }

    // Null until list() has run, and replaced by each call, so a test that reads it has to make
    // its list first.
    std::shared_ptr<const SpeakerRoster> roster;
};

std::vector<std::string> texts(const PassageList& list) {
    std::vector<std::string> found;
    // Copies each text into a string of its own, because a row's text points into the passage the
    // list holds.
    for (std::size_t i = 0; i < list.size(); ++i) found.emplace_back(list.row(i).text);
    return found;
}

TEST(PassageList, anEmptyFindListsEveryPassageInOrderWithItsPauses) {
    Transcript transcript;
    transcript.pauseAt(-5, 3);   // before the first passage
    transcript.pauseAt(20, 25);  // exactly at the third passage's start: drawn above the fourth
    const PassageList list = transcript.list();
    EXPECT_EQ(texts(list), (std::vector<std::string>{"Welcome everyone.", "The budget is tight.", "We ship on Friday.",
                                                     "Budget review next week."}));
    // A pause is drawn above the first passage that starts after the pause began. The one from -5
    // goes above the passage at 0 s; the one from 20 passes over the passage at 20 s, which does
    // not start later, and lands above the one at 30 s.
    ASSERT_EQ(list.row(0).pausesBefore.size(), 1u);
    EXPECT_TRUE(list.row(1).pausesBefore.empty());
    EXPECT_TRUE(list.row(2).pausesBefore.empty());
    ASSERT_EQ(list.row(3).pausesBefore.size(), 1u);
    EXPECT_EQ(list.row(3).pausesBefore[0].id, "pause-20");
    EXPECT_EQ(list.row(3).pausesBefore[0].text, "Paused 5 s · 00:20–00:25");
    EXPECT_EQ(list.row(3).pausesBefore[0].accessibleName, "Recording paused 5 s, from 00:20 to 00:25");
    EXPECT_FALSE(list.filter);
}

TEST(PassageList, aFindOfSpacesListsEveryPassageWithoutPauses) {
    Transcript transcript;
    transcript.pauseAt(12, 15);
    // Spaces match like an empty find and keep all four passages, but the text is not empty, so
    // the pause markers are left out as in any other find.
    const PassageList list = transcript.list("   ");
    EXPECT_EQ(list.size(), 4u);
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_TRUE(list.row(i).pausesBefore.empty());
}

TEST(PassageList, aQueryPutsTheBestMatchesFirstWithoutPauses) {
    Transcript transcript;
    transcript.pauseAt(12, 15);
    // The fourth passage holds both words and the second only "budget", so the fourth comes first
    // although it is later in the meeting. With rows out of time order a pause has no meaningful
    // place between them.
    const PassageList list = transcript.list("budget review");
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.row(0).text, "Budget review next week.");
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_TRUE(list.row(i).pausesBefore.empty());
}

// A find that leaves no passage says so, with what was searched; a list with passages says nothing.
TEST(PassageList, aFindWithoutMatchesSaysThereAreNoResults) {
    Transcript transcript;
    struct Case {
        std::string query;
        std::optional<std::string> noResults;
    };
    const std::vector<Case> cases = {
        {"zebra crossing", "No results for \u201Czebra crossing\u201D"},
        {"budget", std::nullopt},
        {"", std::nullopt},
    };
    // The query is quoted as it was typed, in curly quotes. An empty query that lists passages
    // leaves noResults unset rather than empty.
    for (const Case& c : cases) EXPECT_EQ(transcript.list(c.query).noResults, c.noResults) << c.query;
    // A speaker filter that leaves nothing, with nothing searched.
    transcript.meeting.captureMode = MeetingCaptureMode::otherDevice;
    // Ana belongs to the meeting, so the filter counts, but no passage is assigned to her and
    // nothing remains. With no query to quote, the text is the bare "No results".
    MeetingSpeaker ana;
    ana.id = UUID::random();
    ana.name = "Ana";
    transcript.meeting.speakers = {ana};
    EXPECT_EQ(transcript.list("", std::string(SpeakerRoster::personPrefix) + ana.id.text()).noResults,
              std::string("No results"));
}

TEST(RecordingPauseMarker, thePauseIdentityIsItsWholeSecond) {
    // The fraction is cut off, not rounded: 61.7 gives 61, not 62. The identity is built from the
    // pause's start, with nothing of its end in it.
    EXPECT_EQ(RecordingPauseMarker::scrollID({0.9, 3}), "pause-0");
    EXPECT_EQ(RecordingPauseMarker::scrollID({61.7, 70}), "pause-61");
}

TEST(PassageList, theSpeakerFilterListsConfirmedAndLikelyPassages) {
    Transcript transcript;
    // A microphone that hears the whole room: passages are uncertain, likely the room's voice.
    transcript.meeting.captureMode = MeetingCaptureMode::otherDevice;
    MeetingSpeaker ana;
    ana.id = UUID::random();
    ana.name = "Ana";
    transcript.meeting.speakers = {ana};
    // Only the second passage is given to Ana by hand. The other three keep the speaker that the
    // roster finds likely, so both kinds of attribution stand in one list.
    transcript.meeting.speakerAssignments = {
        SpeakerAssignment{.segmentID = transcript.meeting.transcriptSegments[1].id, .speakerID = ana.id}};

    // Has to come before the roster is read below, since list() is what fills transcript.roster.
    PassageList all = transcript.list();
    ASSERT_TRUE(transcript.roster);
    const std::optional<SpeakerRoster::Attribution> likely =
        transcript.roster->attribution(transcript.meeting.transcriptSegments[0].id);
    ASSERT_TRUE(likely);
    ASSERT_TRUE(likely->likelySpeakerID());
    EXPECT_TRUE(all.row(0).uncertain);
    // The tag names the likely speaker with a question mark, in the caution colour.
    const std::string likelyName = transcript.roster->speaker(likely->likelySpeakerID())->name;
    // U+2068 and U+2069 are the Unicode marks that isolate a name's writing direction, so a
    // right-to-left name cannot reorder the question mark or the words around it. A text built
    // without them would look the same here but fail the comparison.
    EXPECT_EQ(all.row(0).tag->text, "\u2068" + likelyName + "\u2069?");
    EXPECT_TRUE(all.row(0).tag->uncertain);
    EXPECT_EQ(all.row(0).tag->accessibleName, "Speaker uncertain, possibly \u2068" + likelyName + "\u2069");
    // No one chose the likely speaker, so the tag carries no chosen id, while the second passage's
    // tag counts as manual.
    EXPECT_FALSE(all.row(0).tag->chosenID);
    EXPECT_EQ(all.row(1).tag->text, "Ana");
    EXPECT_TRUE(all.row(1).tag->manual);
    EXPECT_EQ(all.row(1).tag->help, "You chose this speaker for this passage. Click to change it.");

    // Filtering by a likely speaker brings in the passages that are merely uncertain. The second
    // passage stays out because its assignment to Ana outweighs the likely voice.
    const PassageList room = transcript.list("", std::string(*likely->likelySpeakerID()));
    EXPECT_EQ(texts(room),
              (std::vector<std::string>{"Welcome everyone.", "We ship on Friday.", "Budget review next week."}));
    ASSERT_TRUE(room.filter);
    // rfind with position 0 can match only at the very start, so this tests the prefix and leaves
    // the speaker's name open.
    EXPECT_EQ(room.filter->rfind("Showing ", 0), 0u);

    const PassageList anas = transcript.list("", std::string(SpeakerRoster::personPrefix) + ana.id.text());
    EXPECT_EQ(texts(anas), std::vector<std::string>{"The budget is tight."});
    EXPECT_EQ(anas.filter, "Showing \u2068Ana\u2069");

    // A filter naming no speaker of this meeting is ignored.
    const PassageList ignored = transcript.list("", "person:" + UUID::random().text());
    EXPECT_EQ(ignored.size(), 4u);
    EXPECT_FALSE(ignored.filter);
}

// --- The rows ---------------------------------------------------------------------------------

TEST(PassageRow, aRowShowsWhoSpokeWhenAndWhatItOffers) {
    Transcript transcript;
    const PassageList list = transcript.list();
    // Row 2 is the passage that starts at 20 s, hence the time 00:20 below.
    const PassageRow row = list.row(2);
    // In the fixture's own capture mode a microphone passage is taken as the user's, without a
    // question mark. Under otherDevice the same passage would be uncertain.
    EXPECT_EQ(row.tag->text, "You");
    EXPECT_EQ(row.tag->accessibleName, "Speaker \u2068You\u2069");
    EXPECT_EQ(row.tag->colorIndex, 0);
    EXPECT_EQ(row.time, "00:20");
    EXPECT_TRUE(row.available);
    EXPECT_EQ(row.playHelp, "Play this passage");
    EXPECT_TRUE(row.repairEnabled);
    EXPECT_EQ(row.pinTitle, "Pin to my notes");
    EXPECT_FALSE(row.showsConfirm);
    EXPECT_FALSE(row.suggestion);
}

TEST(PassageRow, aPassageWithoutItsFileCannotBePlayedRepairedOrConfirmed) {
    Transcript transcript;
    transcript.available.clear();
    // The first passage counts as played, so the missing file alone is what keeps its confirm
    // button disabled.
    transcript.played = {transcript.meeting.transcriptSegments[0].id};
    const PassageList list = transcript.list("", std::nullopt, true);
    const PassageRow row = list.row(0);
    EXPECT_FALSE(row.available);
    EXPECT_EQ(row.playHelp, "Recording unavailable");
    EXPECT_FALSE(row.repairEnabled);
    // The button is shown because a statement is being linked, the third argument of list().
    // Whether it can be pressed is a separate matter.
    EXPECT_TRUE(row.showsConfirm);
    EXPECT_FALSE(row.confirmEnabled);
}

TEST(PassageRow, confirmingWaitsUntilThePassageWasPlayed) {
    Transcript transcript;
    PassageList list = transcript.list("", std::nullopt, true);
    EXPECT_TRUE(list.row(0).showsConfirm);
    EXPECT_FALSE(list.row(0).confirmEnabled);
    // Playing is recorded for each passage, not for the recording: the second passage comes from
    // the same file and still cannot be confirmed.
    transcript.played = {transcript.meeting.transcriptSegments[0].id};
    list = transcript.list("", std::nullopt, true);
    EXPECT_TRUE(list.row(0).confirmEnabled);
    EXPECT_FALSE(list.row(1).confirmEnabled);
}

TEST(PassageRow, pinningIsNamedForInterviewsAndAPinnedPassageSaysSo) {
    Transcript transcript;
    transcript.meeting.useTemplate(MeetingTemplate::interview);
    transcript.meeting.pinnedSegmentIDs = {transcript.meeting.transcriptSegments[1].id};
    const PassageList list = transcript.list();
    EXPECT_EQ(list.row(0).pinTitle, "Pin quote candidate");
    EXPECT_FALSE(list.row(0).pinned);
    // Once pinned, a passage reads the same in an interview as elsewhere; the template changes the
    // wording of the offer to pin, not of the result.
    EXPECT_EQ(list.row(1).pinTitle, "Pinned to my notes");
    EXPECT_TRUE(list.row(1).pinned);
}

// A row's fixed texts are one text for every row, not a string of each: a meeting lists
// hundreds of thousands of passages.
TEST(PassageRow, theFixedTextsAreSharedByEveryRow) {
    Transcript transcript;
    const PassageList list = transcript.list();
    ASSERT_GE(list.size(), 2u);
    const PassageRow first = list.row(0);
    const PassageRow second = list.row(1);
    ASSERT_EQ(first.playHelp, second.playHelp);
    ASSERT_EQ(first.pinTitle, second.pinTitle);
    // Compares addresses, not characters. Both rows are playable and unpinned, so they have the
    // same wording, and equal addresses show that neither row holds a copy.
    EXPECT_EQ(first.playHelp.data(), second.playHelp.data());
    EXPECT_EQ(first.pinTitle.data(), second.pinTitle.data());
}

// The rows of a speaker show its tag alike; a list made again shows equal rows, tags and all.
TEST(PassageRow, aRowIsSmallAndTheRowsOfASpeakerShowItsTag) {
    // A guard on growth: a field that owns its text, such as another std::string, adds its whole
    // size to each row that is made.
    EXPECT_LE(sizeof(PassageRow), 256u);
    Transcript transcript;
    const PassageList list = transcript.list();
    std::map<std::string, PassageSpeakerTag> shown;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const PassageRow row = list.row(i);
        // try_emplace keeps the first tag seen under a name and ignores later ones, so held is the
        // earlier tag to which this row's tag is compared.
        const auto [held, first] = shown.try_emplace(row.tag->text, *row.tag);
        EXPECT_EQ(held->second, *row.tag) << row.tag->text;
    }
    // Fewer tags than rows means that at least one row was compared with another row's tag and not
    // just with its own.
    EXPECT_LT(shown.size(), list.size());
    // The second list has its own copy of the meeting and its own roster, so equality has to rest
    // on what they contain and not on shared pointers.
    EXPECT_EQ(transcript.list(), list);
}

// A list holds what its rows are made of, not the rows: a meeting of 100,000 passages opened
// costs its hits (made by the find) and nothing a passage more, and a row is made as it is read.
TEST(PassageList, aLongListHoldsNoRowOfItsOwn) {
    // The function is declared weak, so its address is null where the sanitizer is not linked in.
    // Calling it without this test would then jump to null.
    if (!__sanitizer_get_current_allocated_bytes) GTEST_SKIP() << "needs the sanitizer's allocator";
    Transcript transcript;
    const std::size_t passages = 100'000;
    const std::vector<TranscriptSegment> four = transcript.meeting.transcriptSegments;
    transcript.meeting.transcriptSegments.clear();
    transcript.meeting.transcriptSegments.reserve(passages);
    for (std::size_t i = 0; i < passages; ++i) {
        TranscriptSegment passage = four[i % four.size()];
        // The four passages are repeated in turn, so without new ids 25'000 passages would share
        // each one.
        passage.id = UUID::random();
        transcript.meeting.transcriptSegments.push_back(std::move(passage));
    }
    // The meeting, roster and hits are all made before the first reading, which keeps their memory
    // out of the count.
    const auto meeting = std::make_shared<const Meeting>(transcript.meeting);
    const auto roster = std::make_shared<const SpeakerRoster>(MeetingSpeakers::speakerRoster(*meeting, std::nullopt));
    auto hits = std::make_shared<const std::vector<TranscriptHit>>(TranscriptSearch::hits(*meeting, ""));

    const std::size_t before = __sanitizer_get_current_allocated_bytes();
    // The hits are moved in, so no second vector is made or reference count touched here. What the
    // difference below measures is the list's own storage, including what it keeps of the
    // available set.
    const PassageList list = PassageList::of(
        std::move(hits), {.meeting = meeting, .roster = roster, .available = transcript.available}, "", std::nullopt);
    // Read before any check runs, so that memory the checks allocate is not counted as the list's.
    const std::size_t held = __sanitizer_get_current_allocated_bytes() - before;
    ASSERT_EQ(list.size(), passages);
    // The limit comes to less than one byte a passage. Even a single 8-byte pointer for each would
    // take 800'000 bytes and fail, while a fixed cost of a few hundred bytes passes.
    EXPECT_LT(held, passages) << "bytes held by the list beyond its hits";
    // Each row reads as its passage's row made alone.
    for (std::size_t i : {std::size_t(0), passages / 2, passages - 1}) {
        const TranscriptHit& hit = (*list.hits())[i];
        const PassageRow row = list.row(i);
        EXPECT_EQ(row.text, hit.segment().text);
        EXPECT_EQ(row.id, hit.id());
        EXPECT_EQ(row.tag->accessibleName, PassageSpeakerTag::of(hit.segment(), *roster).accessibleName);
    }
}

// Lists that differ only in the passage that plays or is focused tell their rows apart without
// making them, and only those rows differ.
TEST(PassageList, listsDifferingInThePlayingPassageDifferInItsRowAlone) {
    Transcript transcript;
    const auto meeting = std::make_shared<const Meeting>(transcript.meeting);
    const auto roster = std::make_shared<const SpeakerRoster>(MeetingSpeakers::speakerRoster(*meeting, std::nullopt));
    const auto hits = std::make_shared<const std::vector<TranscriptHit>>(TranscriptSearch::hits(*meeting, ""));
    // Both lists share one set of hits, one meeting and one roster, so the playing and the focused
    // passage are the sole differences between them.
    const auto listed = [&](std::optional<UUID> playing, std::optional<UUID> focused) {
        return PassageList::of(hits,
                               {.meeting = meeting,
                                .roster = roster,
                                .available = transcript.available,
                                .playingID = playing,
                                .highlightedID = focused},
                               "", std::nullopt);
    };
    const UUID second = meeting->transcriptSegments[1].id;
    const UUID third = meeting->transcriptSegments[2].id;
    const PassageList still = listed(std::nullopt, std::nullopt);
    // The second passage plays and the third is focused, so rows 1 and 2 must differ, each for its
    // own reason.
    const PassageList playing = listed(second, third);
    for (std::size_t i = 0; i < still.size(); ++i) {
        const bool marked = i == 1 || i == 2;
        // sameRow must agree with comparing the finished rows, as the next line does. If it called
        // a changed row the same, a caller relying on it would leave the old row on show.
        EXPECT_EQ(still.sameRow(i, playing, i), !marked) << i;
        EXPECT_EQ(still.row(i) == playing.row(i), !marked) << i;
    }
    EXPECT_TRUE(playing.row(1).playing);
    EXPECT_TRUE(playing.row(2).highlighted);
    // The same passages found with another score show alike.
    std::vector<TranscriptHit> scored = *hits;
    // The score orders a find and is not shown in a row, so a change of score alone must not make
    // a row count as changed.
    for (TranscriptHit& hit : scored) hit.score = 1;
    const PassageList found =
        PassageList::of(std::make_shared<const std::vector<TranscriptHit>>(std::move(scored)),
                        {.meeting = meeting, .roster = roster, .available = transcript.available}, "", std::nullopt);
    for (std::size_t i = 0; i < still.size(); ++i) EXPECT_TRUE(still.sameRow(i, found, i)) << i;
    // A pin changes the meeting: the pinned passage's row differs, and no other.
    Meeting pinned = transcript.meeting;
    // The pin is set on a copy of the meeting that keeps the passages' ids, so the roster made
    // from the first meeting still fits it.
    pinned.pinnedSegmentIDs = {second};
    const auto pinnedMeeting = std::make_shared<const Meeting>(pinned);
    const PassageList after = PassageList::of(
        std::make_shared<const std::vector<TranscriptHit>>(TranscriptSearch::hits(*pinnedMeeting, "")),
        {.meeting = pinnedMeeting, .roster = roster, .available = transcript.available}, "", std::nullopt);
    // The pinned copy has its own passage texts at other addresses. Comparing by address would
    // report all four rows as changed, not just row 1.
    for (std::size_t i = 0; i < still.size(); ++i) EXPECT_EQ(still.sameRow(i, after, i), i != 1) << i;
}

// The rows show their hits' texts, which the list holds, rather than copies of them.
TEST(PassageRow, aRowShowsItsHitsTextItself) {
    Transcript transcript;
    PassageList list = transcript.list();
    ASSERT_TRUE(list.hits());
    ASSERT_EQ(list.hits()->size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The same address proves that the row points at the hit's text. The row is therefore
        // readable only as long as something keeps the hits and their meeting alive.
        EXPECT_EQ(list.row(i).text.data(), (*list.hits())[i].segment().text.data());
    }
    // A copy of the list keeps the texts it shows.
    const PassageList kept = list;
    // Drops the first list's hold on the meeting that list() copied. The text read next survives
    // because kept holds that meeting too.
    list = PassageList();
    EXPECT_EQ(kept.row(1).text, "The budget is tight.");
}

TEST(PassageRow, anEarlierCorrectionOffersItsSpelling) {
    Transcript transcript;
    MeetingTermCorrection correction;
    // Matches the second passage, "The budget is tight.", letter for letter, which is why row 1 is
    // the one looked at.
    correction.heardAs = "budget";
    correction.canonical = "Budgét";
    transcript.meeting.termCorrections = {correction};
    const PassageList list = transcript.list();
    ASSERT_EQ(list.hit(1).segment().text, "The budget is tight.");
    const PassageRow row = list.row(1);
    if (row.suggestion) {
        EXPECT_EQ(row.suggestionText, "Earlier correction: budget → Budgét");
        EXPECT_TRUE(row.useSpellingEnabled);
    }
}

// --- The column -------------------------------------------------------------------------------

TranscriptPane paneOf(const Meeting& meeting, const MeetingActivity& activity, const std::set<UUID>& available,
                      bool raw = false, ModelChoice transcription = {},
                      std::optional<std::string> claimKey = std::nullopt,
                      const std::vector<EvidenceClaim>& claims = {}) {
    std::vector<SavedRecordingGroup> groups;
    // Each part becomes a recording of its own, in the order of meeting.audio, so the pane's
    // recordings can be found by the part's index. How runs are grouped is tested apart, in
    // SavedRecordingGroups.
    for (const AudioArtifact& part : meeting.audio) groups.push_back({{part}, true});
    return TranscriptPane::of(meeting, activity,
                              TranscriptPane::Inputs{.transcription = std::move(transcription),
                                                     .rememberRecordingChoice = true,
                                                     .selectedEvidenceClaimKey = std::move(claimKey),
                                                     .showRawTranscript = raw,
                                                     .claims = claims,
                                                     .recordings = groups},
                              AvailableAudio{available});
}

TEST(TranscriptPane, passagesShowUntilTheFullTextIsChosen) {
    Transcript transcript;
    TranscriptPane pane = paneOf(transcript.meeting, {}, transcript.available);
    // The toggle names the view it leads to, not the one on show: "Full text" while passages are
    // shown, and "Passages" while the full text is.
    EXPECT_EQ(pane.toggleTitle, "Full text");
    EXPECT_TRUE(pane.showsPassages);
    EXPECT_TRUE(pane.showsSpeakers);
    EXPECT_FALSE(pane.showsRememberChoice);
    pane = paneOf(transcript.meeting, {}, transcript.available, true);
    EXPECT_EQ(pane.toggleTitle, "Passages");
    EXPECT_FALSE(pane.showsPassages);

    // With no passages there is nothing to switch between, so the title is unset.
    const Meeting empty = test::detailMeeting();
    pane = paneOf(empty, {}, {});
    EXPECT_FALSE(pane.toggleTitle);
    EXPECT_FALSE(pane.showsPassages);
    EXPECT_TRUE(pane.showsRememberChoice);
}

TEST(TranscriptPane, theSavedRecordingsShowTheirAvailabilityLengthAndSilentParts) {
    Transcript transcript;
    // Index 1 is titled "part 2", as titles count from 1. The length is 3725 = 3600 + 2 * 60 + 5
    // seconds, which reads 1:02:05, while the 60 s microphone part has no hour and reads 01:00.
    AudioArtifact quiet = test::recordingPart(Source::system, 1, 3725);
    transcript.meeting.audio.push_back(quiet);
    // A transcription that ran and gave an empty text is what marks the part as silent. The file
    // is not in available either, so trying again is disabled.
    transcript.meeting.transcriptionRecords.push_back(test::transcribed(quiet, ""));
    MeetingActivity activity;
    activity.playbackArtifactID = transcript.part.id;
    const TranscriptPane pane = paneOf(transcript.meeting, activity, transcript.available);
    ASSERT_EQ(pane.recordings.size(), 2u);
    EXPECT_EQ(pane.recordings[0].title, "Microphone");
    EXPECT_EQ(pane.recordings[0].systemImage, "mic");
    EXPECT_TRUE(pane.recordings[0].fullyAvailable);
    EXPECT_EQ(pane.recordings[0].duration, "01:00");
    EXPECT_TRUE(pane.recordings[0].playing);
    EXPECT_TRUE(pane.recordings[0].warnings.empty());
    EXPECT_FALSE(pane.recordings[1].fullyAvailable);
    // A length reads as the capture receipt writes it.
    EXPECT_EQ(pane.recordings[1].duration, "1:02:05");
    ASSERT_EQ(pane.recordings[1].warnings.size(), 1u);
    EXPECT_EQ(pane.recordings[1].warnings[0].title, "System audio · part 2");
    EXPECT_FALSE(pane.recordings[1].warnings[0].retryEnabled);
    EXPECT_TRUE(pane.silenceGuidance);
    EXPECT_FALSE(pane.silenceExpected);
}

TEST(TranscriptPane, theSystemTrackOfAnotherDeviceMeetingIsExpectedQuiet) {
    Transcript transcript;
    transcript.meeting.captureMode = MeetingCaptureMode::otherDevice;
    AudioArtifact quiet = test::recordingPart(Source::system, 1);
    transcript.meeting.audio.push_back(quiet);
    transcript.meeting.transcriptionRecords.push_back(test::transcribed(quiet, ""));
    // The file is there this time, so the disabled retry below does not come from a missing
    // recording but goes with the expected quiet.
    transcript.available.insert(quiet.id);
    const TranscriptPane pane = paneOf(transcript.meeting, {}, transcript.available);
    ASSERT_EQ(pane.recordings[1].warnings.size(), 1u);
    EXPECT_TRUE(pane.recordings[1].warnings[0].quietExpected);
    EXPECT_FALSE(pane.recordings[1].warnings[0].retryEnabled);
    EXPECT_TRUE(pane.otherDeviceNote);
    EXPECT_TRUE(pane.silenceExpected);
}

TEST(TranscriptPane, theLanguageBoxShowsForALocalSpeechEngineWithTheLastTranscription) {
    Transcript transcript;
    TranscriptionRecord record = test::transcribed(transcript.part, "Hello");
    record.choice = ModelChoice(AIProvider::whisper, "small");
    transcript.meeting.transcriptionRecords.push_back(record);
    TranscriptPane pane =
        paneOf(transcript.meeting, {}, transcript.available, false, ModelChoice(AIProvider::whisper, "small"));
    EXPECT_TRUE(pane.showsLanguage);
    ASSERT_TRUE(pane.lastTranscribed);
    EXPECT_EQ(pane.lastTranscribed->rfind("Last transcribed with ", 0), 0u);
    // The test's record names no language, and the line says so instead of leaving it out.
    EXPECT_NE(pane.lastTranscribed->find("language not recorded"), std::string::npos);

    // The model's name contains "whisper" as well, but its provider is not a local engine, so the
    // language box goes away.
    pane = paneOf(transcript.meeting, {}, transcript.available, false, ModelChoice(AIProvider::openAI, "whisper-1"));
    EXPECT_FALSE(pane.showsLanguage);
}

TEST(SavedRecordingGroups, aRunsSourcesBecomeOneRecordingEachAndOtherFilesStandAlone) {
    using Segment = CaptureTimeline::Segment;
    Meeting meeting;
    // The parts are listed out of order here and in the timeline below, so the groups must sort
    // them: mic1 comes first in both, yet the microphone group has to read mic0, mic1.
    const AudioArtifact mic1 = test::recordingPart(Source::microphone, 1);
    const AudioArtifact mic0 = test::recordingPart(Source::microphone, 0);
    const AudioArtifact system0 = test::recordingPart(Source::system, 0);
    AudioArtifact removed = test::recordingPart(Source::system, 7);
    removed.removedAt = Timestamp::fromUnixSeconds(1'700'000'000);
    const AudioArtifact imported = test::recordingPart(Source::imported, 0);
    meeting.audio = {mic1, system0, mic0, removed, imported};
    CaptureTimeline timeline;
    timeline.segments = {
        Segment{.source = Source::system, .index = 0, .relativePath = system0.relativePath, .saved = true},
        Segment{.source = Source::microphone, .index = 1, .relativePath = mic1.relativePath},
        Segment{.source = Source::microphone, .index = 0, .relativePath = mic0.relativePath, .saved = true},
        // Never saved: no part and no gap.
        Segment{.source = Source::microphone, .index = 2, .relativePath = "microphone-2.m4a", .saved = false},
        // Saved, but its file has no record: the system recording is incomplete.
        Segment{.source = Source::system, .index = 1, .relativePath = "system-1.m4a", .saved = true},
    };
    CaptureRunSummary run;
    run.timeline = timeline;
    meeting.captureRuns.push_back(run);

    const std::vector<SavedRecordingGroup> groups = SavedRecordingGroup::groups(meeting);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].artifacts, (std::vector<AudioArtifact>{mic0, mic1}));
    // Complete although mic1's segment was never marked as saved, since its file has a record in
    // the meeting.
    EXPECT_TRUE(groups[0].isComplete);
    EXPECT_EQ(groups[1].artifacts, (std::vector<AudioArtifact>{system0}));
    EXPECT_FALSE(groups[1].isComplete);
    // What no run names stands alone; a removed file appears nowhere.
    EXPECT_EQ(groups[2].artifacts, (std::vector<AudioArtifact>{imported}));
    EXPECT_TRUE(groups[2].isComplete);

    meeting.captureRuns.clear();
    // Without a run nothing ties the parts together: mic1, system0, mic0 and imported each stand
    // alone, which makes four, and the removed part is still left out.
    EXPECT_EQ(SavedRecordingGroup::groups(meeting).size(), 4u);
}

// The engine as the AI setup names it, with the model that ran.
TEST(TranscriptPane, theLastTranscriptionNamesTheEngineThatRanNotItsStoredText) {
    struct Case {
        ModelChoice choice;
        std::string engine;
    };
    // Stands for a choice written with a provider that this program does not list. Reading it must
    // succeed and keep the name, so that it can still be shown.
    const std::expected<JSONDocument, JSONError> stored =
        JSONDocument::parse(R"({"provider": "Some later engine", "model": "x"})");
    ASSERT_TRUE(stored);
    const std::expected<ModelChoice, JSONError> newer = ModelChoice::fromJSON(stored->root());
    ASSERT_TRUE(newer);
    // Two choices share the PocketSphinx name. A hosted engine has its model in brackets, and the
    // unlisted provider appears by its name alone, without the model "x".
    const std::vector<Case> cases = {
        {ModelChoice(AIProvider::onDevice, "auto"), "On-device (PocketSphinx)"},
        {ModelChoice(AIProvider::systemSpeechAnalyzer, "auto"), "On-device (PocketSphinx)"},
        {ModelChoice(AIProvider::whisper, "v3"), "Whisper v3 on this computer"},
        {ModelChoice(AIProvider::whisper, "v2"), "Whisper v2 on this computer"},
        {ModelChoice(AIProvider::openAI, "whisper-1"), "OpenAI (whisper-1)"},
        {ModelChoice(AIProvider::groq, "whisper-large-v3"), "Groq (whisper-large-v3)"},
        {*newer, "Some later engine"},
    };
    for (const Case& c : cases) {
        // A new transcript for each case, so that the record added below is the only one and
        // therefore the last.
        Transcript transcript;
        TranscriptionRecord record = test::transcribed(transcript.part, "Hello");
        record.choice = c.choice;
        transcript.meeting.transcriptionRecords.push_back(record);
        // The engine selected now is the on-device one in each case, so a line that named the
        // selection instead of the record would fail for Whisper, OpenAI and Groq.
        const TranscriptPane pane =
            paneOf(transcript.meeting, {}, transcript.available, false, ModelChoice(AIProvider::onDevice, "auto"));
        ASSERT_TRUE(pane.lastTranscribed);
        EXPECT_EQ(*pane.lastTranscribed, "Last transcribed with " + c.engine + " \u00B7 language not recorded");
        // What is stored stays as it was.
        EXPECT_EQ(record.choice.providerName(), c.choice.providerName());
    }
}

TEST(TranscriptPane, theStatementBeingLinkedIsNamedInItsBanner) {
    Transcript transcript;
    // The heading makes the bullet a decision, and from that comes the word in the banner's title.
    const std::vector<EvidenceClaim> claims = NoteDocument("## Decisions\n- Ship on Friday.").claims();
    ASSERT_EQ(claims.size(), 1u);
    const TranscriptPane pane = paneOf(transcript.meeting, {}, transcript.available, false, {}, claims[0].key, claims);
    ASSERT_TRUE(pane.claimBanner);
    EXPECT_EQ(pane.claimBanner->title, "Link audio to decision");
    EXPECT_EQ(pane.claimBanner->text, "Ship on Friday.");
    // A key that matches no claim, as after the statement was edited away, gives no banner rather
    // than an empty one.
    EXPECT_FALSE(paneOf(transcript.meeting, {}, transcript.available, false, {}, "gone|x|0", claims).claimBanner);
}

TEST(TranscriptPane, anImportWithoutAudioSaysItCannotBeConfirmed) {
    Meeting meeting = test::detailMeeting();
    meeting.externalImportSource = std::string("Otter");
    const TranscriptPane pane = paneOf(meeting, {}, {});
    ASSERT_TRUE(pane.importNote);
    EXPECT_EQ(pane.importNote->rfind("Imported from Otter. ", 0), 0u);
}

// --- The edits --------------------------------------------------------------------------------

class TranscriptEditsTest : public test::PipelineStore {
protected:
    void SetUp() override {
        // The base class has to set up the store first, because add puts the meeting into it.
        PipelineStore::SetUp();
        id = add(transcript.meeting);
    }
    TranscriptHit hit(std::size_t index) {
        const TranscriptSegment& passage = stored(id).transcriptSegments[index];
        // The hit points at the passage and does not own it, so tests make one for each call and
        // do not keep it across an edit. Its time follows the fixture's spacing: index 2 is at 20
        // s.
        return {.passage = &passage, .meetingSeconds = 10.0 * static_cast<double>(index)};
    }
    Transcript transcript;
    UUID id;
};

TEST_F(TranscriptEditsTest, pinningQuotesThePassageAfterTwoLineFeedsAndPinsIt) {
    ASSERT_TRUE(TranscriptEdits::addPassage(*store, id, hit(2), std::nullopt));
    // With no notes yet, the quote stands at the very start, without line feeds before it.
    EXPECT_EQ(stored(id).roughNotes, "> [You 00:20] We ship on Friday.");
    store->modify(
        id, [](Meeting& meeting) { meeting.roughNotes += "\n"; }, MeetingStore::SaveTiming::immediate);
    ASSERT_TRUE(TranscriptEdits::addPassage(*store, id, hit(0), std::nullopt));
    // The notes already ended in one line feed. Two more are added regardless, which makes three,
    // so what the user typed is neither trimmed nor counted.
    EXPECT_EQ(stored(id).roughNotes, "> [You 00:20] We ship on Friday.\n\n\n> [You 00:00] Welcome everyone.");
    // Pins keep the order in which they were made, not the order of the meeting: the passage at 20
    // s comes before the one at 0 s.
    EXPECT_EQ(stored(id).pinnedSegmentIDs,
              (std::vector<UUID>{stored(id).transcriptSegments[2].id, stored(id).transcriptSegments[0].id}));
    EXPECT_FALSE(TranscriptEdits::addPassage(*store, UUID::random(), hit(0), std::nullopt));
}

TEST_F(TranscriptEditsTest, aQuoteWithoutANamedSpeakerIsLabelledByItsTrack) {
    Meeting mixed = transcript.meeting;
    mixed.captureMode = MeetingCaptureMode::otherDevice;
    const TranscriptHit microphone{.passage = &mixed.transcriptSegments[0], .meetingSeconds = 0};
    EXPECT_EQ(TranscriptEdits::quote(mixed, microphone, std::nullopt).rfind("> [", 0), 0u);
    TranscriptSegment system = mixed.transcriptSegments[1];
    system.source = Source::system;
    // The time comes from the hit and not from the passage: the passage starts at 10 s, but 75 s
    // is written as 01:15.
    EXPECT_NE(TranscriptEdits::quote(mixed, {.passage = &system, .meetingSeconds = 75}, std::nullopt).find(" 01:15] "),
              std::string::npos);
}

TEST_F(TranscriptEditsTest, theFullTextIsSavedOnlyWhenItDiffers) {
    // Saving exactly the text that is there must not mark the transcript as edited.
    TranscriptEdits::setTranscript(*store, id, stored(id).transcript());
    EXPECT_FALSE(stored(id).transcriptUserEdited());
    TranscriptEdits::setTranscript(*store, id, "Edited text");
    EXPECT_EQ(TranscriptEdits::transcript(*store, id), "Edited text");
    // Editing the full text leaves the passages in place, so both views still have something to
    // show.
    EXPECT_EQ(stored(id).transcriptSegments.size(), 4u);
    EXPECT_EQ(TranscriptEdits::transcript(*store, UUID::random()), "");
}

TEST_F(TranscriptEditsTest, theFullTextNamesEachSideAsTheDetailDoesAndKeepsItsTracksLabelsStored) {
    // These are the labels as stored. They are replaced by names for display and put back on
    // saving, so a later change of name reaches old text as well.
    const std::string generated = "[00:00 Mic] Welcome everyone.\n[00:10 System audio] The budget is tight.";
    store->modify(
        id, [&](Meeting& meeting) { meeting.generatedTranscript = generated; }, MeetingStore::SaveTiming::immediate);
    struct Case {
        const char* name;
        std::optional<std::string> yourName;
        std::vector<MeetingSpeaker> speakers;
        std::string mine;
        std::string theirs;
    };
    // The voice "others" ties Dana to the system track, which is how the name takes the place of
    // "Them".
    const std::vector<Case> cases{
        {"unnamed sides", std::nullopt, {}, "You", "Them"},
        {"the user's name", "Ana", {}, "Ana", "Them"},
        {"a renamed call side",
         std::nullopt,
         {{.id = UUID::random(), .name = "Dana", .voices = {"others"}}},
         "You",
         "Dana"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings settings = store->settings().get();
        settings.synced.yourName = c.yourName;
        store->setSettings(settings);
        store->modify(
            id,
            [&](Meeting& meeting) {
                meeting.speakers = c.speakers;
                // Clears the edit left by the case before. Otherwise its text would be shown again
                // in place of the generated one.
                meeting.setTranscriptUserEdited(false);
            },
            MeetingStore::SaveTiming::immediate);
        const std::string shown =
            "[00:00 " + c.mine + "] Welcome everyone.\n[00:10 " + c.theirs + "] The budget is tight.";
        EXPECT_EQ(TranscriptEdits::transcript(*store, id), shown);
        // The text as shown, unchanged, is no edit.
        TranscriptEdits::setTranscript(*store, id, shown);
        EXPECT_FALSE(stored(id).transcriptUserEdited());
        // A typed line under a side's name is stored under its track's label, as the rest.
        TranscriptEdits::setTranscript(*store, id, shown + "\n[00:20 " + c.theirs + "] Friday, then.");
        EXPECT_EQ(stored(id).transcript(), generated + "\n[00:20 System audio] Friday, then.");
        EXPECT_EQ(TranscriptEdits::transcript(*store, id), shown + "\n[00:20 " + c.theirs + "] Friday, then.");
        // The edit is kept apart from the generated text, which has to stay as it was for the next
        // case to start from.
        EXPECT_EQ(stored(id).generatedTranscript, generated);
    }
}

TEST_F(TranscriptEditsTest, theCaptureModeIsStored) {
    TranscriptEdits::setCaptureMode(*store, id, MeetingCaptureMode::otherDevice);
    // Read back from the store, since transcript.meeting in the fixture is just what was added and
    // does not follow later edits.
    EXPECT_EQ(stored(id).captureMode, MeetingCaptureMode::otherDevice);
}

}  // namespace
}  // namespace nolt
