// The story chapter package and its documents over real files: preparing a sharing copy (hashes
// recorded, review cleared), exporting a reviewed chapter as exactly its clips, photos, Markdown
// and page, and everything refused with nothing left behind (a folder that exists, a recording
// changed since review, unsafe stored paths, a clip that fails while another is cut beside it).
// python3's html.parser reads the page: its policy, and every text escaped so that the page
// shows exactly the stored text.
#include "app/playback/StoryChapterPackage.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>

#include "app/pipeline/PipelineStore.h"
#include "app/playback/StoryChapterDocuments.h"
#include "app/speech/SilentRecordings.h"
#include "core/async/Awaitables.h"
#include "core/notes/StoryChapterSelection.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;

// Returns what the command prints on standard output, read in pieces of up to 511 characters. The
// exit status is dropped and a pipe that does not open gives an empty string, so callers must
// judge by the text.
std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    if (pipe) ::pclose(pipe);
    return out;
}

// Cuts each passage into a stand-in clip and keeps its range; the package hands it the
// recordings it copied aside.
class RecordedCuts final : public ClipCutter {
public:
    Task<std::expected<void, std::string>> cutClip(fs::path recording, double start, double end,
                                                   fs::path destination) override {
        EXPECT_TRUE(recording.parent_path().filename() == ".inputs");
        ranges.emplace_back(start, end);
        test::writeFile(destination, "clip");
        co_return std::expected<void, std::string>{};
    }

    std::vector<std::pair<double, double>> ranges;
};

// Each cut waits on a worker until another has begun, so that cuts made one after another fail;
// with `failSecond` the passage after the first minute fails.
class SideBySideCuts final : public ClipCutter {
public:
    explicit SideBySideCuts(ThreadPool& workers) : workers_(workers) {}

    Task<std::expected<void, std::string>> cutClip(fs::path, double start, double, fs::path destination) override {
        // The wait blocks a worker and not the loop, because the loop has to stay free to start
        // the other cut.
        const bool together = co_await runOn(workers_, [&] {
            std::unique_lock lock(mutex_);
            // The first cut makes the count 1 and waits; the second makes it 2 and wakes the
            // first, and both then see an even number. A cut without a partner leaves it odd, and
            // `wait_for` returns false after five seconds. A second export goes on with 3 and 4,
            // so the count needs no reset.
            ++begun_;
            arrived_.notify_all();
            return arrived_.wait_for(lock, std::chrono::seconds(5), [&] { return begun_ % 2 == 0; });
        });
        if (!together) co_return std::unexpected(std::string("the cuts came one after another"));
        // The fixture's passages start at 1 and 65.9, so only the second fails. Its neighbour
        // still writes a clip, which the failed export then has to remove.
        if (failSecond && start > 60) co_return std::unexpected(std::string("the encoder failed"));
        test::writeFile(destination, "clip");
        co_return std::expected<void, std::string>{};
    }

    bool failSecond = false;

private:
    ThreadPool& workers_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    int begun_ = 0;
};

class StoryChapterPackageTest : public test::PipelineStore {
protected:
    void SetUp() override {
        PipelineStore::SetUp();
        Meeting meeting(Timestamp(0));
        meeting.title = "Family visit";
        // Both passages share this one recording, so they must end up with the same hash. The
        // texts hold &, <, > and quotes to try the escaping, and 65.9 shows how a fraction of a
        // second is written.
        meeting.audio = {
            AudioArtifact{.source = AudioArtifact::Source::microphone, .relativePath = "microphone-1.m4a"}};
        meeting.attachments = {MeetingAttachment{
            .displayName = "porch.jpg", .relativePath = "attachments/porch.jpg", .caption = "Grandma's \"new\" porch"}};
        meeting.transcriptSegments = {TranscriptSegment{.audioArtifactID = meeting.audio[0].id,
                                                        .startSeconds = 1,
                                                        .endSeconds = 4,
                                                        .text = "We built it in 1962 & <painted> it."},
                                      TranscriptSegment{.audioArtifactID = meeting.audio[0].id,
                                                        .startSeconds = 65.9,
                                                        .endSeconds = 70,
                                                        .text = "Then the storm came."}};
        id = add(std::move(meeting));
        folder = store->repository().directory(id);
        fs::create_directories(folder / "attachments");
        test::writeFile(folder / "microphone-1.m4a", "recorded sound");
        test::writeFile(folder / "attachments/porch.jpg", "photo bytes");
    }

