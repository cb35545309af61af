// The confirmed notes package over real files: exactly its documents and one clip per confirmed
// statement with a recording, the README's exact text and counts, clip names, an earlier
// package moved whole to the Trash and every clip cut again (one of the same size but other
// bytes is not kept), and every refusal or failure leaving the destination as it was with no
// staging folder behind.
#include "app/exports/ConfirmedNotesPackage.h"

#include "app/exports/MeetingExportCommands.h"

#include "app/pipeline/PipelineStore.h"
#include "core/notes/EvidenceReview.h"
#include "core/notes/NoteDocument.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;
using Result = ConfirmedNotesPackage::Result;

// Writes `content` as each clip and keeps what it was asked for.
class RecordingClips final : public ClipExporter {
public:
    // One entry per exportClip call. The defaulted equality lets a test compare the whole list at
    // once, so a wrong time, padding or name fails just as a missing or extra call does.
    struct Cut {
        fs::path recording;
        double start = 0;
        double end = 0;
        double padding = 0;
        std::string name;
        bool operator==(const Cut&) const = default;
    };

    // Fixed text that no expectation here contains: the names in the package come from
    // ConfirmedNotesPackage::clipName, and exportClip receives them as part of the destination.
    std::string suggestedFileName(std::string_view, double) const override { return "clip.m4a"; }
    Task<std::expected<void, std::string>> exportClip(fs::path recording, double start, double end, double padding,
                                                      fs::path destination) override {
        // Recorded before the failure check, so an attempt that fails is still counted. Only the
        // last part of the destination is kept, which leaves the comparison independent of the
        // folder the package is being built in.
        cuts.push_back({recording, start, end, padding, destination.filename().string()});
        // A failing clip returns before writeFile, so it leaves nothing at the destination.
        if (!failure.empty()) co_return std::unexpected(failure);
        test::writeFile(destination, content);
        co_return std::expected<void, std::string>{};
    }

    std::vector<Cut> cuts;
    std::string content = "clip A";
    std::string failure;
};

