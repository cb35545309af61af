// The Markdown vault export against the real file system, each note read back by pandoc: the
// front matter, the evidence marks, the transcript with its time links, the copies beside the
// note, the names chosen around files that are not the meeting's, and the notes a person
// edited, which stay as they were.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/FileModes.h"
#include "support/ToolOutput.h"
#include "app/exports/MarkdownNoteRenderer.h"
#include "app/exports/MarkdownVaultExport.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"
#include "core/notes/EvidenceReview.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;
using Outcome = MarkdownExportResult::Outcome;

// 1 May 2024, 10:00 in Berlin.
constexpr double kStart = 1714550400;

// The words pandoc read in a value of its document, spaces between them.
void collectText(JSONElement element, std::string& out) {
    // Arrays are tried first, then objects. A bare string or number is neither and adds nothing,
    // so header levels, identifiers, link addresses and the text of code spans stay out of the
    // result.
    if (std::expected<JSONArray, JSONError> list = element.array()) {
        for (JSONElement item : *list) collectText(item, out);
        return;
    }
    std::expected<JSONObject, JSONError> object = element.object();
    if (!object) return;
    // A missing "t" reads as an empty kind rather than as an error, so the map inside a metadata
    // value, which has no tag of its own, still reaches the last branch below.
    const std::string kind(object->required<std::string_view>("t").value_or(""));
    if (kind == "Str") {
        out += object->required<std::string_view>("c").value_or("");
    } else if (kind == "Space" || kind == "SoftBreak" || kind == "LineBreak") {
        // Soft and hard line breaks count as one space like any other gap, so a phrase is found in
        // the text even where the note wraps it onto a new line.
        out += ' ';
    } else if (std::optional<JSONElement> content = object->find("c")) {
        collectText(*content, out);
    } else {
        // Reached by objects with no "c": untagged maps, whose values are walked one after
        // another, and elements that carry nothing but their tag, which yield no text.
        for (const JSONObject::Member& member : *object) collectText(member.value, out);
    }
}

// The parts of a note that the tests compare, flattened to plain strings by the two collectors.
struct PandocNote {
    // The items of a list value run together without a separator, so the tags nolt, meeting and
    // general become "noltmeetinggeneral".
    std::map<std::string, std::string> meta;
    std::vector<std::string> headers;
    // Blocks follow each other without a space between them, so a search should stay within one
    // paragraph, list item or heading.
    std::string text;
    std::vector<std::string> links;
};

// Walks the document as collectText does, but keeps the addresses of links and drops the words.
// Addresses come out in document order, as pandoc holds them, so a space in a path is still "%20".
void collectLinks(JSONElement element, std::vector<std::string>& out) {
    if (std::expected<JSONArray, JSONError> list = element.array()) {
        for (JSONElement item : *list) collectLinks(item, out);
        return;
    }
    std::expected<JSONObject, JSONError> object = element.object();
    if (!object) return;
    if (object->required<std::string_view>("t").value_or("") == "Link") {
        // The content of a pandoc link is an array of attributes, link text and target, and the
        // target is a pair of address and title. Two steps forward reach the target, whose first
        // item is the address.
        const JSONArray parts = *object->find("c")->array();
        auto part = parts.begin();
        ++part;
        ++part;
        const JSONArray target = *(*part).array();
        out.emplace_back((*target.begin()).string().value_or(""));
        // The link's own text is not searched further, as pandoc does not nest a link in another.
        return;
    }
    for (const JSONObject::Member& member : *object) collectLinks(member.value, out);
}

// Runs pandoc on the note and reads its JSON document tree. What the tests check is therefore the
// note as a Markdown reader understands it, not the exact characters the export wrote.
PandocNote readByPandoc(const fs::path& note) {
    const std::string json = test::toolOutput("pandoc", {"-f", "markdown", "-t", "json", note.string()});
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(json, 1000);
    EXPECT_TRUE(document) << json.substr(0, 200);
    PandocNote read;
    // EXPECT_TRUE records the failure but does not stop the function, so this return keeps the
    // code below from dereferencing a failed parse. The caller then gets an empty note.
    if (!document) return read;
    const JSONObject root = *document->root().object();
    const JSONObject meta = *root.find("meta")->object();
    const JSONArray blocks = *root.find("blocks")->array();
    for (const JSONObject::Member& member : meta) {
        // The index operator creates the entry even when the value holds no text. A key that is
        // present but empty gives "" from at(), while a key absent from the front matter makes
        // at() throw.
        collectText(member.value, read.meta[std::string(member.key)]);
    }
    // Looks at top-level blocks and does not descend, so a heading inside a quote or a list is not
    // gathered.
    for (JSONElement block : blocks) {
        const JSONObject object = *block.object();
        if (object.required<std::string_view>("t").value_or("") == "Header") {
            std::string title;
            collectText(block, title);
            // The heading's level and identifier add nothing to the title; leading spaces are cut
            // so that titles compare exactly.
            read.headers.push_back(title.substr(title.find_first_not_of(" ")));
        }
    }
    collectText(root.find("blocks").value(), read.text);
    collectLinks(root.find("blocks").value(), read.links);
    return read;
}