    // Built from the stored meeting in its order, so the passage at 1 s becomes the first clip and
    // the one at 65.9 s the second. It has no hashes and no review yet.
    StoryChapter chapter() {
        StoryChapter chapter = StoryChapter::created(loop.clock(), "Porch & <stories>");
        chapter.body = "Line one\nLine 'two'";
        for (const TranscriptSegment& segment : stored(id).transcriptSegments) chapter.sources.emplace_back(segment);
        chapter.photos.emplace_back(stored(id).attachments[0]);
        return chapter;
    }

    StoryChapter reviewed() {
        std::optional<std::expected<StoryChapterPackage::Prepared, std::string>> prepared;
        // The result is written through a reference to a local, so the loop is run here until it
        // arrives, for at most ten seconds.
        tasks.spawn([&]() -> Task<void> { prepared = co_await package.prepare(chapter(), stored(id), folder); });
        EXPECT_TRUE(loop.runUntil([&] { return prepared.has_value(); }, 10));
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one
        // to return.
        EXPECT_TRUE(*prepared) << prepared->error();
        // The review goes on the chapter that `prepare` returned, not on a fresh `chapter()`,
        // because only the prepared one holds the file hashes that an export compares. The digest
        // is taken last, once the content is settled.
        StoryChapter accepted = (*prepared)->chapter;
        accepted.reviewedAt = Timestamp(10);
        accepted.reviewSHA256 = accepted.payloadSHA256();
        return accepted;
    }

    std::expected<void, std::string> exported(const StoryChapter& chapter, const fs::path& destination) {
        std::optional<std::expected<void, std::string>> outcome;
        tasks.spawn([&]() -> Task<void> {
            outcome = co_await package.exportChapter(chapter, stored(id), folder, destination);
        });
        EXPECT_TRUE(loop.runUntil([&] { return outcome.has_value(); }, 10));
        // An export that does not finish in time comes back as an error, so the caller's check
        // fails with a readable text instead of reading an empty optional.
        return outcome.value_or(std::unexpected(std::string("never ended")));
    }

    test::SilentRecordings audio{120};
    RecordedCuts cuts;
    // The photo converter only puts "JPEG of " before the bytes, so an exported photo shows
    // whether it went through the conversion or was copied as it is.
    StoryChapterPackage package{
        {.files = services.posix,
         .audio = audio,
         .pool = services.workers,
         .sharePhoto =
             [](std::string_view bytes) { return std::optional(std::string("JPEG of ") + std::string(bytes)); },
         .clips = cuts}};
    // Declared after `package`, so it is destroyed first and no task outlives the package it works
    // with.
    TaskScope tasks{loop};
    UUID id;
    fs::path folder;
};

TEST_F(StoryChapterPackageTest, PreparingRecordsTheFilesHashesAndClearsAnEarlierReview) {
    const StoryChapter accepted = reviewed();
    // The digest is over the bytes of the file, so two passages from one recording carry the same
    // value.
    EXPECT_EQ(accepted.sources[0].audioSHA256, StoryChapter::digest("recorded sound"));
    EXPECT_EQ(accepted.sources[1].audioSHA256, StoryChapter::digest("recorded sound"));
    EXPECT_EQ(accepted.photos[0].imageSHA256, StoryChapter::digest("photo bytes"));
    EXPECT_TRUE(StoryChapterSelection::isReviewed(accepted, stored(id)));
}