// Stores one meeting that covers each fate a statement can have, and runs exports of it to
// completion on the test's own loop. Tests steer the outcome by changing `clips` and `writePDF`
// before they call exported().
class ConfirmedNotesPackageTest : public test::PipelineStore {
protected:
    // The base class goes first because the store and the scratch folder used below come from it.
    // Within the meeting the order matters too: segments take the ids of the audio entries, and
    // links take the keys of claims read from the notes.
    void SetUp() override {
        PipelineStore::SetUp();
        Meeting meeting(Timestamp(0));
        meeting.title = "Launch review";
        // Four statements, read in this order: 0 launch, 1 budget, 2 venue, 3 Sam. The prefix in
        // parentheses on the budget line is what flags it, and Sam's line never gets a link.
        meeting.enhancedNotes =
            "## Decisions\n\n- Launch moves to June 14.\n- (Not supported by the recording) Budget doubles.\n\n"
            "## Action items\n\n- Dana books the venue.\n- Sam writes the notes.\n";
        // The first recording is still there, while the second has a removal time, so a passage in
        // it can be confirmed but not cut.
        meeting.audio = {
            AudioArtifact{.source = AudioArtifact::Source::microphone, .relativePath = "microphone-1.m4a"},
            AudioArtifact{
                .source = AudioArtifact::Source::system, .relativePath = "system-1.m4a", .removedAt = Timestamp(5)}};
        // One passage for each of the first three statements, in the same order. The third points
        // at the removed recording.
        meeting.transcriptSegments = {TranscriptSegment{.audioArtifactID = meeting.audio[0].id,
                                                        .startSeconds = 10,
                                                        .endSeconds = 14,
                                                        .text = "We move the launch to June 14."},
                                      TranscriptSegment{.audioArtifactID = meeting.audio[0].id,
                                                        .startSeconds = 20,
                                                        .endSeconds = 22,
                                                        .text = "The budget doubles."},
                                      TranscriptSegment{.audioArtifactID = meeting.audio[1].id,
                                                        .startSeconds = 30,
                                                        .endSeconds = 33,
                                                        .text = "Dana books the venue."}};
        // Claims are parsed from the stored Markdown, so a change to the notes text above can
        // shift these indexes and change the keys.
        const std::vector<EvidenceClaim> claims = EvidenceReview::claims(meeting.enhancedNotes);
        // Confirmed: the launch (recording kept), the venue (recording removed), and the flagged
        // budget, which still counts as not verified.
        for (const auto& [claim, passage] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 2}}) {
            // The link pairs a statement's key with the id of its passage. Afterwards two
            // statements count as confirmed (launch, venue) and two as not verified (budget,
            // because of its flag, and Sam, for want of a link).
            meeting.evidenceLinks.push_back(
                EvidenceLink::make(claims[claim].key, meeting.transcriptSegments[passage].id, Timestamp(3)));
        }
        // The meeting is moved into the store here, so from now on it has to be read back through
        // stored(id).
        id = add(std::move(meeting));
        folder = store->repository().directory(id);
        // Only the first recording gets a file; the removed one has none, which matches its
        // removal time.
        test::writeFile(folder / "microphone-1.m4a", "recorded sound");
        fs::create_directories(scratch / "Shared");
    }

    // Runs one export and waits for it. The coroutine writes into `outcome` by reference while
    // runUntil turns the loop, which lets the tests read like plain synchronous code.
    std::expected<Result, std::string> exported(const fs::path& destination) {
        // Two layers: an empty optional means the export has not ended, while the expected inside
        // tells success from an error message.
        std::optional<std::expected<Result, std::string>> outcome;
        ConfirmedNotesPackage::Environment environment{.workers = services.workers,
                                                       .files = services.posix,
                                                       .trash = services.trash,
                                                       .clips = clips,
                                                       .pdf = writePDF,
                                                       .pageSize = PDFPageSize::a4(),
                                                       .appVersion = "1.4 (812)"};
        const MeetingExport::Options options{
            .dateText = "Thursday, January 1, 1970", .yourName = std::nullopt, .includeTranscript = true};
        tasks.spawn([&]() -> Task<void> {
            outcome = co_await ConfirmedNotesPackage::exportPackage(
                stored(id),
                [this](const AudioArtifact& recording) { return store->repository().audioURL(stored(id), recording); },
                options, destination, environment);
        });
        EXPECT_TRUE(loop.runUntil([&] { return outcome.has_value(); }, 10));
        // An export that did not end in time becomes an ordinary error, so callers can test the
        // result in one way and never read an empty optional.
        return outcome.value_or(std::unexpected(std::string("never ended")));
    }

    // Nothing but the chosen entries: no staging folder beside them.
    void expectShared(const std::vector<std::string>& names) { EXPECT_EQ(test::entryNames(scratch / "Shared"), names); }

    RecordingClips clips;
    // Writes the title and date text as the PDF, else fails with `failure`.
    struct FakePDFWriter final : PDFWriter {
        // Puts its inputs into the file as plain text, so a test can tell from the contents which
        // title and date reached the writer. The page size is ignored.
        std::expected<void, std::string> writePDF(const MeetingExportDocument& document, const fs::path& destination,
                                                  PDFPageSize, const std::string& dateText) override {
            // Returns before anything is written, as a writer that could not create its file
            // would.
            if (failure) return std::unexpected(*failure);
            test::writeFile(destination, "PDF of " + document.title + " on " + dateText);
            return {};
        }
        std::optional<std::string> failure;
    };
    FakePDFWriter writePDF;
    // Declared after `clips` and `writePDF`, so it is destroyed before them: members go in reverse
    // order, and the tasks it holds may still use both.
    TaskScope tasks{loop};
    UUID id;
    fs::path folder;
};

