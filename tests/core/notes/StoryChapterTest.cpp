/*
 * Checks story chapters from storage to review. The first tests read and write JSON and pin the
 * digest of a chapter's content; the next ask StoryChapterSelection whether the chosen passages
 * and photos still match the meeting. A review depends on both, since it needs a date, a stored
 * digest equal to the current one and a selection that is still current. ChapterMeeting supplies a
 * matching meeting and chapter, and most cases change one thing in a copy of them.
 */
#include "core/model/StoryChapter.h"

#include "NotesTestMeetings.h"
#include "core/base/ManualClock.h"
#include "core/json/JSONDocument.h"
#include "core/notes/StoryChapterSelection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace nolt {
namespace {

using test::passage;
using test::recording;

// Has the form validHash accepts. The fixture gives it to the recording and to the chapter's
// source, so the two agree until a case changes one.
const std::string kHash(64, 'a');

// Malformed JSON and JSON that does not describe a chapter both come back as an error, so a plain
// false does not tell which step failed.
std::expected<StoryChapter, JSONError> read(std::string_view json) {
    auto document = JSONDocument::parse(json);
    if (!document) {
        return std::unexpected(document.error());
    }
    return StoryChapter::fromJSON(document->root());
}

// Pass only chapters that can be written, because the result of finish() is dereferenced
// unchecked. A NaN time, for example, has no JSON form.
std::string written(const StoryChapter& chapter) {
    JSONWriter writer;
    chapter.toJSON(writer);
    return *std::move(writer).finish();
}

// A meeting with one recording of 10 s, one passage on it and one photo attachment.
struct ChapterMeeting {
    Meeting meeting;
    AudioArtifact mic = recording("audio/mic.m4a");
    // Built from mic, so mic has to stay declared above it.
    TranscriptSegment said = passage(mic, 1, "We ship on Friday.", 4);
    MeetingAttachment photo;

    ChapterMeeting() {
        mic.durationSeconds = 10;
        mic.sha256 = kHash;
        said.audioArtifactID = mic.id;
        photo.displayName = "Board";
        photo.relativePath = "attachments/board.HEIC";
        photo.caption = "The board";
        // The meeting receives copies, so these assignments come after the members are filled in.
        // Later changes to mic, said or photo do not reach it.
        meeting.audio = {mic};
        meeting.transcriptSegments = {said};
        meeting.attachments = {photo};
    }