TEST_F(StoryChapterPackageTest, AReviewedChapterExportsExactlyItsClipsPhotosAndDocuments) {
    const fs::path destination = scratch / "Porch stories";
    ASSERT_TRUE(exported(reviewed(), destination));
    EXPECT_EQ(test::entryNames(destination),
              (std::vector<std::string>{"chapter.md", "clip-01.m4a", "clip-02.m4a", "index.html", "photo-01.jpg"}));
    // Listing the parent as well shows that no staging folder was left beside the result;
    // "library" belongs to the fixture.
    EXPECT_EQ(test::entryNames(scratch.path()), (std::vector<std::string>{"Porch stories", "library"}));
    // The exact seconds reach the cutter, 65.9 included; only the written time range drops the
    // fraction.
    EXPECT_EQ(cuts.ranges, (std::vector<std::pair<double, double>>{{1, 4}, {65.9, 70}}));
    EXPECT_EQ(test::readFile(destination / "photo-01.jpg"), "JPEG of photo bytes");

    // The page as a browser's parser reads it: its policy, its texts exactly as stored.
    const std::string checked =
        run("python3 - '" + (destination / "index.html").string() +
            "' <<'PY'\n"
            "import html.parser, json, sys\n"
            "class Page(html.parser.HTMLParser):\n"
            "    def __init__(self):\n"
            "        super().__init__(); self.tags = []; self.text = {}; self.policy = None; self.open = []\n"
            "    def handle_starttag(self, tag, attrs):\n"
            "        a = dict(attrs); self.tags.append(tag); self.open.append(tag)\n"
            "        if a.get('http-equiv') == 'Content-Security-Policy': self.policy = a['content']\n"
            "    def handle_endtag(self, tag):\n"
            "        if self.open and self.open[-1] == tag: self.open.pop()\n"
            "    def handle_data(self, data):\n"
            "        if self.open: self.text.setdefault(self.open[-1], []).append(data)\n"
            "page = Page(); page.feed(open(sys.argv[1], encoding='utf-8').read())\n"
            "print(json.dumps({'policy': page.policy, 'scripts': page.tags.count('script'),\n"
            "  'title': ''.join(page.text.get('title', [])), 'h1': ''.join(page.text.get('h1', [])),\n"
            "  'figcaption': ''.join(page.text.get('figcaption', [])), 'audio': page.tags.count('audio')}))\n"
            "PY");
    // The script prints JSON, so the policy is looked for as a quoted value. The whole output
    // follows a failure, since it is the only sign of what went wrong in the script.
    EXPECT_NE(
        checked.find(std::string("\"policy\": \"") + std::string(StoryChapterDocuments::contentSecurityPolicy) + "\""),
        std::string::npos)
        << checked;
    EXPECT_NE(checked.find("\"scripts\": 0"), std::string::npos) << checked;
    // The parser turns entities back into characters, so a text escaped once reads exactly as
    // stored. One escaped twice would still show `&amp;` here, and one not escaped would lose
    // `<stories>` to a tag.
    EXPECT_NE(checked.find("\"title\": \"Porch & <stories>\""), std::string::npos) << checked;
    EXPECT_NE(checked.find("\"h1\": \"Porch & <stories>\""), std::string::npos) << checked;
    // The backslashes before the quotes come from the JSON output, not from the page.
    EXPECT_NE(checked.find("\"figcaption\": \"Grandma's \\\"new\\\" porch\""), std::string::npos) << checked;
    // One audio element for each of the two clips.
    EXPECT_NE(checked.find("\"audio\": 2"), std::string::npos) << checked;
}

TEST_F(StoryChapterPackageTest, RefusedExportsLeaveNothingBehind) {
    // One accepted chapter serves all the refusals, and each step changes a single thing, so the
    // error can be put down to that change.
    const StoryChapter accepted = reviewed();
    const fs::path taken = scratch / "taken";
    fs::create_directories(taken);
    EXPECT_EQ(exported(accepted, taken).error(),
              StoryChapterPackage::sentence(StoryChapterPackage::ChapterError::folderExists));
    // The folder that was already there is left as it was, still empty.
    EXPECT_TRUE(fs::is_empty(taken));

    StoryChapter unreviewed = accepted;
    // `reviewedAt` is still set; losing the digest alone is enough to need a new review.
    unreviewed.reviewSHA256.reset();
    EXPECT_EQ(exported(unreviewed, scratch / "new").error(),
              StoryChapterPackage::sentence(StoryChapterPackage::ChapterError::needsReview));

    // Same path, other bytes: the hash recorded when the chapter was prepared no longer matches
    // the file.
    test::writeFile(folder / "microphone-1.m4a", "recorded again");
    EXPECT_EQ(exported(accepted, scratch / "new").error(),
              StoryChapterPackage::sentence(StoryChapterPackage::ChapterError::changedFile));
    // Neither "new" nor a staging folder is there after three refusals; "taken" was made by the
    // test itself.
    EXPECT_EQ(test::entryNames(scratch.path()), (std::vector<std::string>{"library", "taken"}));
}

