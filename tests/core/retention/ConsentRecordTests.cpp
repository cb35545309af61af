/*
 * Covers the consent record of a meeting in two layers. The ConsentRecord tests check the stored
 * form: readable values are decoded one by one, and unknown keys and unreadable markers are
 * carried along and written back. The MeetingConsent tests check the operations that change a
 * meeting's record: setting the status and note, adding and removing markers, dismissing the
 * reminder, and finding the recording that holds a marked moment.
 */
#include "core/model/ConsentRecord.h"
#include "core/retention/MeetingConsent.h"

#include <gtest/gtest.h>

#include "core/model/ModelTestSupport.h"

namespace nolt {
namespace {

using test::decoded;
using test::encoded;
using test::jsonValue;
using Status = ConsentRecord::Status;

TEST(ConsentRecord, ReadsEveryKeyOnItsOwnAndWritesBackWhatItKept) {
    struct Case {
        const char* stored;
        const char* written;
    };
    // A value of the wrong type is dropped without affecting its neighbours, while an unknown
    // status is kept as text. Unknown keys are written first, then the own keys in a fixed order.
    // A marker that cannot be read in full, such as one with the id "nope", is kept as raw JSON
    // after the readable ones instead of being repaired or lost. Readable ids are written in upper
    // case.
    const Case cases[] = {
        {R"({"status":""})", R"({"status":"notRecorded","markers":[]})"},
        {R"({"status":7,"note":5,"statusChangedAt":"x","markers":{"a":1}})",
         R"({"status":"notRecorded","markers":[]})"},
        {R"({"status":"askedLater","note":"  kept as stored ","statusChangedAt":10.5})",
         R"({"status":"askedLater","statusChangedAt":10.5,"note":"  kept as stored ","markers":[]})"},
        {R"({"future":{"x":1},"markers":[{"createdAt":"soon"}],"status":"verbalConsent"})",
         R"({"future":{"x":1},"status":"verbalConsent","markers":[{"createdAt":"soon"}]})"},
        {R"({"status":"participantObjected","otherParticipantsRemovedAt":3,"reminderDismissedAt":2,)"
         R"("markers":[{"id":"e3b0c442-98fc-5c14-9afb-f4c8996fb924","createdAt":1,"meetingSeconds":0.5,"label":"Here"},)"
         R"({"id":"nope","createdAt":1},{"createdAt":2,"label":7}]})",
         R"({"status":"participantObjected","markers":[{"id":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","createdAt":1,)"
         // Kept entries are written as JSON values are: keys in byte order.
         R"("meetingSeconds":0.5,"label":"Here"},{"createdAt":1,"id":"nope"},{"createdAt":2,"label":7}],)"
         R"("reminderDismissedAt":2,"otherParticipantsRemovedAt":3})"},
        // A kept key named like an own key never repeats it.
        {R"({"status":"verbalConsent","markers":null})", R"({"status":"verbalConsent","markers":[]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        auto record = decoded<ConsentRecord>(c.stored);
        ASSERT_TRUE(record);
        EXPECT_EQ(encoded(*record), c.written);
    }
    EXPECT_FALSE(decoded<ConsentRecord>(R"(["granted"])"));
    auto kept = decoded<ConsentRecord>(R"({"future":1,"markers":[{"createdAt":"soon"}]})");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->markers.empty());
    // The marker without a usable time is absent from markers and held under the name of its list,
    // from where it is written back.
    EXPECT_EQ(kept->unreadableRecords.at("markers").size(), 1u);
    EXPECT_EQ(kept->unknownFields.size(), 1u);
    // Equality includes the unknown fields: the two records differ in nothing but the value of
    // "future".
    EXPECT_NE(*kept, *decoded<ConsentRecord>(R"({"future":2,"markers":[{"createdAt":"soon"}]})"));
}

// An id drawn at random on each read would make the same stored marker look like a new one every
// time, and removing it by id would fail. It is derived from the marker's time instead, written
// with its ".0", so equal stored text gives equal ids.
TEST(ConsentRecord, AMarkerWithoutIdGetsTheSameDerivedIdOnEveryRead) {
    const char* stored = R"({"markers":[{"createdAt":794000000}]})";
    auto first = decoded<ConsentRecord>(stored);
    auto second = decoded<ConsentRecord>(stored);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->markers.size(), 1u);
    EXPECT_EQ(first->markers[0].id, second->markers[0].id);
    EXPECT_EQ(first->markers[0].id, UUID::derived("consentMarker|794000000.0"));
    // Writing the record stores the derived id, so from then on it is read and no longer derived.
    auto again = decoded<ConsentRecord>(encoded(*first));
    EXPECT_EQ(again->markers[0].id, first->markers[0].id);
    EXPECT_NE(encoded(*first).find(first->markers[0].id.text()), std::string::npos);
}