    // Returns a chapter that is current for the untouched meeting but not reviewed. Its body is
    // empty, so the source and the photo are what give it content.
    StoryChapter chapter() const {
        StoryChapter chapter = StoryChapter::created(ManualClock(Timestamp(100)), "Launch", "");
        chapter.sources = {StoryChapterSource(said, kHash)};
        chapter.photos = {StoryChapterPhoto(photo, kHash)};
        return chapter;
    }
};

TEST(StoryChapterTest, ReadsAndWritesWithUnknownKeysAndUnreadableElements) {
    const std::string stored =
        R"({"future":{"x":1},"id":"ba7816bf-8f01-5fea-8141-40de5dae2223","title":"T","body":"B","modifiedAt":5.5,)"
        R"("sources":[{"segmentID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","audioArtifactID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2224",)"
        R"("startSeconds":1,"endSeconds":2.5,"text":"t","audioSHA256":"","extra":true},{"segmentID":7}],"photos":null})";
    const auto chapter = read(stored);
    ASSERT_TRUE(chapter) << chapter.error().message();
    EXPECT_EQ(chapter->title, "T");
    // The second element has a number as its segmentID, so it is not listed here, yet it must
    // survive when the chapter is written again.
    ASSERT_EQ(chapter->sources.size(), 1u);
    EXPECT_EQ(chapter->sources[0].unknownFields.at("extra"), JSONValue(true));
    EXPECT_TRUE(chapter->photos.empty());
    // Writing tidies the form without losing data: ids turn upper-case, a null list becomes [],
    // unknown keys go ahead of the known ones, and the unreadable element follows the readable
    // ones.
    EXPECT_EQ(
        written(*chapter),
        R"({"future":{"x":1},"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","title":"T","body":"B","modifiedAt":5.5,)"
        R"("sources":[{"extra":true,"segmentID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","audioArtifactID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2224",)"
        R"("startSeconds":1,"endSeconds":2.5,"text":"t","audioSHA256":""},{"segmentID":7}],"photos":[]})");
    // Reading the tidied text gives an equal chapter, so unknown keys and unreadable elements take
    // part in the round trip.
    EXPECT_EQ(read(written(*chapter)), chapter);
}

TEST(StoryChapterTest, ReadingFailsWithoutRequiredKeysOrWithAListThatIsNotAList) {
    // Left without braces so that a case can append one more key.
    const std::string base = R"("id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","title":"T","body":"B","modifiedAt":0)";
    // The lists and the review fields may be absent. If present they need the right type, as the
    // cases with {} and 5 show.
    EXPECT_TRUE(read("{" + base + "}"));
    EXPECT_FALSE(read(R"({"title":"T","body":"B","modifiedAt":0})"));
    EXPECT_FALSE(read("{" + base + R"(,"sources":{}})"));
    EXPECT_FALSE(read("{" + base + R"(,"reviewSHA256":5})"));
    EXPECT_FALSE(read(R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","title":"T","body":"B","modifiedAt":"now"})"));
}

// Stored reviews depend on these bytes and digests: a change here un-reviews every chapter.
TEST(StoryChapterTest, ReviewPayloadHashIsPinned) {
    const auto chapter = read(
        R"({"zeta":"é/x","id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","title":"Launch / day","body":"We \"ship\".",)"
        R"("modifiedAt":812345678.25,"reviewedAt":812345679,"reviewSHA256":"00",)"
        R"("sources":[{"segmentID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2224","audioArtifactID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2225",)"
        R"("startSeconds":1.5,"endSeconds":12,"text":"Ship it","audioSHA256":""}],)"
        R"("photos":[{"attachmentID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2226","caption":"","imageSHA256":"","b":[1,2]},"raw"]})");
    ASSERT_TRUE(chapter);
    // The digest needs a byte-stable form, so keys are sorted at every level, unknown ones
    // included: "b" lands between attachmentID and caption.
    JSONWriter writer(JSONStyle::compactSorted);
    StoryChapter payload = *chapter;
    // A review cannot cover its own date and digest, and a new save date must not undo it, so
    // these three are neutralised; modifiedAt is still written, as 0.
    payload.reviewedAt.reset();
    payload.reviewSHA256.reset();
    payload.modifiedAt = Timestamp();
    payload.toJSON(writer);
    // Slashes are escaped and é stays as raw UTF-8. The unreadable "raw" element is kept, so it
    // counts towards the digest as well.
    EXPECT_EQ(
        *std::move(writer).finish(),
        R"({"body":"We \"ship\".","id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","modifiedAt":0,)"
        R"("photos":[{"attachmentID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2226","b":[1,2],"caption":"","imageSHA256":""},"raw"],)"
        R"("sources":[{"audioArtifactID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2225","audioSHA256":"","endSeconds":12,)"
        R"("segmentID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2224","startSeconds":1.5,"text":"Ship it"}],)"
        R"("title":"Launch \/ day","zeta":"é\/x"})");
    // Computed independently over the bytes above.
    EXPECT_EQ(chapter->payloadSHA256(), "0e65b3871c3f0fd905504b2b7d36b2f3979f90924380599f2e2b0b6c20fefefe");

    // Fractions and text outside ASCII: shortest round-trip numbers, raw UTF-8.
    const auto small = read(
        R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","title":"T","body":"","modifiedAt":3,)"
        R"("sources":[{"segmentID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2224","audioArtifactID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2225",)"
        R"("startSeconds":0.1,"endSeconds":2.000001,"text":"\u00dcn\u00efcode \u2713","audioSHA256":""}]})");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->payloadSHA256(), "6cf0537ce01c7acd8bbe8b6dc9502964ac971959b9dcf0324faee7e4edec5a08");

    // The three review and date fields differ here and the digest stays the same, while a changed
    // unknown key alters it.
    StoryChapter later = *chapter;
    later.modifiedAt = Timestamp(900'000'000);
    later.reviewedAt.reset();
    later.reviewSHA256 = "ff";
    EXPECT_EQ(later.payloadSHA256(), chapter->payloadSHA256());
    later.unknownFields["zeta"] = JSONValue("changed");
    EXPECT_NE(later.payloadSHA256(), chapter->payloadSHA256());

    StoryChapter unwritable = *chapter;
    // JSON has no NaN, so the payload cannot be written and there is no digest, rather than a
    // digest of partial text.
    unwritable.sources[0].endSeconds = NAN;
    EXPECT_EQ(unwritable.payloadSHA256(), std::nullopt);
}