// Gives each test a fresh library folder with the source files, an empty vault folder to export
// into, and a finished meeting with one recording, one transcript passage, one confirmed decision
// and one attachment. Tests change the meeting or the folders and export again.
class MarkdownVaultExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        meeting.title = "Weekly sync";
        meeting.startedAt = Timestamp::fromUnixSeconds(kStart);
        // 1800 seconds later, which the front matter reports as 30 minutes.
        meeting.endedAt = Timestamp::fromUnixSeconds(kStart + 1800);
        meeting.state = Meeting::State::ready;
        // The first tag has a space, which the note must turn into a hyphen ("Q3-planning"); the
        // second has a letter outside ASCII, which must survive unchanged.
        meeting.setTags({"Q3 planning", "café"});
        // Holds three statements that need evidence: the summary sentence, the decision and the
        // action item. Confirming just the decision below gives the counts 1 confirmed and 2
        // unverified.
        meeting.enhancedNotes =
            "## Summary\n\nThe team reviewed the launch plan.\n\n## Decisions\n\n- Ship the beta on Friday.\n\n"
            "## Action items\n\n- Dana writes the release notes.\n";
        meeting.roughNotes = "remember the beta date\n";
        AudioArtifact mic;
        mic.source = AudioArtifact::Source::microphone;
        mic.relativePath = "audio/mic.m4a";
        mic.durationSeconds = 120;
        mic.recordedAt = meeting.startedAt;
        meeting.audio.push_back(mic);
        TranscriptSegment passage;
        // Ties the passage to the recording, which is what lets its time become a link into the
        // copied audio file.
        passage.audioArtifactID = mic.id;
        passage.source = mic.source;
        // A fraction close to the next second shows that times are cut, not rounded: 75.9 must
        // appear as 01:15 and as "#t=75", not as 01:16 and 76.
        passage.startSeconds = 75.9;
        passage.endSeconds = 80;
        passage.text = "We ship the beta on Friday.";
        meeting.transcriptSegments.push_back(passage);
        // The claims come from the same function that reads the notes in the program, so the key
        // stored in the link fits without the test knowing how keys are built.
        const std::vector<EvidenceClaim> claims = EvidenceReview::claims(meeting.enhancedNotes);
        for (const EvidenceClaim& claim : claims) {
            if (claim.kind == EvidenceClaim::Kind::decision) {
                meeting.evidenceLinks.push_back(EvidenceLink{
                    .claimKey = claim.key, .segmentID = passage.id, .confirmedAt = Timestamp::fromUnixSeconds(kStart)});
            }
        }
        MeetingAttachment slides;
        // The shown name has characters that do not belong in a file name, and it differs from the
        // stored name slides.pdf. The copy must be called "Launch - plan.pdf", made from the shown
        // name.
        slides.displayName = "Launch: plan?.pdf";
        slides.relativePath = "attachments/slides.pdf";
        meeting.attachments.push_back(slides);
        fs::create_directories(library.path() / "audio");
        fs::create_directories(library.path() / "attachments");
        test::writeFile(library.path() / "audio/mic.m4a", "first take of the recording");
        test::writeFile(library.path() / "attachments/slides.pdf", "%PDF-1.4 slides");
    }

    // Exports the meeting as it stands at the time of the call, so a test can change it between
    // two calls and compare the outcomes.
    std::expected<MarkdownExportResult, MarkdownExportError> exportNow(MarkdownExportOptions options = {}) {
        return MarkdownVaultExport::exportMeeting(meeting, library.path(), vault.path(), options, environment);
    }

    std::vector<std::string> partialFiles() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(vault.path())) {
            if (entry.path().filename().string().starts_with(".nolt-partial-")) names.push_back(entry.path());
        }
        return names;
    }

    test::TemporaryDirectory library;
    test::TemporaryDirectory vault;
    // Must stay declared before the environment, whose initialiser uses it; members are
    // initialised in the order of their declaration.
    PosixFileSystem files;
    // The zone is fixed, so the dates and offsets expected in the tests do not depend on the
    // machine's own time zone.
    MarkdownVaultExport::Environment environment{files, "1.4 (812)", *TimeZone::named("Europe/Berlin")};
    Meeting meeting{Timestamp::fromUnixSeconds(kStart - 60)};
};