// What exports killed in the folder of the last one left, their staging folders with copies of
// the recordings, goes once the app starts again, before its first export; look-alikes, files
// and links stay.
TEST_F(StoryChapterPackageTest, TheStagingFoldersOfKilledExportsGoBeforeTheNextExport) {
    const StoryChapter accepted = reviewed();
    // The name that is looked for is the prefix followed by a UUID. This one fits and is a real
    // folder, so it goes, contents and all.
    const fs::path left = scratch / (".nolt-chapter-" + UUID::random().text());
    fs::create_directories(left / ".inputs");
    test::writeFile(left / ".inputs/copy.m4a", "recorded sound");
    // Has the prefix but no UUID after it, so it may be someone's own folder and has to stay.
    const fs::path lookAlike = scratch / ".nolt-chapter-notes";
    fs::create_directories(lookAlike);
    // The name fits, but this is a plain file, and an export stages in a folder.
    const fs::path file = scratch / (".nolt-chapter-" + UUID::random().text());
    test::writeFile(file, "mine");
    // The name fits and leads to a folder, but through a link. Removing by way of it could reach
    // "elsewhere", so links are left alone.
    const fs::path linked = scratch / (".nolt-chapter-" + UUID::random().text());
    fs::create_directories(scratch / "elsewhere");
    fs::create_directory_symlink(scratch / "elsewhere", linked);

    // A second package stands for the app after a restart: it has exported nothing yet and knows
    // the folder to look through only from `lastFolder`.
    StoryChapterPackage launched{
        {.files = services.posix,
         .audio = audio,
         .pool = services.workers,
         .sharePhoto = [](std::string_view bytes) { return std::optional(std::string(bytes)); },
         .clips = cuts,
         .lastFolder = scratch.path()}};
    std::optional<std::expected<void, std::string>> outcome;
    tasks.spawn([&]() -> Task<void> {
        outcome = co_await launched.exportChapter(accepted, stored(id), folder, scratch / "Porch stories");
    });
    ASSERT_TRUE(loop.runUntil([&] { return outcome.has_value(); }, 10));
    ASSERT_TRUE(*outcome) << outcome->error();
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::is_directory(lookAlike));
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_TRUE(fs::is_symlink(linked));
    // A folder that does not exist counts as holding no leftovers; it is not an error.
    EXPECT_EQ(StoryChapterPackage::removeLeftovers(services.posix, scratch / "missing"), 0);
}

TEST_F(StoryChapterPackageTest, ClipsAreCutSideBySideAndOneThatFailsLeavesNothing) {
    // Two clips on four workers are cut at once: each waits on a worker until the other has begun.
    ThreadPool workers{4, "app.nolt.Nolt.chapter-test"};
    // The cutter gets the same pool as the package, so two cuts waiting for each other hold two of
    // the four workers. On a single worker the second could not begin until the first had given
    // up.
    SideBySideCuts clips(workers);
    StoryChapterPackage sideBySide{
        {.files = services.posix,
         .audio = audio,
         .pool = workers,
         .sharePhoto = [](std::string_view bytes) { return std::optional(std::string(bytes)); },
         .clips = clips}};
    const auto exportedBy = [&](const fs::path& destination) {
        std::optional<std::expected<void, std::string>> outcome;
        tasks.spawn([&]() -> Task<void> {
            outcome = co_await sideBySide.exportChapter(reviewed(), stored(id), folder, destination);
        });
        EXPECT_TRUE(loop.runUntil([&] { return outcome.has_value(); }, 10));
        return outcome.value_or(std::unexpected(std::string("never ended")));
    };

    const std::expected<void, std::string> made = exportedBy(scratch / "Both");
    ASSERT_TRUE(made) << made.error();
    EXPECT_EQ(test::entryNames(scratch / "Both"),
              (std::vector<std::string>{"chapter.md", "clip-01.m4a", "clip-02.m4a", "index.html", "photo-01.jpg"}));

    // The same cutter is used again, now failing for the passage at 65.9 s while the one at 1 s
    // succeeds.
    clips.failSecond = true;
    // The cutter's own words come back unchanged as the error of the whole export.
    EXPECT_EQ(exportedBy(scratch / "Failed"), std::unexpected(std::string("the encoder failed")));
    // The clip that was cut successfully is gone with the rest, while "Both" from the earlier
    // export is untouched.
    EXPECT_EQ(test::entryNames(scratch.path()), (std::vector<std::string>{"Both", "library"}));
}