TEST_F(ConfirmedNotesPackageTest, ItHoldsTheDocumentsAndAClipForEachConfirmedStatementWithItsRecording) {
    const fs::path destination = scratch / "Shared/Launch confirmed notes";
    const std::expected<Result, std::string> result = exported(destination);
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result->folder, destination);
    // Launch and venue are confirmed, budget and Sam are not verified. Only the launch has a
    // recording left, so two confirmed statements give one clip and one warning.
    EXPECT_EQ(result->confirmedCount, 2u);
    EXPECT_EQ(result->unverifiedCount, 2u);
    EXPECT_EQ(result->clipCount, 1u);
    // The quoted statement sits between the Unicode isolates U+2068 and U+2069, which keep
    // right-to-left text in it from reordering the sentence around it. Expected strings have to
    // contain them.
    EXPECT_EQ(
        result->warnings,
        std::vector<std::string>{
            "No clip for \u201C\u2068Dana books the venue.\u2069\u201D: the recording is no longer on this computer."});
    // The passage's own times, 10 and 14, are passed unwidened and the 2 of context goes
    // separately as padding. A caller that also widened the times would add the context twice.
    EXPECT_EQ(
        clips.cuts,
        (std::vector<RecordingClips::Cut>{{folder / "microphone-1.m4a", 10, 14, 2, "01-launch-moves-to-june-14.m4a"}}));
    expectShared({"Launch confirmed notes"});
    EXPECT_EQ(test::entryNames(destination),
              (std::vector<std::string>{"README.txt", "clips", "notes.md", "notes.pdf"}));
    EXPECT_EQ(test::entryNames(destination / "clips"), std::vector<std::string>{"01-launch-moves-to-june-14.m4a"});
    EXPECT_EQ(test::readFile(destination / "notes.pdf"), "PDF of Launch review on Thursday, January 1, 1970");
    const std::string notes = test::readFile(destination / "notes.md");
    // The link is relative to the package folder, so it still works after the folder is moved or
    // sent to someone.
    EXPECT_NE(notes.find("Clip: clips/01-launch-moves-to-june-14.m4a"), std::string::npos) << notes;
    // A statement that is not verified is still written to the notes; it is only left without a
    // clip.
    EXPECT_NE(notes.find("Budget doubles."), std::string::npos) << notes;
    // The expected README is built from the returned counts, so the file and the result cannot
    // disagree unnoticed.
    EXPECT_EQ(test::readFile(destination / "README.txt"),
              ConfirmedNotesPackage::readme("Launch review", "Thursday, January 1, 1970", *result, "1.4 (812)"));
}

TEST_F(ConfirmedNotesPackageTest, TheReadmeIsExactWithSingularAndPluralCounts) {
    const std::string one = ConfirmedNotesPackage::readme(
        "Q3", "Monday", {.confirmedCount = 1, .unverifiedCount = 1, .clipCount = 1}, "1.4");
    // Compared as a whole, so any change of wording has to be made here too. The text ends without
    // a line break.
    EXPECT_EQ(
        one,
        "Nolt confirmed notes package\n\nMeeting: Q3\nDate: Monday\n\nWhat is in this folder\n"
        "- notes.md   The confirmed statements as Markdown, with the passage each was checked against.\n"
        "- notes.pdf  The same, as a PDF.\n"
        "- clips/     One audio clip (.m4a) for each confirmed statement, named NN-<statement>, with two seconds of "
        "context on each side of the passage. 1 clip.\n"
        "- README.txt This file.\n\nHow to read it\n"
        "A statement under \"Confirmed\" was checked by a person in Nolt: they played the passage at the time shown "
        "and confirmed that it supports the statement. 1 statement was confirmed.\n"
        "A statement under \"Not verified\" was written by Nolt's AI and nobody has checked it against the recording. "
        "Treat it as a suggestion. It has no clip. 1 statement is not verified.\n\n"
        "Exported by Nolt 1.4. Recordings stay on the computer that made them; only these clips were copied.");
    // The counts left out are zero. Zero takes the plural, "0 clips.", and only exactly 1 takes
    // the singular checked above.
    const std::string none = ConfirmedNotesPackage::readme("Q3", "Monday", {.unverifiedCount = 3}, "1.4");
    for (const char* expected : {"0 clips.", "0 statements were confirmed.", "3 statements are not verified."}) {
        EXPECT_NE(none.find(expected), std::string::npos) << expected;
    }
}