TEST_F(MarkdownVaultExportTest, PandocReadsTheFrontMatterMarksTranscriptAndCopies) {
    const std::expected<MarkdownExportResult, MarkdownExportError> result = exportNow();
    ASSERT_TRUE(result) << result.error().description;
    EXPECT_EQ(result->outcome, Outcome::created);
    EXPECT_EQ(result->file, vault.path() / "2024-05-01 Weekly sync.md");
    EXPECT_TRUE(result->warnings.empty());

    const PandocNote note = readByPandoc(result->file);
    EXPECT_EQ(note.meta.at("title"), "Weekly sync");
    EXPECT_EQ(note.meta.at("date"), "2024-05-01");
    // 08:00 UTC shown in Berlin summer time, hence 10:00 with the offset +02:00.
    EXPECT_EQ(note.meta.at("started"), "2024-05-01T10:00:00+02:00");
    EXPECT_EQ(note.meta.at("duration_minutes"), "30");
    // The fixed tags and the template's tag come first, then the meeting's own tags in their
    // stored order.
    EXPECT_EQ(note.meta.at("tags"), "noltmeetinggeneralQ3-planningcafé");
    EXPECT_EQ(note.meta.at("nolt_id"), meeting.id.text());
    EXPECT_EQ(note.meta.at("evidence_confirmed"), "1");
    EXPECT_EQ(note.meta.at("evidence_unverified"), "2");
    // Nothing in the fixture records a consent, and the note says so instead of leaving the key
    // out.
    EXPECT_EQ(note.meta.at("consent"), "not-recorded");
    EXPECT_EQ(note.meta.at("exported_by"), "Nolt 1.4 (812)");
    EXPECT_TRUE(note.meta.at("nolt_content_hash").starts_with("sha256:"));
    // The exact list also fixes the order of the sections. Summary, Decisions and Action items
    // come from the headings in the enhanced notes; the others are added by the export.
    EXPECT_EQ(note.headers, (std::vector<std::string>{"Weekly sync", "Enhanced notes", "Summary", "Decisions",
                                                      "Action items", "Decisions and action items", "My notes",
                                                      "Transcript", "Recordings", "Attachments"}));
    // The mark follows directly on the claim it belongs to and shows the start of the confirmed
    // passage.
    EXPECT_NE(note.text.find("Ship the beta on Friday. \u2713 confirmed 01:15"), std::string::npos) << note.text;
    EXPECT_NE(note.text.find("Dana writes the release notes. \u26A0\uFE0E unverified"), std::string::npos);
    EXPECT_NE(note.text.find("2 unverified statements"), std::string::npos);
    EXPECT_NE(note.text.find("You: We ship the beta on Friday."), std::string::npos);
    // Link addresses are percent-encoded while the folder on disk has plain spaces, as the file
    // checks at the end of this test show.
    const std::string stem = "2024-05-01%20Weekly%20sync";
    // The recording is linked in two ways: from a point in time with "#t=75", and as a whole file
    // without it.
    EXPECT_NE(std::find(note.links.begin(), note.links.end(), stem + "/audio/mic.m4a#t=75"), note.links.end());
    EXPECT_NE(std::find(note.links.begin(), note.links.end(), stem + "/audio/mic.m4a"), note.links.end());
    EXPECT_NE(std::find(note.links.begin(), note.links.end(), stem + "/attachments/Launch%20-%20plan.pdf"),
              note.links.end());
    EXPECT_EQ(test::readFile(vault.path() / "2024-05-01 Weekly sync/audio/mic.m4a"), "first take of the recording");
    EXPECT_EQ(test::readFile(vault.path() / "2024-05-01 Weekly sync/attachments/Launch - plan.pdf"), "%PDF-1.4 slides");
    EXPECT_TRUE(partialFiles().empty());
}

// A preset of a newer Nolt, kept as its stored text, names the note's template and its tag; a
// text without letters leaves the tag to this version's preset.
TEST_F(MarkdownVaultExportTest, APresetOfANewerNoltNamesTheTemplateAndItsTag) {
    struct Case {
        std::string_view stored;
        std::string_view tags;
    };
    // In the first case capitals become small and the colon with its space becomes a single
    // hyphen, so "Team retro: Q3" gives team-retro-q3. "2024" has no letter, so the tag stays
    // general although the template itself is still shown as 2024.
    const Case cases[] = {{"Team retro: Q3", "noltmeetingteam-retro-q3Q3-planningcafé"},
                          {"2024", "noltmeetinggeneralQ3-planningcafé"}};
    // An unknown template name enters a meeting by being read from stored JSON, so the test writes
    // the meeting out, swaps the name in the text and reads it back.
    JSONWriter writer(JSONStyle::compact);
    meeting.toJSON(writer);
    const std::expected<std::string, JSONError> written = std::move(writer).finish();
    ASSERT_TRUE(written);
    const std::string general = "\"template\":\"general\"";
    // Guards the replacement in the loop, which would throw if the text were not found. The
    // compact style matters here, since the searched text has no space after the colon.
    ASSERT_NE(written->find(general), std::string::npos);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.stored);
        // Starts from the untouched JSON again, because the previous round's text no longer
        // contains the general template.
        std::string text = *written;
        text.replace(text.find(general), general.size(), "\"template\":\"" + std::string(each.stored) + "\"");
        const std::expected<JSONDocument, JSONError> parsed = JSONDocument::parse(text);
        ASSERT_TRUE(parsed);
        std::expected<Meeting, JSONError> stored = Meeting::fromJSON(parsed->root());
        ASSERT_TRUE(stored);
        ASSERT_EQ(stored->unknownTemplate(), std::string(each.stored));
        meeting = std::move(*stored);

        const std::expected<MarkdownExportResult, MarkdownExportError> result = exportNow();
        ASSERT_TRUE(result) << result.error().description;
        // Reads the file named by the result, not a fixed path, as both rounds export the same
        // meeting into the same vault.
        const PandocNote note = readByPandoc(result->file);
        EXPECT_EQ(note.meta.at("template"), each.stored);
        EXPECT_EQ(note.meta.at("tags"), each.tags);
    }
}