TEST(ConsentRecord, StatusTitlesSymbolsAndKebabForms) {
    struct Case {
        Status status;
        const char* title;
        const char* symbol;
        const char* kebab;
    };
    // Each capital becomes a hyphen and its small letter, a leading one included, which is why the
    // unknown statuses begin with "-". Digits add no hyphen: "WrittenConsentV2" ends in "-v2". The
    // last row shows that capitals outside ASCII are converted too. Unknown statuses use their raw
    // text as the title.
    const Case cases[] = {
        {Status::notRecorded, "Consent not noted", "hand.raised", "not-recorded"},
        {Status::disclosedInChat, "Disclosed in chat", "text.bubble", "disclosed-in-chat"},
        {Status::verbalConsent, "Verbal consent", "checkmark.bubble", "verbal-consent"},
        {Status::participantObjected, "Participant objected", "hand.raised.slash", "participant-objected"},
        {Status("WrittenConsentV2"), "WrittenConsentV2", "questionmark.bubble", "-written-consent-v2"},
        {Status("\xC3\x89tat\xC3\x89"), "\xC3\x89tat\xC3\x89", "questionmark.bubble", "-\xC3\xA9tat-\xC3\xA9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.status.title(), c.title);
        EXPECT_EQ(c.status.symbol(), c.symbol);
        EXPECT_EQ(c.status.kebab(), c.kebab);
    }
    ASSERT_EQ(Status::known().size(), 4u);
    EXPECT_EQ(Status::known()[3], Status::participantObjected);
}

TEST(MeetingConsent, StatusKeepsItsFirstTimeAndNotesAreTrimmed) {
    Meeting meeting(Timestamp(100));
    EXPECT_EQ(MeetingConsent::consentStatus(meeting), Status::notRecorded);
    // A meeting without a record already reports notRecorded, yet setting that same status creates
    // the record and stamps its time.
    MeetingConsent::setConsentStatus(meeting, Status::notRecorded, Timestamp(1), std::nullopt);
    ASSERT_TRUE(meeting.consent);
    EXPECT_EQ(meeting.consent->statusChangedAt, Timestamp(1));

    MeetingConsent::setConsentStatus(meeting, Status::verbalConsent, Timestamp(10), "  yes \n");
    // Setting the same status again keeps the first time, 10, and passing no note leaves the
    // earlier note alone. A different status at 30 moves the time but still keeps the note.
    MeetingConsent::setConsentStatus(meeting, Status::verbalConsent, Timestamp(20), std::nullopt);
    EXPECT_EQ(meeting.consent->statusChangedAt, Timestamp(10));
    EXPECT_EQ(meeting.consent->note, "yes");
    MeetingConsent::setConsentStatus(meeting, Status::disclosedInChat, Timestamp(30), std::nullopt);
    EXPECT_EQ(meeting.consent->statusChangedAt, Timestamp(30));
    EXPECT_EQ(meeting.consent->note, "yes");
    // A note of nothing but whitespace is trimmed to nothing and clears the stored one.
    MeetingConsent::setConsentNote(meeting, " \n\t ");
    EXPECT_FALSE(meeting.consent->note);
}

TEST(MeetingConsent, MarkersCountFromTheStartAndTheReminderStaysDismissed) {
    Meeting meeting(Timestamp(100));
    EXPECT_TRUE(MeetingConsent::needsDisclosureReminder(meeting, true));
    EXPECT_FALSE(MeetingConsent::needsDisclosureReminder(meeting, false));
    // Before the meeting has a start there is nothing to count from, so the marker has no
    // position, and the key is left out when it is written.
    ConsentMarker unstarted = MeetingConsent::addConsentMarker(meeting, Timestamp(150));
    EXPECT_FALSE(unstarted.meetingSeconds);
    EXPECT_EQ(unstarted.label, "Consent requested here");
    EXPECT_EQ(encoded(unstarted).find("meetingSeconds"), std::string::npos);

    meeting.startedAt = Timestamp(200);
    // A marker set at 195, before the start at 200, is held at 0 instead of going negative. One at
    // 212.5 gives 12.5.
    EXPECT_EQ(MeetingConsent::addConsentMarker(meeting, Timestamp(195)).meetingSeconds, 0.0);
    EXPECT_EQ(MeetingConsent::addConsentMarker(meeting, Timestamp(212.5), "Asked").meetingSeconds, 12.5);
    ASSERT_EQ(meeting.consent->markers.size(), 3u);
    // An id that matches no marker changes nothing.
    MeetingConsent::removeConsentMarker(meeting, UUID::random());
    EXPECT_EQ(meeting.consent->markers.size(), 3u);
    MeetingConsent::removeConsentMarker(meeting, unstarted.id);
    EXPECT_EQ(meeting.consent->markers.size(), 2u);
    EXPECT_EQ(meeting.consent->markers[1].label, "Asked");

    MeetingConsent::dismissDisclosureReminder(meeting, Timestamp(300));
    EXPECT_FALSE(MeetingConsent::needsDisclosureReminder(meeting, true));
    // Returning to notRecorded would call for the reminder again if the status alone decided it;
    // the stored dismissal must win.
    MeetingConsent::setConsentStatus(meeting, Status::notRecorded, Timestamp(400), std::nullopt);
    EXPECT_FALSE(MeetingConsent::needsDisclosureReminder(meeting, true));

    // Removing from a meeting that has no consent record must not create one as a side effect.
    Meeting bare(Timestamp(100));
    MeetingConsent::removeConsentMarker(bare, UUID::random());
    EXPECT_FALSE(bare.consent);
}

// Builds a recording from plain seconds. Each gets its own random id, so comparing ids identifies
// one entry even among recordings with equal times. A missing start leaves recordedAt unset, and
// `removed` stamps a removal time whose value plays no part.
AudioArtifact recording(const AudioArtifact::Source& source, std::optional<double> startedAt,
                        std::optional<double> duration, bool removed = false) {
    AudioArtifact artifact;
    artifact.id = UUID::random();
    artifact.source = source;
    if (startedAt) artifact.recordedAt = Timestamp(*startedAt);
    artifact.durationSeconds = duration;
    if (removed) artifact.removedAt = Timestamp(1);
    return artifact;
}

TEST(MeetingConsent, AMarkedMomentIsFoundInTheRecordingThatHoldsIt) {
    Meeting meeting(Timestamp(0));
    AudioArtifact microphone = recording(AudioArtifact::Source::microphone, 1000, 10);
    AudioArtifact laterMicrophone = recording(AudioArtifact::Source::microphone, 2000, std::nullopt);
    AudioArtifact system = recording(AudioArtifact::Source::system, 995, std::nullopt);
    AudioArtifact systemTwin = recording(AudioArtifact::Source::system, 995, std::nullopt);
    // The first two entries must be passed over: one has no start to count from, and the other is
    // removed, though its start at 1005 is the nearest before the moments 1011 and 1011.5.
    meeting.audio = {recording(AudioArtifact::Source::microphone, std::nullopt, std::nullopt),
                     recording(AudioArtifact::Source::microphone, 1005, std::nullopt, true),
                     microphone,
                     system,
                     systemTwin,
                     laterMicrophone,
                     recording(AudioArtifact::Source::imported, 900, std::nullopt)};
    struct Case {
        double markedAt;
        const AudioArtifact* expected;
        double seconds;
    };
    // The position is the marked time minus the recording's start: 1011 - 1000 = 11, and 1011.5 -
    // 995 = 16.5. A recording of unknown length has no end here, so 2100 is still found 100
    // seconds into the one that began at 2000. At 950 just the imported recording has begun. That
    // row points into meeting.audio, which must not change while the table is in use.
    const Case cases[] = {
        {1011, &microphone, 11},      // 11 s into a 10 s recording: within its last second
        {1011.5, &systemTwin, 16.5},  // past it: the system recording, the last of equal starts
        {2100, &laterMicrophone, 100}, {996, &systemTwin, 1}, {950, &meeting.audio[6], 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markedAt);
        ConsentMarker marker(Timestamp(c.markedAt), std::nullopt);
        auto found = MeetingConsent::consentMarkerPlayback(meeting, marker);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->artifact.id, c.expected->id);
        EXPECT_DOUBLE_EQ(found->seconds, c.seconds);
    }
    // 800 lies before the start of each recording in the meeting, so there is nothing to play.
    EXPECT_FALSE(MeetingConsent::consentMarkerPlayback(meeting, ConsentMarker(Timestamp(800), std::nullopt)));
}

}  // namespace
}  // namespace nolt