TEST(StoryChapterTest, SelectionLimits) {
    namespace Limits = StoryChapterSelection;
    const ChapterMeeting fixture;
    struct Case {
        std::string name;
        std::function<void(StoryChapter&)> change;
        bool current;
    };
    // Limits count characters, not bytes: the title at the limit is one byte longer than the limit
    // because é takes two. An unreadable element makes the chapter not current even though
    // everything readable still matches.
    const std::vector<Case> cases = {
        {"as chosen", [](StoryChapter&) {}, true},
        {"title at the limit, one of its characters two bytes long",
         [](StoryChapter& c) { c.title = std::string(Limits::maximumTitleCharacters - 1, 'x') + "\u00E9"; }, true},
        {"title past the limit",
         [](StoryChapter& c) { c.title = std::string(Limits::maximumTitleCharacters + 1, 'x'); }, false},
        {"blank title", [](StoryChapter& c) { c.title = " \n\t"; }, false},
        {"body past the limit", [](StoryChapter& c) { c.body = std::string(Limits::maximumBodyCharacters + 1, 'b'); },
         false},
        {"title only",
         [](StoryChapter& c) {
             // With the fixture's empty body only the title is left, and that is not enough
             // content.
             c.sources.clear();
             c.photos.clear();
         },
         false},
        {"title and a photo", [](StoryChapter& c) { c.sources.clear(); }, true},
        {"title and body",
         [](StoryChapter& c) {
             c.sources.clear();
             c.photos.clear();
             // Text alone is enough, without passages or photos.
             c.body = "Text";
         },
         true},
        {"the same passage twice", [](StoryChapter& c) { c.sources.push_back(c.sources[0]); }, false},
        {"an unreadable element", [](StoryChapter& c) { c.unreadableRecords["photos"] = {JSONValue("raw")}; }, false},
        {"sources past the limit", [](StoryChapter& c) { c.sources.resize(Limits::maximumSources + 1, c.sources[0]); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new chapter per case, so that no change carries over to the next.
        StoryChapter chapter = fixture.chapter();
        c.change(chapter);
        EXPECT_EQ(StoryChapterSelection::hasCurrentSelection(chapter, fixture.meeting), c.current);
    }
}

TEST(StoryChapterTest, PassagesAddUpToAtMostAnHour) {
    ChapterMeeting fixture;
    // The fixture's recording lasts 10 s, which would reject these long passages before their
    // total mattered. Without a duration the end is not bounded.
    fixture.meeting.audio[0].durationSeconds.reset();
    std::vector<StoryChapterSource> sources;
    // 1800 s per allowed hour is half the limit, so two passages reach it exactly and a further
    // 0.5 s goes over.
    const double half = StoryChapterSelection::maximumHeardHours * 1800.0;
    for (double length : {half, half, 0.5}) {
        // All three start at 0, so the limit applies to the sum of the lengths and not to the
        // stretch of recording they cover.
        TranscriptSegment segment = passage(fixture.mic, 0, "part", length);
        fixture.meeting.transcriptSegments.push_back(segment);
        // Created without a hash, so the recording's hash is not compared.
        sources.emplace_back(segment);
    }
    StoryChapter chapter = fixture.chapter();
    // Replaces the fixture's own source, whose length would otherwise push the total over the
    // limit.
    chapter.sources = {sources[0], sources[1]};
    EXPECT_TRUE(StoryChapterSelection::hasCurrentSelection(chapter, fixture.meeting));
    chapter.sources.push_back(sources[2]);
    EXPECT_FALSE(StoryChapterSelection::hasCurrentSelection(chapter, fixture.meeting));
}

TEST(StoryChapterTest, SourcesAreCurrentOnlyWhileTheirPassageAndRecordingAreUnchanged) {
    const ChapterMeeting fixture;
    struct Case {
        std::string name;
        std::function<void(Meeting&, StoryChapterSource&)> change;
        bool current;
    };
    // Text and times have to match exactly: even 1e-9 s is a difference. A recording marked as
    // removed counts the same as one that is gone. Hashes are compared only when both sides have
    // one, and letter case matters.
    const std::vector<Case> cases = {
        {"as chosen", [](Meeting&, StoryChapterSource&) {}, true},
        {"passage text edited", [](Meeting& m, StoryChapterSource&) { m.transcriptSegments[0].text += "!"; }, false},
        {"passage re-timed", [](Meeting& m, StoryChapterSource&) { m.transcriptSegments[0].endSeconds += 1e-9; },
         false},
        {"passage gone", [](Meeting& m, StoryChapterSource&) { m.transcriptSegments.clear(); }, false},
        {"recording removed", [](Meeting& m, StoryChapterSource&) { m.audio[0].removedAt = Timestamp(1); }, false},
        {"recording gone", [](Meeting& m, StoryChapterSource&) { m.audio.clear(); }, false},
        {"zero length",
         [](Meeting& m, StoryChapterSource& s) {
             // Source and passage are changed alike here and in the cases below, so they still
             // match and only the rule on the range can reject them.
             s.endSeconds = s.startSeconds;
             m.transcriptSegments[0].endSeconds = s.startSeconds;
         },
         false},
        {"negative start",
         [](Meeting& m, StoryChapterSource& s) {
             s.startSeconds = -1;
             m.transcriptSegments[0].startSeconds = -1;
         },
         false},
        {"ends at the duration",
         [](Meeting& m, StoryChapterSource& s) {
             // The end may equal the recording's 10 s; 10.01 in the next case is too late.
             s.endSeconds = 10;
             m.transcriptSegments[0].endSeconds = 10;
         },
         true},
        {"ends past the duration",
         [](Meeting& m, StoryChapterSource& s) {
             s.endSeconds = 10.01;
             m.transcriptSegments[0].endSeconds = 10.01;
         },
         false},
        {"no duration",
         [](Meeting& m, StoryChapterSource& s) {
             // Without a known duration there is no upper bound, so an end of 99 is accepted.
             m.audio[0].durationSeconds.reset();
             s.endSeconds = 99;
             m.transcriptSegments[0].endSeconds = 99;
         },
         true},
        {"hash differs in case", [](Meeting& m, StoryChapterSource&) { m.audio[0].sha256 = std::string(64, 'A'); },
         false},
        {"recording without hash", [](Meeting& m, StoryChapterSource&) { m.audio[0].sha256.reset(); }, true},
        {"source without hash",
         [](Meeting& m, StoryChapterSource& s) {
             // An empty source hash switches the comparison off, so the different recording hash
             // does no harm.
             s.audioSHA256.clear();
             m.audio[0].sha256 = "other";
         },
         true},
        {"text of 16,001 characters",
         [](Meeting& m, StoryChapterSource& s) {
             // Both texts agree, so it is the length that rejects the passage.
             s.text = std::string(16'001, 't');
             m.transcriptSegments[0].text = s.text;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Meeting meeting = fixture.meeting;
        // Taken from the unchanged fixture, so a case that edits only the meeting leaves the
        // source with the old values.
        StoryChapterSource source(fixture.said, kHash);
        c.change(meeting, source);
        EXPECT_EQ(StoryChapterSelection::isCurrent(source, meeting), c.current);
    }
}

TEST(StoryChapterTest, PhotosAreCurrentOnlyAsSafeImagesWithTheSameCaption) {
    const ChapterMeeting fixture;
    struct Case {
        std::string name;
        std::function<void(MeetingAttachment&)> change;
        bool current;
    };
    // The image type is recognised whatever the case of its extension. The file has to lie
    // directly in attachments and its name must not start with a dot.
    const std::vector<Case> cases = {
        {"upper-case HEIC", [](MeetingAttachment&) {}, true},
        {"a PDF", [](MeetingAttachment& a) { a.relativePath = "attachments/board.pdf"; }, false},
        {"a deeper folder", [](MeetingAttachment& a) { a.relativePath = "attachments/x/board.png"; }, false},
        {"a hidden file", [](MeetingAttachment& a) { a.relativePath = "attachments/.board.png"; }, false},
        {"outside attachments", [](MeetingAttachment& a) { a.relativePath = "../board.png"; }, false},
        {"caption changed", [](MeetingAttachment& a) { a.caption = "New"; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Meeting meeting = fixture.meeting;
        c.change(meeting.attachments[0]);
        // The photo carries no image hash, so the attachment's path and caption decide.
        EXPECT_EQ(StoryChapterSelection::isCurrent(StoryChapterPhoto(fixture.photo), meeting), c.current);
    }
    MeetingAttachment uncaptioned = fixture.photo;
    // A missing caption is stored as empty text in the chapter, and the two must count as equal or
    // an uncaptioned photo would never be current.
    uncaptioned.caption.reset();
    const StoryChapterPhoto photo(uncaptioned);
    EXPECT_EQ(photo.caption, "");
    EXPECT_EQ(photo.imageSHA256, "");
    Meeting meeting = fixture.meeting;
    meeting.attachments[0].caption.reset();
    EXPECT_TRUE(StoryChapterSelection::isCurrent(photo, meeting));
}

TEST(StoryChapterTest, ReviewHoldsWhileTheContentIsUnchanged) {
    const ChapterMeeting fixture;
    StoryChapter chapter = fixture.chapter();
    EXPECT_FALSE(StoryChapterSelection::isReviewed(chapter, fixture.meeting));
    chapter.reviewedAt = Timestamp(200);
    EXPECT_FALSE(StoryChapterSelection::isReviewed(chapter, fixture.meeting));  // no hash
    // Can be computed after reviewedAt is set, because the payload leaves the review fields out.
    chapter.reviewSHA256 = chapter.payloadSHA256();
    EXPECT_TRUE(StoryChapterSelection::isReviewed(chapter, fixture.meeting));

    StoryChapter resaved = chapter;
    // Saving again changes just the date, which the digest ignores.
    resaved.modifiedAt = Timestamp(300);
    EXPECT_TRUE(StoryChapterSelection::isReviewed(resaved, fixture.meeting));

    StoryChapter upper = chapter;
    // Raises a to f and leaves the digits alone. The digest has the same value but no longer the
    // same text, and that ends the review.
    for (char& c : *upper.reviewSHA256) {
        c = c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    EXPECT_FALSE(StoryChapterSelection::isReviewed(upper, fixture.meeting));

    StoryChapter edited = chapter;
    edited.body = "changed";
    EXPECT_FALSE(StoryChapterSelection::isReviewed(edited, fixture.meeting));

    StoryChapter unhashed = chapter;
    unhashed.photos[0].imageSHA256.clear();
    // The digest is renewed so that it matches; what fails is the photo's missing hash. A
    // selection can be current without that hash, but a review cannot stand.
    unhashed.reviewSHA256 = unhashed.payloadSHA256();
    EXPECT_FALSE(StoryChapterSelection::isReviewed(unhashed, fixture.meeting));

    // The chapter and its digest are untouched. The review ends because the photo's caption no
    // longer matches the meeting.
    Meeting changed = fixture.meeting;
    changed.attachments[0].caption = "Other";
    EXPECT_FALSE(StoryChapterSelection::isReviewed(chapter, changed));

    StoryChapter noDate = chapter;
    // The digest still matches, so a date is required in its own right.
    noDate.reviewedAt.reset();
    EXPECT_FALSE(StoryChapterSelection::isReviewed(noDate, fixture.meeting));
}

TEST(StoryChapterTest, HashesAreSixtyFourLowerCaseDigits) {
    // Exactly 64 digits from 0 to 9 and a to f: one too few, one too many, upper case and "g" are
    // all refused.
    EXPECT_TRUE(StoryChapter::validHash(std::string(64, 'f')));
    EXPECT_FALSE(StoryChapter::validHash(std::string(63, 'f')));
    EXPECT_FALSE(StoryChapter::validHash(std::string(65, 'f')));
    EXPECT_FALSE(StoryChapter::validHash(std::string(64, 'F')));
    EXPECT_FALSE(StoryChapter::validHash(std::string(63, 'f') + "g"));
    // The SHA-256 of a known input shows which hash is used and that it is written in lower-case
    // hex.
    EXPECT_EQ(StoryChapter::digest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(StoryChapterTest, NewChapterDefaults) {
    // With title and body left out, the defaults apply. The fixed clock makes modifiedAt
    // predictable, and the new chapter starts without a review.
    const StoryChapter chapter = StoryChapter::created(ManualClock(Timestamp(42)));
    EXPECT_EQ(chapter.title, "New chapter");
    EXPECT_EQ(chapter.body, "");
    EXPECT_EQ(chapter.modifiedAt, Timestamp(42));
    EXPECT_FALSE(chapter.id.isNil());
    EXPECT_FALSE(chapter.reviewedAt);
}

}  // namespace
}  // namespace nolt