TEST_F(MarkdownVaultExportTest, TheNoteAndItsCopiesFollowTheUmaskAsAnEditorsSaveDoes) {
    for (const test::UmaskModes& c : test::documentModes) {
        SCOPED_TRACE(std::to_string(c.mask));
        // Set before the export and put back at the end of each round, so one mask does not leak
        // into the next round or into other tests.
        const test::ScopedUmask umask(c.mask);
        // A folder of its own for each mask, which does not exist yet: the export has to create
        // it, so its mode can be checked as well. The name is the mask in decimal, so octal 022
        // would read 18.
        const fs::path into = vault.path() / std::to_string(c.mask);
        ASSERT_TRUE(MarkdownVaultExport::exportMeeting(meeting, library.path(), into, {}, environment));
        EXPECT_EQ(test::modeOf(into), c.folder);
        EXPECT_EQ(test::modeOf(into / "2024-05-01 Weekly sync.md"), c.file);
        EXPECT_EQ(test::modeOf(into / "2024-05-01 Weekly sync"), c.folder);
        EXPECT_EQ(test::modeOf(into / "2024-05-01 Weekly sync/audio"), c.folder);
        EXPECT_EQ(test::modeOf(into / "2024-05-01 Weekly sync/audio/mic.m4a"), c.file);
        EXPECT_EQ(test::modeOf(into / "2024-05-01 Weekly sync/attachments/Launch - plan.pdf"), c.file);
    }
}

TEST_F(MarkdownVaultExportTest, WithoutTranscriptOrCopiesTheNoteSaysWhatWasNotExported) {
    const std::expected<MarkdownExportResult, MarkdownExportError> result =
        exportNow({.includeAudio = false, .includeAttachments = false, .includeTranscript = false});
    ASSERT_TRUE(result);
    const PandocNote note = readByPandoc(result->file);
    EXPECT_EQ(std::count(note.headers.begin(), note.headers.end(), "Transcript"), 0);
    // The recording is still listed with its length, 120 seconds as 02:00, so a reader learns that
    // audio exists.
    EXPECT_NE(note.text.find("Mic, part 1, 02:00: not exported"), std::string::npos) << note.text;
    // In running text the name keeps its colon and question mark; the cleaned form is for file
    // names.
    EXPECT_NE(note.text.find("Launch: plan?.pdf (not exported)"), std::string::npos);
    // The evidence mark stays without the transcript and names the speaker after the time.
    EXPECT_NE(note.text.find("\u2713 confirmed 01:15 (You)"), std::string::npos);
    // The folder beside the note is made for copies, so with none to hold it must not appear.
    EXPECT_FALSE(fs::exists(vault.path() / "2024-05-01 Weekly sync"));
}

TEST_F(MarkdownVaultExportTest, ReExportsRewriteOnlyUneditedNotesAndKeepEditedOnes) {
    // The three outcomes in turn: no note yet, a second export with nothing changed, and a third
    // after the meeting's notes changed.
    ASSERT_EQ(exportNow()->outcome, Outcome::created);
    EXPECT_EQ(exportNow()->outcome, Outcome::unchanged);
    meeting.roughNotes = "remember the beta date and the venue";
    EXPECT_EQ(exportNow()->outcome, Outcome::updated);

    const fs::path first = vault.path() / "2024-05-01 Weekly sync.md";
    std::string edited = test::readFile(first);
    // 11 is the length of "  - general". The edit touches one tag and leaves the identifier alone,
    // so the note is still recognised as the meeting's, but its hash no longer fits and it counts
    // as edited.
    edited.replace(edited.find("  - general"), 11, "  - planning");
    test::writeFile(first, edited);
    std::expected<MarkdownExportResult, MarkdownExportError> result = exportNow();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, Outcome::keptEditedCopy);
    EXPECT_EQ(result->edited, first);
    // The new version goes under the next free name, and the edited note must stay byte for byte
    // as the person left it.
    EXPECT_EQ(result->file, vault.path() / "2024-05-01 Weekly sync (2).md");
    EXPECT_EQ(test::readFile(first), edited);
    EXPECT_EQ(readByPandoc(first).meta.at("tags"), "noltmeetingplanningQ3-planningcafé");
    EXPECT_EQ(readByPandoc(result->file).meta.at("nolt_id"), meeting.id.text());

    // The export now finds its own unedited copy with the number 2 and compares against that,
    // instead of making a third file.
    EXPECT_EQ(exportNow()->outcome, Outcome::unchanged);
    meeting.title = "Weekly sync";
    meeting.roughNotes = "venue booked";
    result = exportNow();
    // The copy is rewritten in place, yet the outcome still reports the edited note and not a
    // plain update. The name stays at (2) and does not climb with each export.
    EXPECT_EQ(result->outcome, Outcome::keptEditedCopy);
    EXPECT_EQ(result->file, vault.path() / "2024-05-01 Weekly sync (2).md");
}

TEST_F(MarkdownVaultExportTest, NamesStepAroundFilesAndFoldersThatAreNotTheMeetingsNote) {
    // A note without a Nolt identifier belongs to the person, so its name is taken and its content
    // must not change.
    test::writeFile(vault.path() / "2024-05-01 Weekly sync.md", "# My own page\n");
    // A folder alone blocks a name too, even with no note beside it, because the copies of a note
    // called "(2)" would land in this folder.
    fs::create_directories(vault.path() / "2024-05-01 Weekly sync (2)");
    Meeting other = meeting;
    other.id = UUID::random();
    ASSERT_TRUE(MarkdownVaultExport::exportMeeting(other, library.path(), vault.path(), {}, environment));
    // The other meeting took the third name; this one must step past it too.
    const std::expected<MarkdownExportResult, MarkdownExportError> result = exportNow();
    ASSERT_TRUE(result);
    // The plain name is the person's page, (2) is the folder and (3) is the other meeting's note,
    // which leaves (4).
    EXPECT_EQ(result->file, vault.path() / "2024-05-01 Weekly sync (4).md");
    EXPECT_EQ(test::readFile(vault.path() / "2024-05-01 Weekly sync.md"), "# My own page\n");
    EXPECT_EQ(readByPandoc(result->file).meta.at("nolt_id"), meeting.id.text());
    EXPECT_EQ(readByPandoc(vault.path() / "2024-05-01 Weekly sync (3).md").meta.at("nolt_id"), other.id.text());
}

