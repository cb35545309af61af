// The header's consent menu: its button and help for a meeting with and without a record, the
// entries that depend on recording, markers and the other side's audio.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/detail/ConsentHeaderControl.h"
#include "app/guards/ConsentActions.h"
#include "app/detail/SymbolGlyph.h"

namespace nolt {
namespace {

// Builds the consent menu as plain data from a meeting and an activity, then compares its titles,
// ids, check marks, enabled flags and help text. A control is a snapshot, so a test changes the
// meeting or the activity first and calls of() again to see the effect. The lookup by id returns a
// pointer into that control's own items, or null when the entry is missing, so it must not outlive
// the control. The list helpers copy what they collect, in menu order.
const ActionItem* entry(const ConsentHeaderControl& control, std::string_view key) {
    const auto found = std::ranges::find(control.items, key, &ActionItem::id);
    return found == control.items.end() ? nullptr : &*found;
}

std::vector<std::string> titles(const ConsentHeaderControl& control) {
    std::vector<std::string> all;
    for (const ActionItem& item : control.items) all.push_back(item.title);
    return all;
}

// The entries drawn with a check mark, and whether it shows.
std::vector<std::pair<std::string, bool>> checks(const ConsentHeaderControl& control) {
    std::vector<std::pair<std::string, bool>> all;
    for (const ActionItem& item : control.items) {
        // Tests whether a value is present, not whether it is true: an unticked entry holds false
        // and is kept, while an entry without a value is left out.
        if (item.checked) all.emplace_back(item.id, *item.checked);
    }
    return all;
}

class ConsentHeaderControlTest : public ::testing::Test {
protected:
    ConsentHeaderControlTest() : meeting(Timestamp::fromUnixSeconds(1'780'000'000)) {}

    // The default activity names no meeting, so of() without an argument gives the menu of an idle
    // meeting.
    ConsentHeaderControl of(const MeetingActivity& activity = {}) const {
        return ConsentHeaderControl::of(meeting, activity, dates, times);
    }

    // Adds a 600 second part to the meeting's data without writing a file. The returned reference
    // points into meeting.audio, so adding another part may invalidate it.
    AudioArtifact& addPart(const AudioArtifact::Source& source) {
        AudioArtifact part;
        part.source = source;
        part.relativePath = source.rawValue + "-1.m4a";
        part.durationSeconds = 600;
        part.recordedAt = Timestamp::fromUnixSeconds(1'780'000'000);
        meeting.audio.push_back(part);
        return meeting.audio.back();
    }

    Meeting meeting;
    // Locale and time zone are fixed so that the texts don't depend on the machine. This formatter
    // serves the help's dates, the next one the markers that have only a time of day.
    DateFormatter dates{"en_US", DateFormatter::DateStyle::abbreviated, DateFormatter::TimeStyle::shortened,
                        TimeZone::utc()};
    DateFormatter times{"en_US", DateFormatter::DateStyle::omitted, DateFormatter::TimeStyle::shortened,
                        TimeZone::utc()};
};

TEST_F(ConsentHeaderControlTest, aMeetingWithoutARecordShowsTheUnnotedStatusAlone) {
    const ConsentHeaderControl control = of();
    EXPECT_EQ(control.title, "Consent not noted");
    EXPECT_EQ(control.systemImage, "hand.raised");
    EXPECT_FALSE(control.objected);
    EXPECT_EQ(control.help, "Recording consent for this meeting.");
    EXPECT_EQ(checks(control), (std::vector<std::pair<std::string, bool>>{{"status:notRecorded", true},
                                                                          {"status:disclosedInChat", false},
                                                                          {"status:verbalConsent", false},
                                                                          {"status:participantObjected", false}}));
    EXPECT_EQ(titles(control),
              (std::vector<std::string>{"Copy disclosure", "Consent", "Consent not noted", "Disclosed in chat",
                                        "Verbal consent", "Participant objected", "Add note…",
                                        "Remove other participants' audio…", "About recording consent"}));
    // The entry is still listed without any audio of the other side, but disabled.
    EXPECT_FALSE(entry(control, ConsentHeaderControl::removeOthers)->enabled);
}

TEST_F(ConsentHeaderControlTest, justAfterTheCopyOnlyTheCopyEntryIsRetitled) {
    const ConsentHeaderControl control = of();
    // Whole lists are compared, so a change to any other entry, or to the order, fails too.
    std::vector<ActionItem> expected = control.items;
    expected.front().title = "Copied";
    EXPECT_EQ(control.copiedItems(), expected);
}

TEST_F(ConsentHeaderControlTest, aRecordGivesTheStatusItsTimesAndNoteInTheHelp) {
    ConsentRecord record;
    record.status = ConsentRecord::Status::participantObjected;
    // The status change and the removal lie an hour apart, so swapping the two times in the help
    // would show.
    record.statusChangedAt = Timestamp::fromUnixSeconds(1'780'003'600);
    record.note = "Asked at the start";
    record.otherParticipantsRemovedAt = Timestamp::fromUnixSeconds(1'780'007'200);
    meeting.consent = record;
    const ConsentHeaderControl control = of();
    EXPECT_EQ(control.title, "Participant objected");
    EXPECT_TRUE(control.objected);
    EXPECT_EQ(control.help, "Recording consent for this meeting. Updated " + dates.format(*record.statusChangedAt) +
                                ". Asked at the start Other participants' audio "
                                "removed " +
                                dates.format(*record.otherParticipantsRemovedAt) + ".");
    EXPECT_EQ(checks(control).back(), (std::pair<std::string, bool>{"status:participantObjected", true}));
    EXPECT_FALSE(checks(control).front().second);
    EXPECT_EQ(entry(control, ConsentHeaderControl::editNote)->title, "Edit note…");
    EXPECT_EQ(control.noteDraft, "Asked at the start");
}

TEST_F(ConsentHeaderControlTest, markersAreReplayedOnlyAfterTheRecordingAndWhenTheirAudioIsSaved) {
    addPart(AudioArtifact::Source::microphone);
    ConsentRecord record;
    // Three cases against the 600 second part: 30 seconds lies inside it, 3725 seconds lies past
    // its end and has an empty label, and the last marker has no offset at all.
    record.markers = {ConsentMarker(Timestamp::fromUnixSeconds(1'780'000'030), 30.0),
                      ConsentMarker(Timestamp::fromUnixSeconds(1'780'003'725), 3725.0, std::string()),
                      ConsentMarker(Timestamp::fromUnixSeconds(1'780'000'060), std::nullopt)};
    meeting.consent = record;
    const std::string replay = std::string(ConsentHeaderControl::replayPrefix);

    ConsentHeaderControl control = of();
    // Null here means that the entry is absent, not merely disabled.
    EXPECT_FALSE(entry(control, ConsentHeaderControl::markMoment));
    const ActionItem* first = entry(control, replay + record.markers[0].id.text());
    ASSERT_TRUE(first);
    // The two escapes are Unicode isolate marks around the label, which keep right-to-left text in
    // it from reordering the rest of the title.
    EXPECT_EQ(first->title, "Replay 00:30 · \u2068Consent requested here\u2069");
    EXPECT_TRUE(first->enabled);
    const ActionItem* late = entry(control, replay + record.markers[1].id.text());
    // Minutes are not carried into hours: 3725 seconds is 62 × 60 + 5, so 62:05. The empty label
    // gives way to the word Marker, without isolate marks.
    EXPECT_EQ(late->title, "Replay 62:05 · Marker");
    EXPECT_FALSE(late->enabled);  // past the end of the saved recording
    // Without an offset, the title falls back on the time of day the marker was made.
    EXPECT_EQ(entry(control, replay + record.markers[2].id.text())->title,
              "Replay " + times.format(record.markers[2].createdAt) + " · \u2068Consent requested here\u2069");

    MeetingActivity recording;
    recording.activeID = meeting.id;
    // Assigning a new control replaces the items, so the pointers first and late must not be used
    // from here on. While this meeting records, marking is offered and replay is disabled, even
    // for the marker within the saved audio.
    control = of(recording);
    EXPECT_TRUE(entry(control, ConsentHeaderControl::markMoment));
    EXPECT_FALSE(entry(control, replay + record.markers[0].id.text())->enabled);
}

TEST_F(ConsentHeaderControlTest, theButtonAndEveryEntryNameASymbolThePaneCanDraw) {
    // The system part and the marker bring in the entries that depend on them, so their symbols
    // are checked as well.
    addPart(AudioArtifact::Source::system);
    ConsentRecord record;
    record.markers = {ConsentMarker(Timestamp::fromUnixSeconds(1'780'000'030), 30.0)};
    MeetingActivity recording;
    recording.activeID = meeting.id;
    for (const ConsentRecord::Status& status :
         {ConsentRecord::Status::notRecorded, ConsentRecord::Status::disclosedInChat,
          ConsentRecord::Status::verbalConsent, ConsentRecord::Status::participantObjected}) {
        record.status = status;
        meeting.consent = record;
        // Both controls are built after the record is stored in the meeting, so they show the
        // current status: four statuses, idle and recording, make eight menus.
        for (const ConsentHeaderControl& control : {of(), of(recording)}) {
            EXPECT_NE(SymbolGlyph::of(control.systemImage), SymbolGlyph::fallback) << control.systemImage;
            for (const ActionItem& item : control.items) {
                // An entry may have no symbol, and then there is nothing to look up.
                if (item.systemImage.empty()) continue;
                EXPECT_NE(SymbolGlyph::of(item.systemImage), SymbolGlyph::fallback) << item.title;
            }
        }
    }
}

TEST_F(ConsentHeaderControlTest, theRemovalNeedsSomethingOfTheOtherSideAndAnIdleMeeting) {
    AudioArtifact& call = addPart(AudioArtifact::Source::system);
    // The control is a temporary that lives until the end of this statement, so the entry is read
    // at once and its pointer is not kept.
    EXPECT_TRUE(entry(of(), ConsentHeaderControl::removeOthers)->enabled);

    MeetingActivity processing;
    processing.busyID = meeting.id;
    EXPECT_FALSE(entry(of(processing), ConsentHeaderControl::removeOthers)->enabled);
    MeetingActivity other;
    // Work on another meeting must not block the removal; the busy id has to match this meeting's.
    other.busyID = UUID::random();
    EXPECT_TRUE(entry(of(other), ConsentHeaderControl::removeOthers)->enabled);

    // Writes through the reference into meeting.audio, still valid because no part was added
    // since. With the only system part marked removed, nothing is left to remove.
    call.removedAt = Timestamp::fromUnixSeconds(1'780'000'900);
    EXPECT_FALSE(ConsentActions::canRemoveOtherParticipants(meeting));
    TranscriptionRecord heard;
    heard.source = AudioArtifact::Source::system;
    // A transcription record from the system source is enough by itself to allow the removal
    // again, even with the audio gone.
    meeting.transcriptionRecords.push_back(heard);
    EXPECT_TRUE(ConsentActions::canRemoveOtherParticipants(meeting));
}

}  // namespace
}  // namespace nolt