TEST_F(StoryChapterPackageTest, UnsafeStoredPathsAreRefused) {
    fs::create_directories(folder / "real");
    test::writeFile(folder / "real/file.m4a", "x");
    fs::create_directory_symlink(folder / "real", folder / "linked");
    // One reason each: climbing out of the folder, an empty component, a trailing slash, a
    // backslash, an absolute path, a dot component, a linked folder on the way even though its
    // target is inside, a file that is missing, and a folder where a file is needed.
    for (const char* path : {"../microphone-1.m4a", "a//b.m4a", "real/", "real\\file.m4a", "/etc/passwd",
                             "./microphone-1.m4a", "linked/file.m4a", "missing.m4a", "real"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(StoryChapterPackage::safeFile(path, folder, services.posix));
    }
    // The answer is built on the canonical folder, so a link above the meeting's own folder is
    // resolved in the result.
    EXPECT_EQ(StoryChapterPackage::safeFile("real/file.m4a", folder, services.posix),
              fs::canonical(folder) / "real/file.m4a");
}

TEST_F(StoryChapterPackageTest, TheMarkdownWritesTheTextsAsStoredWithTheirRecordingAndThePageHasFourLineFeeds) {
    // The chapter is neither prepared nor reviewed: the documents are written from the texts and
    // ranges alone, and checking the review is left to the export.
    StoryChapter shared = chapter();
    const std::string markdown = StoryChapterDocuments::markdown(shared, stored(id));
    // Markdown takes the texts without escaping, so `&` and `<painted>` stand as they are. Times
    // drop the fraction: 65.9 is written 01:05.
    EXPECT_EQ(markdown,
              "# Porch & <stories>\n\nLine one\nLine 'two'\n\n## Selected audio\n\n"
              "[Audio 1](clip-01.m4a) \u00b7 00:01\u201300:04 in Microphone\nWe built it in 1962 & <painted> it.\n\n"
              "[Audio 2](clip-02.m4a) \u00b7 01:05\u201301:10 in Microphone\nThen the storm came.\n\n"
              "## Selected photos\n\n![Photo 1](photo-01.jpg)\nGrandma's \"new\" porch\n\n"
              "Reviewed sharing copy from Nolt. Chapter text and captions are person-reviewed context; passage text is "
              "a transcription. Listen to the clips to check quotes. Only the selected ranges are included, without "
              "added context. Original recordings stay in Nolt.\n");
    // The body holds a line feed of its own, so it is emptied to leave just the page's own to be
    // counted. An empty body still keeps its div.
    shared.body.clear();
    const std::string page = StoryChapterDocuments::html(shared, stored(id));
    EXPECT_NE(page.find("<p>00:01\u201300:04 in Microphone</p>"), std::string::npos) << page;
    EXPECT_EQ(std::ranges::count(page, '\n'), 4);
    EXPECT_NE(page.back(), '\n');
    EXPECT_NE(page.find("<div class=\"text\"></div>"), std::string::npos);
    // Minutes do not roll over into hours: 4500 / 60 is written as 75:00.
    EXPECT_EQ(StoryChapterDocuments::rangeText(65.9, 4500), "01:05\u201375:00");
    // The index counts from zero and the name from one, padded to two digits.
    EXPECT_EQ(StoryChapterDocuments::clipName(9), "clip-10.m4a");
    // An ampersand is escaped even where the text already looks like an entity; otherwise a stored
    // `&amp;` would show on the page as a bare `&`.
    EXPECT_EQ(StoryChapterDocuments::escaped("&amp; 'x'"), "&amp;amp; &#39;x&#39;");
    shared.photos.clear();
    shared.sources.clear();
    // Without photos the heading is left out too, so no empty section remains.
    EXPECT_EQ(StoryChapterDocuments::markdown(shared, stored(id)).find("## Selected photos"), std::string::npos);
    // A recording named by its label; one the meeting no longer has leaves the range alone.
    Meeting labelled = stored(id);
    labelled.audio[0].label = "Porch mic";
    EXPECT_EQ(StoryChapterDocuments::rangeIn(labelled, labelled.audio[0].id, 1, 4), "00:01\u201300:04 in Porch mic");
    // An ID the meeting does not know gives the range without " in" and a name, not an error.
    EXPECT_EQ(StoryChapterDocuments::rangeIn(labelled, UUID::random(), 1, 4), "00:01\u201300:04");
}

}  // namespace
}  // namespace nolt