TEST_F(MarkdownVaultExportTest, ACompanionCopyOfTheSameSizeButOtherContentIsCopiedAgain) {
    ASSERT_TRUE(exportNow());
    const fs::path copy = vault.path() / "2024-05-01 Weekly sync/audio/mic.m4a";
    // "first" and "other" have the same number of letters, so the two takes have the same size and
    // differ in content alone. A check by size would keep the old copy.
    test::writeFile(library.path() / "audio/mic.m4a", "other take of the recording");
    // Keeps the premise of the test true if someone later changes one of the two texts.
    ASSERT_EQ(fs::file_size(copy), fs::file_size(library.path() / "audio/mic.m4a"));
    ASSERT_TRUE(exportNow());
    EXPECT_EQ(test::readFile(copy), "other take of the recording");
    fs::remove(copy);
    // The outcome speaks of the note, whose text did not change; the deleted copy is made again
    // all the same.
    EXPECT_EQ(exportNow()->outcome, Outcome::unchanged);
    EXPECT_EQ(test::readFile(copy), "other take of the recording");
}

TEST_F(MarkdownVaultExportTest, UnsafeOrMissingSourcesGiveWarningsAndNoCopies) {
    fs::create_directories(library.path() / ".hidden");
    // This file exists and has content, so a warning about it can come from nothing but the hidden
    // folder in its path.
    test::writeFile(library.path() / ".hidden/x.m4a", "x");
    test::writeFile(library.path() / "audio/empty.m4a", "");
    // The link points to a good recording within the library and must still be refused, as links
    // are not followed.
    fs::create_symlink(library.path() / "audio/mic.m4a", library.path() / "audio/link.m4a");
    const test::TemporaryDirectory outside;
    test::writeFile(outside.path() / "x.m4a", "outside the library");
    // Here the file itself is a regular one, but a folder on the way to it is a link that leads
    // out of the library.
    fs::create_directory_symlink(outside.path(), library.path() / "linked");
    // In order: a step to the parent folder, an absolute path, a hidden folder, an empty file, a
    // link, an empty path component, a file that does not exist, and a linked folder.
    // "audio//mic.m4a" would open a real file, so it is the form of the path that is refused.
    for (const std::string path : {"../other/x.m4a", "/etc/passwd", ".hidden/x.m4a", "audio/empty.m4a",
                                   "audio/link.m4a", "audio//mic.m4a", "audio/gone.m4a", "linked/x.m4a"}) {
        AudioArtifact bad = meeting.audio.front();
        bad.id = UUID::random();
        bad.relativePath = path;
        meeting.audio.push_back(bad);
    }
    const std::expected<MarkdownExportResult, MarkdownExportError> result = exportNow();
    ASSERT_TRUE(result);
    // One warning for each bad path, in the order of the recordings. The good recording at the
    // front of the list gives none, so the first warning is about the first bad path.
    ASSERT_EQ(result->warnings.size(), 8u);
    EXPECT_EQ(result->warnings.front(), "Recording ../other/x.m4a is missing or unreadable.");
    EXPECT_EQ(result->warnings.back(), "Recording linked/x.m4a is missing or unreadable.");
    std::vector<std::string> copies;
    for (const fs::directory_entry& entry : fs::directory_iterator(vault.path() / "2024-05-01 Weekly sync/audio")) {
        copies.push_back(entry.path().filename());
    }
    // The good recording is still copied; a bad one beside it does not stop the export.
    EXPECT_EQ(copies, std::vector<std::string>{"mic.m4a"});
}

TEST_F(MarkdownVaultExportTest, ARecordingMeetingIsExportedWithoutAudioAndSkippedByExportAll) {
    meeting.state = Meeting::State::recording;
    const std::expected<MarkdownExportResult, MarkdownExportError> result = exportNow();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->warnings,
              std::vector<std::string>{"Recording is still in progress, so its audio was not exported."});
    // The audio is left out because the meeting is still being recorded, while its attachments are
    // copied as usual.
    EXPECT_FALSE(fs::exists(vault.path() / "2024-05-01 Weekly sync/audio"));
    EXPECT_TRUE(fs::exists(vault.path() / "2024-05-01 Weekly sync/attachments"));

    Meeting later = meeting;
    later.id = UUID::random();
    later.title = "Retro";
    // The copy was taken from the meeting that is still recording, so its state has to be set back
    // to ready or it would be skipped too.
    later.state = Meeting::State::ready;
    const MarkdownExportSummary summary = MarkdownVaultExport::exportAll(
        {{meeting, library.path()}, {later, library.path()}}, vault.path() / "all", {}, environment);
    // A single export of this meeting works, as shown above, but exporting many passes over it and
    // lists its title. That is neither a result nor a failure.
    EXPECT_EQ(summary.skipped, std::vector<std::string>{"Weekly sync"});
    ASSERT_EQ(summary.results.size(), 1u);
    EXPECT_EQ(summary.results.front().file, vault.path() / "all/2024-05-01 Retro.md");
}

