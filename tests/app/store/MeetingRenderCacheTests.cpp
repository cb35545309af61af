#include <gtest/gtest.h>

#include "app/store/MeetingRenderCache.h"
#include "app/store/StoreFixtures.h"
#include "core/base/ManualClock.h"
#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <map>
#include <memory>

namespace nolt::test {
namespace {

AudioArtifact recording(std::string path, bool removed = false) {
    AudioArtifact artifact;
    artifact.id = UUID::random();
    artifact.relativePath = std::move(path);
    if (removed) artifact.removedAt = Timestamp(1);
    return artifact;
}

TEST(MeetingRenderCache, recordingFilesAreLookedAtAtMostEveryHalfSecond) {
    double now = 100;
    std::map<std::string, int> inspected;
    std::set<std::string> present{"a.m4a", "gone.m4a"};
    MeetingRenderCache cache([&] { return Timestamp(now); },
                             [&](const std::filesystem::path& file) -> std::optional<MeetingRenderCache::FileVersion> {
                                 ++inspected[file.string()];
                                 if (!present.contains(file.string())) return std::nullopt;
                                 return MeetingRenderCache::FileVersion{10, 1};
                             });
    Meeting meeting = meetingTitled("Call");
    meeting.audio = {recording("a.m4a"), recording("gone.m4a"), recording("missing.m4a"), recording("old.m4a", true)};
    const auto url = [](const AudioArtifact& artifact) { return std::filesystem::path(artifact.relativePath); };
    const UUID a = meeting.audio[0].id;
    const UUID gone = meeting.audio[1].id;

    EXPECT_EQ(cache.availableAudio(meeting, url), (std::set<UUID>{a, gone}));
    present.erase("gone.m4a");
    const struct {
        double at;
        int inspections;
        bool goneListed;
    } steps[] = {{100.4, 1, true}, {100.1, 1, true}, {100.5, 2, false}, {100.9, 2, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.at);
        now = step.at;
        EXPECT_EQ(cache.availableAudio(meeting, url).contains(gone), step.goneListed);
        EXPECT_EQ(inspected["a.m4a"], step.inspections);
    }
    EXPECT_EQ(inspected.count("old.m4a"), 0u) << "a removed recording is never inspected";
    // A change to a removed recording's record still makes the entry stale.
    meeting.audio[3].relativePath = "older.m4a";
    cache.availableAudio(meeting, url);
    EXPECT_EQ(inspected["a.m4a"], 3);
    // Another meeting, then the first again: each computes.
    Meeting other = meetingTitled("Other");
    cache.availableAudio(other, url);
    cache.availableAudio(meeting, url);
    EXPECT_EQ(inspected["a.m4a"], 4);
}

TEST(MeetingRenderCache, theQuoteCheckStaysWhileTheTranscriptDoes) {
    ManualClock clock;
    PosixFileSystem files;
    MeetingRenderCache cache(clock, files);
    Meeting meeting = meetingTitled("Call");
    meeting.generatedTranscript = "we ship the release on friday";
    TranscriptSegment passage;
    passage.text = "we ship the release on friday";
    meeting.transcriptSegments.push_back(passage);
    const std::shared_ptr<const QuoteCheck> first = cache.quotes(meeting);
    meeting.enhancedNotes = "Changed notes";
    EXPECT_EQ(cache.quotes(meeting), first);
    meeting.setTranscript("we ship the release on monday");
    const std::shared_ptr<const QuoteCheck> edited = cache.quotes(meeting);
    EXPECT_NE(edited, first);
    // A passage's words count as the statement review counts them, whatever the edited text says.
    EXPECT_TRUE(edited->unmatched("\"we ship the release on friday\"").empty());
    EXPECT_EQ(edited->unmatched("\"we ship on sunday\"").size(), 1u);
    meeting.transcriptSegments[0].text = "another passage";
    EXPECT_NE(cache.quotes(meeting), edited);
}

TEST(MeetingRenderCache, notesRosterAndHitsFollowTheirInputs) {
    ManualClock clock;
    PosixFileSystem files;
    MeetingRenderCache cache(clock, files);
    const NoteDocument& first = cache.document("## Summary\n- One");
    EXPECT_EQ(&cache.document("## Summary\n- One"), &first);
    Meeting meeting = meetingTitled("Call");
    TranscriptSegment passage;
    passage.text = "budget talk";
    meeting.transcriptSegments.push_back(passage);
    const auto before = std::make_shared<const Meeting>(meeting);
    EXPECT_EQ(cache.hits(before, "budget")->size(), 1u);
    EXPECT_TRUE(cache.hits(before, "lunch")->empty());
    meeting.transcriptSegments[0].text = "lunch talk";
    const auto edited = std::make_shared<const Meeting>(meeting);
    EXPECT_EQ(cache.hits(edited, "lunch")->size(), 1u);
    const std::shared_ptr<const SpeakerRoster> roster = cache.roster(edited, std::nullopt);
    EXPECT_EQ(cache.roster(edited, std::nullopt), roster);
    // An equal meeting in another object is the same input.
    EXPECT_EQ(cache.roster(std::make_shared<const Meeting>(meeting), std::nullopt), roster);
    // The meetings are held as given, not copied (by the hits and the roster), and the one
    // before is let go.
    EXPECT_EQ(edited.use_count(), 3);
    EXPECT_EQ(before.use_count(), 1);
}

// A find over hundreds of thousands of passages holds none of them twice: its hits point into
// the meeting, which they keep while a list made of them is shown.
TEST(MeetingRenderCache, theHitsPointIntoTheirMeetingAndKeepIt) {
    ManualClock clock;
    PosixFileSystem files;
    MeetingRenderCache cache(clock, files);
    Meeting meeting = meetingTitled("Call");
    TranscriptSegment passage;
    passage.text = "budget talk";
    meeting.transcriptSegments.push_back(passage);
    auto searched = std::make_shared<const Meeting>(meeting);
    std::shared_ptr<const std::vector<TranscriptHit>> hits = cache.hits(searched, "");
    ASSERT_EQ(hits->size(), 1u);
    EXPECT_EQ(&hits->front().segment(), &searched->transcriptSegments[0]);
    const std::weak_ptr<const Meeting> held = searched;
    searched.reset();
    meeting.transcriptSegments[0].text = "lunch talk";
    EXPECT_EQ(cache.hits(std::make_shared<const Meeting>(meeting), "")->front().segment().text, "lunch talk");
    EXPECT_FALSE(held.expired());
    EXPECT_EQ(hits->front().segment().text, "budget talk");
    hits.reset();
    EXPECT_TRUE(held.expired());
}

// A later version that reads alike (a note typed) takes over the roster and the hits made of
// the one before, which point into it instead, and the one before is let go.
TEST(MeetingRenderCache, aLaterVersionCarriesTheRosterAndTheHits) {
    ManualClock clock;
    PosixFileSystem files;
    MeetingRenderCache cache(clock, files);
    Meeting meeting = meetingTitled("Call");
    for (const char* text : {"budget talk", "lunch talk"}) {
        TranscriptSegment passage;
        passage.text = text;
        meeting.transcriptSegments.push_back(passage);
    }
    auto before = std::make_shared<const Meeting>(meeting);
    const std::shared_ptr<const SpeakerRoster> roster = cache.roster(before, std::nullopt);
    std::shared_ptr<const std::vector<TranscriptHit>> found = cache.hits(before, "lunch");
    ASSERT_EQ(found->size(), 1u);
    meeting.roughNotes = "Typed.";
    const auto typed = std::make_shared<const Meeting>(meeting);
    cache.carry(before, typed);
    const std::weak_ptr<const Meeting> held = before;
    before.reset();
    EXPECT_FALSE(held.expired()) << "the hits handed out keep what they point into";
    const std::shared_ptr<const std::vector<TranscriptHit>> carried = cache.hits(typed, "lunch");
    EXPECT_NE(carried, found);
    ASSERT_EQ(carried->size(), 1u);
    EXPECT_EQ(&carried->front().segment(), &typed->transcriptSegments[1]);
    EXPECT_EQ(cache.roster(typed, std::nullopt), roster);
    EXPECT_EQ(carried, cache.hits(typed, "lunch"));
    // Once the hits handed out go, nothing holds the version before.
    found.reset();
    EXPECT_TRUE(held.expired());
}

TEST(MeetingRenderCache, onlyRealNonEmptyFilesArePlayable) {
    TemporaryDirectory folder;
    writeFile(folder / "call.m4a", "audio");
    writeFile(folder / "empty.m4a", "");
    std::filesystem::create_directory(folder / "folder.m4a");
    std::filesystem::create_symlink(folder / "call.m4a", folder / "link.m4a");
    PosixFileSystem files;
    const struct {
        const char* name;
        bool playable;
    } cases[] = {
        {"call.m4a", true}, {"empty.m4a", false}, {"folder.m4a", false}, {"link.m4a", false}, {"missing.m4a", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MeetingRenderCache::playableVersion(files, folder / c.name).has_value(), c.playable);
    }
}

}  // namespace
}  // namespace nolt::test