TEST_F(ConfirmedNotesPackageTest, ClipNamesAreNumberedFoldedSlugs) {
    // The number is padded to two digits but never cut: 3 gives "03", 123 stays "123". Accents are
    // folded, case is lowered, and punctuation at the ends leaves no hyphen. A statement with
    // nothing usable falls back to "statement", and the 60 letters of the last case are cut to 40.
    const struct {
        std::size_t number;
        const char* statement;
        const char* name;
    } cases[] = {
        {3, "Launch moves to June 14", "03-launch-moves-to-june-14.m4a"},
        {1, "Café Öl", "01-cafe-ol.m4a"},
        {12, "  --Ship it!!  ", "12-ship-it.m4a"},
        {123, "Go", "123-go.m4a"},
        {7, "\u4F1A\u8BAE\u7ED3\u675F", "07-statement.m4a"},
        {2, "abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij",
         "02-abcdefghijabcdefghijabcdefghijabcdefghij.m4a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConfirmedNotesPackage::clipName(c.number, c.statement), c.name) << c.statement;
}

TEST_F(ConfirmedNotesPackageTest, AnEarlierPackageGoesWholeToTheTrashAndEveryClipIsCutAgain) {
    const fs::path destination = scratch / "Shared/Launch confirmed notes";
    ASSERT_TRUE(exported(destination));
    // A file the export did not write. Finding it in the Trash later shows that the folder was
    // moved whole, not emptied of known files.
    test::writeFile(destination / "my own note.txt", "kept in the Trash");
    // The same size, other bytes: an earlier clip is never taken for the new one.
    clips.content = "clip B";
    const std::expected<Result, std::string> again = exported(destination);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(test::readFile(destination / "clips/01-launch-moves-to-june-14.m4a"), "clip B");
    EXPECT_FALSE(fs::exists(destination / "my own note.txt"));
    // The Trash keeps the item under files/ and its record under info/ with the same name plus
    // .trashinfo; both are needed to restore it.
    const fs::path trashed = scratch / "Trash/files/Launch confirmed notes";
    EXPECT_EQ(test::readFile(trashed / "my own note.txt"), "kept in the Trash");
    EXPECT_EQ(test::readFile(trashed / "clips/01-launch-moves-to-june-14.m4a"), "clip A");
    EXPECT_TRUE(fs::exists(scratch / "Trash/info/Launch confirmed notes.trashinfo"));
    expectShared({"Launch confirmed notes"});
}

TEST_F(ConfirmedNotesPackageTest, AFolderNotMadeByTheExportIsRefusedAndLeftAlone) {
    const struct {
        const char* name;
        const char* readme;  // none: no README
        bool isFile;
    } cases[] = {{"No readme", nullptr, false}, {"Other words", "My own package\n", false}, {"A file", nullptr, true}};
    // Three ways to be no earlier package: a folder without a README, a folder whose README has
    // other words, and a plain file under the chosen name.
    for (const auto& c : cases) {
        const fs::path destination = scratch / "Shared" / c.name;
        if (c.isFile) {
            test::writeFile(destination, "mine");
        } else {
            fs::create_directories(destination);
            test::writeFile(destination / "mine.txt", "mine");
            if (c.readme) test::writeFile(destination / "README.txt", c.readme);
        }
        const std::expected<Result, std::string> result = exported(destination);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(
            result.error(),
            "\u201C\u2068" + std::string(c.name) +
                "\u2069\u201D already exists and was not made by Nolt, so it was left alone. Choose another name.");
        if (c.isFile) {
            EXPECT_EQ(test::readFile(destination), "mine");
        } else {
            EXPECT_EQ(test::readFile(destination / "mine.txt"), "mine") << c.name;
        }
    }
    // No cut was even tried, so the refusal comes before any clip work.
    EXPECT_TRUE(clips.cuts.empty());
    expectShared({"A file", "No readme", "Other words"});
    EXPECT_FALSE(fs::exists(scratch / "Trash/files"));
}

TEST_F(ConfirmedNotesPackageTest, AFailedWriteLeavesNoPartialPackageAndTheEarlierOneInPlace) {
    const fs::path fresh = scratch / "Shared/Fresh";
    const fs::path earlier = scratch / "Shared/Earlier";
    // Made while the PDF writer still works, so the loop meets both situations: no folder at the
    // destination, and a good earlier package there.
    ASSERT_TRUE(exported(earlier));
    writePDF.failure = "Could not create the PDF file.";
    for (const fs::path& destination : {fresh, earlier}) {
        const std::expected<Result, std::string> result = exported(destination);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), "Could not create the PDF file.");
    }
    expectShared({"Earlier"});
    EXPECT_EQ(test::entryNames(earlier), (std::vector<std::string>{"README.txt", "clips", "notes.md", "notes.pdf"}));
    // The earlier package goes to the Trash only once the new one is complete. Moving it first
    // would have created this folder even though the export failed.
    EXPECT_FALSE(fs::exists(scratch / "Trash/files"));
}