std::vector<std::string> temporaryFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Covers both forms of temporary name, and returns the names rather than a count so that a
        // failed comparison prints what was left.
        if (name.starts_with(".nolt-partial-") || name.find(".tmp-") != std::string::npos) names.push_back(name);
    }
    return names;
}

TEST_F(MarkdownVaultExportTest, ExportAllNamesMeetingsAsOneAfterTheOtherAndSurvivesAPowerLoss) {
    Meeting namesake = meeting;
    namesake.id = UUID::random();
    namesake.roughNotes = "the other team's notes";
    Meeting retro = meeting;
    retro.id = UUID::random();
    retro.title = "Retro";
    // A folder the export makes survives with the notes in it.
    const fs::path into = vault.path() / "Meetings";
    // Wraps the real file system and keeps track of what was synced, so that a power loss can be
    // played out below.
    FaultInjectingFileSystem durable(files);
    const MarkdownVaultExport::Environment watched{durable, environment.appVersion, environment.timeZone};
    // The same meeting twice finds its own note the second time, as two exports would.
    const MarkdownExportSummary summary = MarkdownVaultExport::exportAll(
        {{meeting, library.path()}, {namesake, library.path()}, {retro, library.path()}, {meeting, library.path()}},
        into, {}, watched);
    ASSERT_TRUE(summary.failures.empty()) << summary.failures.front();
    ASSERT_EQ(summary.results.size(), 4u);
    // Grouped by meeting, so the test does not depend on the order of results between meetings.
    // Within one meeting the order does count: created first, then unchanged.
    std::map<UUID, std::vector<std::pair<std::string, Outcome>>> byMeeting;
    for (const MarkdownExportResult& result : summary.results) {
        byMeeting[result.meetingID].emplace_back(result.file.filename().string(), result.outcome);
    }
    const std::string mine = byMeeting[meeting.id].front().first;
    EXPECT_EQ(byMeeting[meeting.id],
              (std::vector<std::pair<std::string, Outcome>>{{mine, Outcome::created}, {mine, Outcome::unchanged}}));
    const std::string theirs = byMeeting[namesake.id].front().first;
    // Two meetings share date and title. Which of them gets the plain name is left open; together
    // they must take exactly these two.
    EXPECT_EQ((std::set<std::string>{mine, theirs}),
              (std::set<std::string>{"2024-05-01 Weekly sync.md", "2024-05-01 Weekly sync (2).md"}));
    EXPECT_EQ(byMeeting[retro.id].front().first, "2024-05-01 Retro.md");

    // From here on just what the export had synced is left, so each check below also proves that
    // the file and its name had reached the disk.
    ASSERT_TRUE(durable.dropUnsyncedData());
    const std::vector<std::pair<UUID, std::string>> notes{
        {meeting.id, mine}, {namesake.id, theirs}, {retro.id, "2024-05-01 Retro.md"}};
    for (const auto& [id, name] : notes) {
        const fs::path note = into / name;
        ASSERT_TRUE(fs::exists(note)) << name;
        // The hash is worked out again from the whole text, so a note cut short by the power loss
        // would not be intact.
        EXPECT_EQ(MarkdownVaultExport::ownership(test::readFile(note)),
                  (MarkdownVaultExport::Ownership{.isNolt = true, .id = id, .intact = true}))
            << name;
        // The folder of copies has the note's name without ".md", including a number such as "
        // (2)".
        const fs::path stem = into / fs::path(name).stem();
        EXPECT_EQ(test::readFile(stem / "audio/mic.m4a"), "first take of the recording") << name;
        EXPECT_EQ(test::readFile(stem / "attachments/Launch - plan.pdf"), "%PDF-1.4 slides") << name;
    }
    EXPECT_EQ(temporaryFiles(vault.path()), std::vector<std::string>{});
}

// What an export killed before its renames left: its temporary files beside the notes and in
// their copies' folders go; a person's files of like names, folders, links and what lies
// elsewhere in the vault stay.
TEST_F(MarkdownVaultExportTest, TheTemporaryFilesOfAKilledExportAreRemovedAndNothingElse) {
    const fs::path top = vault.path();
    const std::string partial = ".nolt-partial-" + UUID::random().text();
    // The three places that are searched: the vault folder itself, and the audio and attachments
    // folders beside a note.
    const std::vector<fs::path> left{top / partial, top / "2024-05-01 Retro/audio" / partial,
                                     top / "2024-05-01 Retro/attachments" / partial};
    // The first has the prefix but no identifier after it. The second lies in a folder that is
    // neither audio nor attachments, the third under a folder whose name starts with a dot, and
    // the last is an ordinary note.
    const std::vector<fs::path> kept{top / ".nolt-partial-notes", top / "2024-05-01 Retro/other" / partial,
                                     top / ".obsidian/audio" / partial, top / "2024-05-01 Retro.md"};
    for (const fs::path& file : left) {
        fs::create_directories(file.parent_path());
        test::writeFile(file, "cut");
    }
    for (const fs::path& file : kept) {
        fs::create_directories(file.parent_path());
        test::writeFile(file, "mine");
    }
    const std::string other = ".nolt-partial-" + UUID::random().text();
    // A folder and a link whose names fit the pattern exactly, in places that are searched. They
    // must stay because they are not regular files.
    fs::create_directories(top / other);
    fs::create_symlink(top / "2024-05-01 Retro.md", top / "2024-05-01 Retro/audio" / other);

    // The return value is the number of files removed, here the three in the first list.
    EXPECT_EQ(MarkdownVaultExport::removeLeftovers(files, top), 3);
    for (const fs::path& file : left) EXPECT_FALSE(fs::exists(file)) << file;
    for (const fs::path& file : kept) EXPECT_TRUE(fs::exists(file)) << file;
    EXPECT_TRUE(fs::is_directory(top / other));
    // Looks at the link itself and not at its target, so it would notice if the link had been
    // removed and the note kept.
    EXPECT_TRUE(fs::is_symlink(top / "2024-05-01 Retro/audio" / other));
    // A vault folder that does not exist counts as nothing to remove, not as an error.
    EXPECT_EQ(MarkdownVaultExport::removeLeftovers(files, top / "missing"), 0);
}

// Three meetings of one export, each with its recording and slides.
std::vector<MarkdownVaultExport::Pair> threeMeetings(const Meeting& meeting, const fs::path& library) {
    std::vector<MarkdownVaultExport::Pair> pairs;
    for (const char* title : {"Weekly sync", "Retro", "Planning"}) {
        Meeting each = meeting;
        // A new identifier makes each copy a separate meeting; with the same one, the later
        // exports would look for the first one's note.
        each.id = UUID::random();
        each.title = title;
        pairs.emplace_back(std::move(each), library);
    }
    return pairs;
}

// Every name the export gave holds all of its bytes; `notes` counts the notes found.
void expectNamedFilesWhole(const fs::path& folder, std::size_t& notes) {
    // The folder must exist, as the iterator throws otherwise.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Temporary files may be cut short after an interruption, and that is allowed: the promise
        // is about files that carry their final names.
        if (!entry.is_regular_file() || name.starts_with(".nolt-partial-")) continue;
        if (entry.path().extension() == ".md") {
            // Adds to the caller's count and does not reset it, so the caller starts from zero.
            ++notes;
            EXPECT_TRUE(MarkdownVaultExport::ownership(test::readFile(entry.path())).intact) << entry.path();
        } else if (name == "mic.m4a") {
            EXPECT_EQ(test::readFile(entry.path()), "first take of the recording") << entry.path();
        } else {
            // Whatever is neither a note nor the recording is taken for the slides, so this helper
            // fits meetings that have just the fixture's two files.
            EXPECT_EQ(test::readFile(entry.path()), "%PDF-1.4 slides") << entry.path();
        }
    }
}

TEST_F(MarkdownVaultExportTest, ExportAllWaitsForTheDiskOnceForAllFilesNotOncePerFile) {
    FaultInjectingFileSystem counted(files);
    const MarkdownVaultExport::Environment watched{counted, environment.appVersion, environment.timeZone};
    const MarkdownExportSummary summary =
        MarkdownVaultExport::exportAll(threeMeetings(meeting, library.path()), vault.path() / "Meetings", {}, watched);
    ASSERT_TRUE(summary.failures.empty()) << summary.failures.front();
    ASSERT_EQ(summary.results.size(), 3u);
    // One sync of the file system before the renames and one after; the new export folder's
    // own name is synced in its parent.
    EXPECT_EQ(counted.calls(FileOperation::sync), 2);
    EXPECT_LE(counted.calls(FileOperation::syncFolder), 2);
    // Three meetings with three files each: the note, the recording and the slides.
    EXPECT_EQ(counted.calls(FileOperation::rename), 9);
}