TEST_F(ConfirmedNotesPackageTest, AClipThatFailsBecomesAWarningAndTheStatementIsStillWritten) {
    clips.failure = "The passage lies outside the saved recording.";
    const fs::path destination = scratch / "Shared/Launch";
    const std::expected<Result, std::string> result = exported(destination);
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result->clipCount, 0u);
    // One warning for the launch, whose cut failed, and one for the venue, whose recording is
    // gone. They follow the order of the statements, so the launch comes first.
    ASSERT_EQ(result->warnings.size(), 2u);
    EXPECT_EQ(
        result->warnings[0],
        "No clip for \u201C\u2068Launch moves to June 14.\u2069\u201D: The passage lies outside the saved recording.");
    EXPECT_TRUE(test::entryNames(destination / "clips").empty());
    EXPECT_NE(test::readFile(destination / "notes.md").find("Launch moves to June 14."), std::string::npos);
    EXPECT_NE(test::readFile(destination / "README.txt").find("0 clips."), std::string::npos);
}

// The alert is built from a title and a result alone, so this needs neither the store nor the
// loop.
TEST(ConfirmedNotesPackageAlert, ItCountsInTheRightNumberAndShowsAtMostFiveWarnings) {
    // The second case has seven warnings and shows w1 to w5; w6 and w7 are dropped without a line
    // saying so. The blank line before them appears only when there are warnings.
    const struct {
        Result result;
        std::string message;
    } cases[] = {
        {{.confirmedCount = 1, .unverifiedCount = 0, .clipCount = 1},
         "1 confirmed statement with 1 clip; 0 not verified."},
        {{.confirmedCount = 7,
          .unverifiedCount = 2,
          .clipCount = 0,
          .warnings = {"w1", "w2", "w3", "w4", "w5", "w6", "w7"}},
         "7 confirmed statements with 0 clips; 2 not verified.\n\nw1\nw2\nw3\nw4\nw5"},
    };
    for (const auto& c : cases) {
        const Prompt alert = MeetingExportCommands::packageAlert("Launch review", c.result);
        EXPECT_EQ(alert.title, "Exported confirmed notes for \u201C\u2068Launch review\u2069\u201D");
        EXPECT_EQ(alert.message, c.message);
        EXPECT_EQ(alert.buttons.front().label, "Show in Files");
    }
}

}  // namespace
}  // namespace nolt