TEST_F(MarkdownVaultExportTest, AFailedOrInterruptedSyncFailsTheExportAndNeverNamesUnsyncedBytes) {
    struct Case {
        const char* what;
        FileOperation operation;
        // Counts from one, so 4 with rename stops the export after three of its nine renames.
        int nth;
        // A failed operation returns an error and the export goes on to clean up; a killed one
        // ends the export at that point, as if the process had died.
        bool killed;
        // Nothing may carry its final name, before or after the power loss.
        bool nothingNamed;
    };
    // The first sync comes before the renames and the second after them. A fault at the first must
    // therefore leave no final name, while a later fault may leave some, and the files behind them
    // must be whole.
    const std::vector<Case> cases{
        {"the first sync fails", FileOperation::sync, 1, false, true},
        {"the second sync fails", FileOperation::sync, 2, false, false},
        {"killed at the first sync", FileOperation::sync, 1, true, true},
        {"killed at the fourth rename", FileOperation::rename, 4, true, false},
        {"killed at the second sync", FileOperation::sync, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path into = vault.path() / c.what;
        FaultInjectingFileSystem faulty(files);
        const MarkdownVaultExport::Environment watched{faulty, environment.appVersion, environment.timeZone};
        if (c.killed) {
            faulty.killAt(c.operation, c.nth);
        } else {
            faulty.failNth(c.operation, c.nth);
        }
        const MarkdownExportSummary summary =
            MarkdownVaultExport::exportAll(threeMeetings(meeting, library.path()), into, {}, watched);
        // All three meetings fail together, even when the fault comes after the files were
        // renamed: without the second sync, the export cannot promise that the names last.
        EXPECT_TRUE(summary.results.empty());
        EXPECT_EQ(summary.failures.size(), 3u);
        // An export that met an error removes its temporary files itself. One that was killed
        // cannot, so nothing is asked of it here.
        if (!c.killed && c.nothingNamed) {
            EXPECT_EQ(temporaryFiles(into), std::vector<std::string>{});
        }
        // The fault has to be lifted first, so that it does not also hit the file operations that
        // play out the power loss.
        faulty.clearFaults();
        ASSERT_TRUE(faulty.dropUnsyncedData());
        std::size_t notes = 0;
        expectNamedFilesWhole(into, notes);
        // In the other cases the count is left open, since some names may or may not have reached
        // the disk.
        if (c.nothingNamed) {
            EXPECT_EQ(notes, 0u);
        }
    }
}

// Returns an empty string when the number of times is zero or less.
std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST(MarkdownVaultNames, TitlesBecomeFileSafeNames) {
    // In "a#b[c]^d|e\f" the hash, brackets and caret vanish, while the bar and the backslash
    // become hyphens: "abcd-e-f". In the second title nothing usable is left, so a fixed name
    // stands in. Tabs and line breaks turn into spaces.
    const struct {
        std::string title;
        std::string name;
    } cases[] = {
        {"Q3: plan/review", "Q3 - plan-review"},
        {"  ..  *?  ", "Untitled meeting"},
        {"a#b[c]^d|e\\f", "abcd-e-f"},
        {"tab\there\nnewline", "tab here newline"},
        // 100 two-byte characters are still over 150 bytes: cut to 75.
        {repeated("é", 200), repeated("é", 75)},
    };
    for (const auto& c : cases) EXPECT_EQ(MarkdownVaultExport::sanitizedTitle(c.title), c.name) << c.title;
    // The part up to the last slash is dropped, then "b:c?.txt" is cleaned: the colon becomes a
    // hyphen, the question mark goes and the extension stays.
    EXPECT_EQ(MarkdownVaultExport::sanitizedFileName("a/b:c?.txt"), "b-c.txt");
    EXPECT_EQ(MarkdownVaultExport::sanitizedFileName("README"), "README");
    std::set<std::string> used;
    EXPECT_EQ(MarkdownVaultExport::uniqueName("mic.m4a", used), "mic.m4a");
    // The call before this one entered its name into the set. Names that differ just in capitals
    // count as equal, since some file systems treat them as one file. The number goes before the
    // extension, and the capitals as given are kept.
    EXPECT_EQ(MarkdownVaultExport::uniqueName("MIC.m4a", used), "MIC (2).m4a");
    EXPECT_EQ(MarkdownVaultExport::uniqueName("Notes", used), "Notes");
    EXPECT_EQ(MarkdownVaultExport::uniqueName("notes", used), "notes (2)");
}

TEST(MarkdownVaultNames, OwnershipNeedsTheIdentifierAndAnIntactHash) {
    const UUID id = UUID::random();
    const std::string front = "---\ntitle: \"x\"\nnolt_id: " + id.text() + "\n";
    const std::string body = "---\n# x\n";
    // The hash covers the note without its own hash line: the front matter up to that line, then
    // the closing dashes and the body. The whole note is put together by placing the line between
    // the two.
    const std::string hash = MarkdownVaultExport::sha256(front + body);
    const std::string note = front + "nolt_content_hash: sha256:" + hash + "\n" + body;
    using Ownership = MarkdownVaultExport::Ownership;
    EXPECT_EQ(MarkdownVaultExport::ownership(note), (Ownership{.isNolt = true, .id = id, .intact = true}));
    EXPECT_EQ(MarkdownVaultExport::ownership(note + "more"), (Ownership{.isNolt = true, .id = id, .intact = false}));
    // Without a hash line the note is still known as Nolt's by its identifier, but it cannot be
    // proved unchanged, so it counts as edited.
    EXPECT_EQ(MarkdownVaultExport::ownership(front + body), (Ownership{.isNolt = true, .id = id, .intact = false}));
    std::string spaced = note;
    // Adds one space at the end of the identifier's line. The identifier must match exactly, so
    // the file no longer counts as Nolt's at all, which is stricter than counting as edited.
    spaced.insert(spaced.find('\n', spaced.find("nolt_id")), " ");
    EXPECT_FALSE(MarkdownVaultExport::ownership(spaced).isNolt);
    EXPECT_FALSE(MarkdownVaultExport::ownership("# no front matter\n").isNolt);
}

TEST(MarkdownVaultNames, StoredOptionsNeedAllThreeSwitches) {
    const MarkdownExportOptions options{.includeAudio = false, .includeAttachments = true, .includeTranscript = false};
    EXPECT_EQ(options.storedJSON(), R"({"includeAudio":false,"includeAttachments":true,"includeTranscript":false})");
    EXPECT_EQ(MarkdownExportOptions::fromStoredJSON(options.storedJSON()), options);
    // A missing switch makes the whole text unusable; it is not filled in with a default.
    EXPECT_FALSE(MarkdownExportOptions::fromStoredJSON(R"({"includeAudio":false,"includeAttachments":true})"));
    // The number 1 is not accepted in place of true.
    EXPECT_FALSE(MarkdownExportOptions::fromStoredJSON(
        R"({"includeAudio":1,"includeAttachments":true,"includeTranscript":true})"));
    EXPECT_FALSE(MarkdownExportOptions::fromStoredJSON("not json"));
}

}  // namespace
}  // namespace nolt
