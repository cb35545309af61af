// Portable meeting bundles: export, import, the round trip, and bundles that must be refused.
#include "StorageTestSupport.h"

#include "core/json/JSONDocument.h"
#include "core/storage/MeetingArchive.h"
#include "core/text/CaseMapping.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace nolt {
namespace {

using Code = MeetingArchive::ArchiveError::Code;
using test::readFile;
using test::writeFile;

// Two distinct instants, so the provenance checks can tell the export time from the import time.
constexpr Timestamp kExportedAt{830'000'000};
constexpr Timestamp kImportedAt{840'000'000};

// A FileSystem that makes an empty folder appear at the target of the first rename that must
// not replace, as another program could between a check and the move.
struct RacingFileSystem : test::HookedFileSystem {
    // The hook captures this, so the object must stay where it was built for as long as it is in
    // use.
    explicit RacingFileSystem(FileSystem& inner) : HookedFileSystem(inner) {
        beforeRenameNoReplace = [this](const Path&, const Path& to) {
            // std::exchange sets the flag and returns its old value. The first call sees false and
            // makes the folder, the second sees true and does nothing, so a retry under another
            // name can succeed.
            if (!std::exchange(raced, true)) {
                std::filesystem::create_directory(to);
            }
        };
    }
    bool raced = false;
};

// Two libraries and the folder bundles are exported to.
struct ArchiveScratch {
    // Declared first because the paths below are initialised from it, and members are initialised
    // in declaration order.
    test::TemporaryDirectory folder;
    PosixFileSystem files;
    ManualClock clock{kExportedAt};
    std::filesystem::path source = folder / "source-meeting";
    std::filesystem::path exports = folder / "exports";
    // The constructor does not create this folder, so import has to. A test that needs it
    // beforehand makes it itself.
    std::filesystem::path meetings = folder / "library" / "meetings";

    ArchiveScratch() {
        std::filesystem::create_directories(source / "audio");
        std::filesystem::create_directories(source / "attachments");
        std::filesystem::create_directories(exports);
    }

    MeetingArchive::Environment environment() { return {.files = files, .clock = clock}; }

    std::expected<void, MeetingArchive::ArchiveError> exportMeeting(const Meeting& meeting,
                                                                    std::string_view name = "Bundle.nolt") {
        return MeetingArchive::exportMeeting(meeting, source, exports / std::string(name), "MAC-EXPORT", environment());
    }
    std::expected<Meeting, MeetingArchive::ArchiveError> importMeeting(std::string_view name = "Bundle.nolt") {
        // The clock moves on before the environment is built, so the import date in a result
        // cannot be mistaken for the export date. A second import sets the same instant again.
        clock.set(kImportedAt);
        return MeetingArchive::importMeeting(exports / std::string(name), meetings, "MAC-IMPORT", environment());
    }
    // The staging folders left beside the targets (there should be none).
    std::size_t leftovers() {
        std::size_t count = 0;
        for (const auto& folder : {exports, meetings}) {
            for (const std::string& name : test::entriesOf(folder)) {
                // The bool converts to 0 or 1, so this counts the names with the staging prefix.
                // It looks one level deep, right beside the places where finished bundles and
                // meetings land.
                count += name.starts_with(".nolt-");
            }
        }
        return count;
    }
};

// A meeting with two recordings (one removed), a passage, and an attachment, its files in `folder`.
Meeting meetingWithFiles(const std::filesystem::path& folder) {
    Meeting meeting = test::sampleMeeting("Launch review");
    meeting.roughNotes = "Ship on Friday.";
    // The paths come in both shapes that export accepts, a bare file name and one under audio/.
    // The second recording has a removal date and no file is written for it, so an export that
    // succeeds shows that a removed recording needs none.
    meeting.audio = {
        AudioArtifact{.source = AudioArtifact::Source::microphone, .relativePath = "microphone-1-000.m4a"},
        AudioArtifact{.source = AudioArtifact::Source::system,
                      .relativePath = "audio/system-1-000.m4a",
                      .removedAt = Timestamp(805'000'000)},
    };
    // The passage points at the first recording by its id, so comparing whole meetings after an
    // import also covers that link.
    meeting.transcriptSegments = {TranscriptSegment{.audioArtifactID = meeting.audio[0].id,
                                                    .source = AudioArtifact::Source::microphone,
                                                    .startSeconds = 1.5,
                                                    .endSeconds = 3,
                                                    .text = "We ship on Friday."}};
    // The byte count of 4 agrees with the "%PDF" written below. Export measures the file again, so
    // any other number here would make the imported meeting differ from the original.
    meeting.attachments = {MeetingAttachment{.displayName = "Plan.pdf",
                                             .relativePath = "attachments/6B0C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B.pdf",
                                             .addedAt = Timestamp(801'000'000),
                                             .byteCount = 4}};
    // A key that is kept as an unknown field rides along, so the round trip shows that it survives
    // being written and read twice.
    meeting.unknownFields["futureKey"] = JSONValue(std::string("kept"));
    writeFile(folder / "microphone-1-000.m4a", "mic audio");
    writeFile(folder / meeting.attachments[0].relativePath, "%PDF");
    return meeting;
}

// Follows one meeting from its source folder into a bundle and on into another library, checking
// the files on disk at each stop and then the meeting as a whole.
TEST(MeetingArchiveRoundTrip, ABundleExportedHereImportsBackEqual) {
    ArchiveScratch scratch;
    const Meeting original = meetingWithFiles(scratch.source);
    ASSERT_TRUE(scratch.exportMeeting(original));

    const auto bundle = scratch.exports / "Bundle.nolt";
    EXPECT_EQ(test::entriesOf(bundle), (std::set<std::string>{"attachments", "audio", "manifest.json", "note.md"}));
    // The removed recording has no file, so one name is expected here although the manifest lists
    // two recordings.
    EXPECT_EQ(test::entriesOf(bundle / "audio"), std::set<std::string>{"microphone-1-000.m4a"});
    EXPECT_EQ(readFile(bundle / "audio" / "microphone-1-000.m4a"), "mic audio");
    EXPECT_EQ(readFile(bundle / original.attachments[0].relativePath), "%PDF");
    const std::string manifest = readFile(bundle / "manifest.json");
    // Compares the opening text rather than parsed values, which pins down the key order, the
    // two-space indent and the space before each colon.
    EXPECT_TRUE(
        manifest.starts_with("{\n  \"exportedAt\" : 830000000,\n  \"exportedByDeviceID\" : \"MAC-EXPORT\",\n"
                             "  \"formatVersion\" : 2,\n  \"meeting\" : {\n"))
        << manifest;
    // The removed recording keeps its entry. Its slash is written as \/ in the JSON text, and the
    // manifest edits in the import tests depend on that spelling.
    EXPECT_NE(manifest.find(R"("relativePath" : "audio\/system-1-000.m4a")"), std::string::npos);
    EXPECT_TRUE(readFile(bundle / "note.md").starts_with("# Launch review\n\n"));

    const auto imported = scratch.importMeeting();
    ASSERT_TRUE(imported) << imported.error().message();

    // Import should return the original with two changes: each recording path is under audio/, so
    // microphone-1-000.m4a becomes audio/microphone-1-000.m4a, and the provenance is filled in.
    // All else must be equal, the identifier included.
    Meeting expected = original;
    expected.audio[0].relativePath = "audio/microphone-1-000.m4a";
    expected.audio[1].relativePath = "audio/system-1-000.m4a";
    expected.importedFrom = ImportProvenance{.meetingID = original.id,
                                             .exportedAt = kExportedAt,
                                             .exportedByDeviceID = "MAC-EXPORT",
                                             .importedAt = kImportedAt,
                                             .importedByDeviceID = "MAC-IMPORT",
                                             .bundleFormatVersion = 2};
    EXPECT_EQ(*imported, expected);
    // No meeting in this library has the identifier yet, so the folder is named after the
    // original's. The bundle's note.md is not carried over, and meeting.json takes the place of
    // the manifest.
    const auto folder = scratch.meetings / original.id.text();
    EXPECT_EQ(test::entriesOf(folder), (std::set<std::string>{"attachments", "audio", "meeting.json"}));
    // The stored document must decode to the same value that import returned, or the caller and
    // the disk would disagree about the meeting.
    EXPECT_EQ(DocumentCoding::decoded<Meeting>(readFile(folder / "meeting.json")), expected);
    EXPECT_EQ(readFile(folder / "audio" / "microphone-1-000.m4a"), "mic audio");
    EXPECT_EQ(scratch.leftovers(), 0u);
}

TEST(MeetingArchiveExport, WritesOnlyWhatTheMeetingHas) {
    ArchiveScratch scratch;
    const Meeting bare = test::sampleMeeting("Bare");
    ASSERT_TRUE(MeetingArchive::exportMeeting(bare, scratch.source, scratch.exports / "Bare.nolt", std::nullopt,
                                              scratch.environment()));
    const auto bundle = scratch.exports / "Bare.nolt";
    EXPECT_EQ(test::entriesOf(bundle), (std::set<std::string>{"audio", "manifest.json", "note.md"}));
    // The audio folder is made even when there is nothing to put in it, whereas the attachments
    // folder is left out.
    EXPECT_TRUE(test::entriesOf(bundle / "audio").empty());
    // Exporting without a device leaves the key out altogether instead of writing a null, and
    // import then reports no device.
    EXPECT_EQ(readFile(bundle / "manifest.json").find("exportedByDeviceID"), std::string::npos);

    const auto imported = scratch.importMeeting("Bare.nolt");
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->importedFrom->exportedByDeviceID, std::nullopt);
}

TEST(MeetingArchiveExport, ToAnExistingPathMakesNoStagingFolder) {
    ArchiveScratch scratch;
    // An empty folder is enough for the name to count as taken.
    std::filesystem::create_directories(scratch.exports / "Bundle.nolt");
    const auto exported = scratch.exportMeeting(test::sampleMeeting());
    ASSERT_FALSE(exported);
    EXPECT_EQ(exported.error(), MeetingArchive::ArchiveError::of(Code::destinationExists));
    EXPECT_EQ(test::entriesOf(scratch.exports), std::set<std::string>{"Bundle.nolt"});
}

TEST(MeetingArchiveExport, RefusesRecordingsAndAttachmentsItCannotCarry) {
    // The change is applied to a good meeting and its files just before export. The error is
    // compared as a whole, so for a missing file it has to carry the right name as well as the
    // right code.
    struct Case {
        const char* name;
        std::function<void(Meeting&, const std::filesystem::path&)> change;
        MeetingArchive::ArchiveError error;
    };
    const Case cases[] = {
        {"two recordings of one name",
         [](Meeting& m, const std::filesystem::path& f) {
             // A bundle stores recordings by file name under audio/, so microphone-1-000.m4a and
             // audio/microphone-1-000.m4a would land on one path. Both files exist here, which
             // rules out a missing file as the cause of the refusal.
             writeFile(f / "audio" / "microphone-1-000.m4a", "again");
             m.audio.push_back(AudioArtifact{.relativePath = "audio/microphone-1-000.m4a"});
         },
         MeetingArchive::ArchiveError::of(Code::duplicateAudioName)},
        {"an extension bundles do not carry",
         [](Meeting& m, const std::filesystem::path&) { m.audio[0].relativePath = "take.aac"; },
         MeetingArchive::ArchiveError::of(Code::unsafePath)},
        {"three pieces", [](Meeting& m, const std::filesystem::path&) { m.audio[0].relativePath = "audio/x/a.m4a"; },
         MeetingArchive::ArchiveError::of(Code::unsafePath)},
        {"a hidden name", [](Meeting& m, const std::filesystem::path&) { m.audio[0].relativePath = ".take.m4a"; },
         MeetingArchive::ArchiveError::of(Code::unsafePath)},
        {"an empty recording",
         [](Meeting&, const std::filesystem::path& f) { writeFile(f / "microphone-1-000.m4a", ""); },
         MeetingArchive::ArchiveError::named(Code::missingAudio, "microphone-1-000.m4a")},
        {"a link in place of a recording",
         [](Meeting&, const std::filesystem::path& f) {
             // The link leads to a good recording in the same folder, so it is being a link that
             // gets it refused. It is reported in the same way as a missing file.
             std::filesystem::rename(f / "microphone-1-000.m4a", f / "real.m4a");
             std::filesystem::create_symlink(f / "real.m4a", f / "microphone-1-000.m4a");
         },
         MeetingArchive::ArchiveError::named(Code::missingAudio, "microphone-1-000.m4a")},
        {"a missing attachment",
         [](Meeting& m, const std::filesystem::path& f) { std::filesystem::remove(f / m.attachments[0].relativePath); },
         MeetingArchive::ArchiveError::named(Code::missingAttachment, "Plan.pdf")},
        {"an attachment path outside its folder",
         [](Meeting& m, const std::filesystem::path&) { m.attachments[0].relativePath = "attachments/../x.pdf"; },
         MeetingArchive::ArchiveError::of(Code::unsafePath)},
        {"an attachments folder that leads elsewhere",
         [](Meeting&, const std::filesystem::path& f) {
             // The attachment can still be reached through the link with the same bytes. The
             // folder being a link is what fails the export, and the error is an unsafe path
             // rather than a missing attachment.
             std::filesystem::rename(f / "attachments", f.parent_path() / "outside");
             std::filesystem::create_directory_symlink(f.parent_path() / "outside", f / "attachments");
         },
         MeetingArchive::ArchiveError::of(Code::unsafePath)},
    };
    // Every case builds its own scratch folder and meeting, so a change made by one cannot reach
    // the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArchiveScratch scratch;
        Meeting meeting = meetingWithFiles(scratch.source);
        c.change(meeting, scratch.source);
        const auto exported = scratch.exportMeeting(meeting);
        ASSERT_FALSE(exported);
        EXPECT_EQ(exported.error(), c.error);
        // Neither a partial bundle nor a staging folder may remain after a refusal.
        EXPECT_TRUE(test::entriesOf(scratch.exports).empty());
    }
}

TEST(MeetingArchiveExport, TakesTheSizeAnAttachmentHasNow) {
    ArchiveScratch scratch;
    Meeting meeting = meetingWithFiles(scratch.source);
    // The file shrinks from four bytes to two while the meeting still records 4, so a count of 2
    // in the manifest can only come from measuring the file. Import compares the two, so carrying
    // the old count along would produce a bundle that it refuses.
    writeFile(scratch.source / meeting.attachments[0].relativePath, "%P");
    ASSERT_TRUE(scratch.exportMeeting(meeting));
    const std::optional<MeetingArchive::Manifest> manifest =
        DocumentCoding::decoded<MeetingArchive::Manifest>(readFile(scratch.exports / "Bundle.nolt" / "manifest.json"));
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->meeting.attachments[0].byteCount, 2);
}

TEST(MeetingArchiveExport, NeverMovesOntoAFolderThatAppearedAtTheDestination) {
    ArchiveScratch scratch;
    // The destination is free when export starts and taken by the time of the final rename. Export
    // then reports it as existing, while import in the same race moves on to another identifier.
    RacingFileSystem racing(scratch.files);
    const auto exported =
        MeetingArchive::exportMeeting(meetingWithFiles(scratch.source), scratch.source, scratch.exports / "Bundle.nolt",
                                      std::nullopt, {.files = racing, .clock = scratch.clock});
    ASSERT_FALSE(exported);
    EXPECT_EQ(exported.error().code, Code::destinationExists);
    // The folder that appeared must still be empty, which shows that nothing was moved into it or
    // merged with it.
    EXPECT_TRUE(test::entriesOf(scratch.exports / "Bundle.nolt").empty());
    EXPECT_EQ(scratch.leftovers(), 0u);
}

// Bundle changes made after a clean export, each of which import must refuse.
struct Tamper {
    const char* name;
    std::function<void(const std::filesystem::path& bundle)> change;
    MeetingArchive::ArchiveError error;
};

// The manifest's text with `from` replaced by `to`.
void editManifest(const std::filesystem::path& bundle, std::string_view from, std::string_view to) {
    std::string text = readFile(bundle / "manifest.json");
    const std::size_t at = text.find(from);
    // Failing when the text is absent keeps a change in the manifest's layout from turning a case
    // into an unmodified bundle. The assertion returns from this helper alone, so the calling test
    // carries on. Only the first match is replaced.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    writeFile(bundle / "manifest.json", text);
}

TEST(MeetingArchiveImport, RefusesABundleItCannotTrustAndWritesNothing) {
    // This must stay the same as the path in meetingWithFiles, or the size case would write a
    // stray file and leave the exported attachment as it was.
    const std::string attachment = "attachments/6B0C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B.pdf";
    // The manifest edits match its text as written, with slashes as \/. Pointing the removed
    // recording at microphone-1-000.m4a gives a duplicate even though that entry has no file of
    // its own. The attachment of another size grows from 4 bytes to 8 while the manifest still
    // says 4. Renaming the export date's key, or turning the quoted device into the number 17,
    // leaves valid JSON that does not fit a manifest.
    const Tamper cases[] = {
        {"a manifest that is a link",
         [](const auto& b) {
             // The link resolves to a valid manifest, so reading through it would succeed. The
             // refusal has to come from noticing the link.
             std::filesystem::rename(b / "manifest.json", b / "real.json");
             std::filesystem::create_symlink(b / "real.json", b / "manifest.json");
         },
         MeetingArchive::ArchiveError::of(Code::unsupportedFormat)},
        {"a bundle that is a link",
         [](const auto& b) {
             // The bundle's own path is held to the same rule, although the folder behind the link
             // is complete.
             std::filesystem::rename(b, b.parent_path() / "real.nolt");
             std::filesystem::create_directory_symlink(b.parent_path() / "real.nolt", b);
         },
         MeetingArchive::ArchiveError::of(Code::unsupportedFormat)},
        {"a recording that is a link",
         [](const auto& b) {
             // This link stays inside the bundle and leads to the right bytes, yet it still counts
             // as a missing recording.
             std::filesystem::rename(b / "audio" / "microphone-1-000.m4a", b / "elsewhere.m4a");
             std::filesystem::create_symlink(b / "elsewhere.m4a", b / "audio" / "microphone-1-000.m4a");
         },
         MeetingArchive::ArchiveError::named(Code::missingAudio, "microphone-1-000.m4a")},
        {"a recording that is a FIFO",
         [](const auto& b) {
             // A FIFO has the right name but is no regular file. An ordinary blocking open for
             // reading would wait for a writer that never comes, so import must answer without
             // getting stuck on it.
             std::filesystem::remove(b / "audio" / "microphone-1-000.m4a");
             ASSERT_EQ(::mkfifo((b / "audio" / "microphone-1-000.m4a").c_str(), 0600), 0);
         },
         MeetingArchive::ArchiveError::named(Code::missingAudio, "microphone-1-000.m4a")},
        {"an audio folder that is a link",
         [](const auto& b) {
             // Here the folder is the link and the recording inside it is a regular file, so the
             // error is unsafePath where a linked recording gives missingAudio.
             std::filesystem::rename(b / "audio", b.parent_path() / "audio-elsewhere");
             std::filesystem::create_directory_symlink(b.parent_path() / "audio-elsewhere", b / "audio");
         },
         MeetingArchive::ArchiveError::of(Code::unsafePath)},
        {"a recording path that climbs out",
         [](const auto& b) { editManifest(b, R"(audio\/microphone-1-000.m4a)", R"(audio\/..\/..\/x.m4a)"); },
         MeetingArchive::ArchiveError::of(Code::unsafePath)},
        {"a recording outside audio/",
         [](const auto& b) { editManifest(b, R"(audio\/microphone-1-000.m4a)", R"(microphone-1-000.m4a)"); },
         MeetingArchive::ArchiveError::of(Code::unsafePath)},
        {"an attachment path that climbs out",
         [&](const auto& b) { editManifest(b, "attachments\\/", "attachments\\/..\\/"); },
         MeetingArchive::ArchiveError::of(Code::unsafePath)},
        {"an attachment of another size", [&](const auto& b) { writeFile(b / attachment, "%PDF-1.7"); },
         MeetingArchive::ArchiveError::named(Code::missingAttachment, "Plan.pdf")},
        {"an empty recording", [](const auto& b) { writeFile(b / "audio" / "microphone-1-000.m4a", ""); },
         MeetingArchive::ArchiveError::named(Code::missingAudio, "microphone-1-000.m4a")},
        {"two recordings of one name",
         [](const auto& b) { editManifest(b, R"(audio\/system-1-000.m4a)", R"(audio\/microphone-1-000.m4a)"); },
         MeetingArchive::ArchiveError::of(Code::duplicateAudioName)},
        {"format version 3", [](const auto& b) { editManifest(b, "\"formatVersion\" : 2", "\"formatVersion\" : 3"); },
         MeetingArchive::ArchiveError::of(Code::unsupportedFormat)},
        {"no export date", [](const auto& b) { editManifest(b, "\"exportedAt\"", "\"exported\""); },
         MeetingArchive::ArchiveError::of(Code::unsupportedFormat)},
        {"a device of the wrong kind", [](const auto& b) { editManifest(b, "\"MAC-EXPORT\"", "17"); },
         MeetingArchive::ArchiveError::of(Code::unsupportedFormat)},
        {"a manifest that is not JSON", [](const auto& b) { writeFile(b / "manifest.json", "manifest"); },
         MeetingArchive::ArchiveError::of(Code::unsupportedFormat)},
    };
    for (const Tamper& c : cases) {
        SCOPED_TRACE(c.name);
        ArchiveScratch scratch;
        // The export must succeed before the change is made, otherwise the refusal below could
        // have some other cause.
        ASSERT_TRUE(scratch.exportMeeting(meetingWithFiles(scratch.source)));
        c.change(scratch.exports / "Bundle.nolt");
        // Made in advance so that the last check has a folder to list.
        std::filesystem::create_directories(scratch.meetings);

        const auto imported = scratch.importMeeting();

        ASSERT_FALSE(imported);
        EXPECT_EQ(imported.error(), c.error) << imported.error().message();
        EXPECT_TRUE(test::entriesOf(scratch.meetings).empty());
    }
}

TEST(MeetingArchiveImport, AcceptsARemovedRecordingWithoutItsFileAndAVersionOneManifest) {
    ArchiveScratch scratch;
    ASSERT_TRUE(scratch.exportMeeting(meetingWithFiles(scratch.source)));
    const auto bundle = scratch.exports / "Bundle.nolt";
    // The manifest still lists this recording with its removal date, so import has to take the
    // entry without asking for a file.
    EXPECT_FALSE(std::filesystem::exists(bundle / "audio" / "system-1-000.m4a"));
    // Version 1 is accepted here while version 3 is refused above. The provenance records the
    // number found in the bundle, not the one that export writes now.
    editManifest(bundle, "\"formatVersion\" : 2", "\"formatVersion\" : 1");
    const auto imported = scratch.importMeeting();
    ASSERT_TRUE(imported) << imported.error().message();
    EXPECT_EQ(imported->importedFrom->bundleFormatVersion, 1);
    EXPECT_EQ(imported->audio[1].relativePath, "audio/system-1-000.m4a");
}

TEST(MeetingArchiveImport, GivesANewIdentifierWhenTheLibraryHasTheMeetingInAnyCase) {
    ArchiveScratch scratch;
    const Meeting original = meetingWithFiles(scratch.source);
    ASSERT_TRUE(scratch.exportMeeting(original));

    // The first import takes the exported identifier. The second finds that folder in the library
    // and has to choose a new identifier instead of replacing or refusing the meeting.
    const auto first = scratch.importMeeting();
    const auto second = scratch.importMeeting();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->id, original.id);
    EXPECT_NE(second->id, original.id);
    // The provenance still names the exported meeting, so the second copy can be traced back
    // although its own identifier differs.
    EXPECT_EQ(second->importedFrom->meetingID, original.id);
    EXPECT_TRUE(std::filesystem::exists(scratch.meetings / second->id.text() / "meeting.json"));

    // A folder of the same meeting spelt in lower case counts too.
    ArchiveScratch other;
    ASSERT_TRUE(other.exportMeeting(meetingWithFiles(other.source)));
    // The meeting was built inside the export call and not kept, so its identifier is read back
    // from the manifest.
    const Meeting exported =
        DocumentCoding::decoded<MeetingArchive::Manifest>(readFile(other.exports / "Bundle.nolt" / "manifest.json"))
            ->meeting;
    // An empty folder with this name is enough to make the identifier taken. On a volume that
    // ignores case both spellings name the same folder, so comparing names exactly would miss the
    // clash.
    std::filesystem::create_directories(other.meetings / CaseMapping::lowercased(exported.id.text()));
    const auto third = other.importMeeting();
    ASSERT_TRUE(third);
    EXPECT_NE(third->id, exported.id);
}

TEST(MeetingArchiveImport, NeverMovesOntoAFolderThatAppearedMeanwhile) {
    ArchiveScratch scratch;
    const Meeting original = meetingWithFiles(scratch.source);
    ASSERT_TRUE(scratch.exportMeeting(original));
    // The folder appears under the original identifier just as the staged meeting is about to move
    // there. Import must try again with a new identifier, and that rename goes through because the
    // hook acts once.
    RacingFileSystem racing(scratch.files);
    const auto imported = MeetingArchive::importMeeting(scratch.exports / "Bundle.nolt", scratch.meetings, std::nullopt,
                                                        {.files = racing, .clock = scratch.clock});
    ASSERT_TRUE(imported) << imported.error().message();
    EXPECT_NE(imported->id, original.id);
    // The folder that got there first is left as it was, still empty.
    EXPECT_TRUE(test::entriesOf(scratch.meetings / original.id.text()).empty());
    // The new identifier has to be in the stored document too, or the folder's name and its
    // contents would name different meetings.
    EXPECT_EQ(DocumentCoding::decoded<Meeting>(readFile(scratch.meetings / imported->id.text() / "meeting.json")),
              *imported);
    EXPECT_EQ(scratch.leftovers(), 0u);
}

TEST(MeetingArchiveImport, CopiesTheFileItCheckedWhateverIsSwappedInAfterwards) {
    ArchiveScratch scratch;
    ASSERT_TRUE(scratch.exportMeeting(meetingWithFiles(scratch.source)));
    const auto recording = scratch.exports / "Bundle.nolt" / "audio" / "microphone-1-000.m4a";
    writeFile(scratch.folder / "secret.txt", "private key");
    test::HookedFileSystem swapping(scratch.files);
    // Once every check is made, the checked name is pointed at a file outside the bundle.
    swapping.beforeCreateFolder = [&](const std::filesystem::path& folder) {
        // The last path component picks out the staging folder itself. A folder made inside it,
        // such as audio, has another name and does not set off the swap.
        if (folder.filename().string().starts_with(".nolt-import-") && std::filesystem::exists(recording)) {
            std::filesystem::remove(recording);
            std::filesystem::create_symlink(scratch.folder / "secret.txt", recording);
        }
    };
    const auto imported = MeetingArchive::importMeeting(scratch.exports / "Bundle.nolt", scratch.meetings, std::nullopt,
                                                        {.files = swapping, .clock = scratch.clock});
    ASSERT_TRUE(imported) << imported.error().message();
    // Opening the name a second time for the copy would give "private key". Getting the
    // recording's own bytes means that the copy came from the file that was checked.
    EXPECT_EQ(readFile(scratch.meetings / imported->id.text() / "audio" / "microphone-1-000.m4a"), "mic audio");
}

TEST(MeetingArchiveImport, RefusesAFileReplacedWhileItWasBeingChecked) {
    ArchiveScratch scratch;
    ASSERT_TRUE(scratch.exportMeeting(meetingWithFiles(scratch.source)));
    const auto recording = scratch.exports / "Bundle.nolt" / "audio" / "microphone-1-000.m4a";
    writeFile(scratch.folder / "other.m4a", "other audio");
    test::HookedFileSystem swapping(scratch.files);
    swapping.afterOpenForReading = [&](const std::filesystem::path& path) {
        if (path == recording) {
            // The rename gives the name to another file while the one already opened stays the old
            // one, so the two no longer match. The newcomer is not empty, so a check for emptiness
            // would not catch it. This works once: other.m4a is gone afterwards, and a second
            // rename would throw.
            std::filesystem::rename(scratch.folder / "other.m4a", recording);
        }
    };
    const auto imported = MeetingArchive::importMeeting(scratch.exports / "Bundle.nolt", scratch.meetings, std::nullopt,
                                                        {.files = swapping, .clock = scratch.clock});
    ASSERT_FALSE(imported);
    EXPECT_EQ(imported.error(), MeetingArchive::ArchiveError::named(Code::missingAudio, "microphone-1-000.m4a"));
    // The library folder does not exist afterwards, so a refusal at this stage leaves no trace of
    // an import.
    EXPECT_FALSE(std::filesystem::exists(scratch.meetings));
}

TEST(MeetingArchiveImport, AMeetingExportedMidRecordingArrivesFailed) {
    // The state is spliced in as text before the first title key, so the first round yields
    // "state" : "recording", "title" : with the rest as exported.
    for (const std::string state : {"recording", "processing", "ready"}) {
        SCOPED_TRACE(state);
        ArchiveScratch scratch;
        ASSERT_TRUE(scratch.exportMeeting(test::sampleMeeting()));
        // The app never writes the device-local state into a bundle; an older exporter did.
        editManifest(scratch.exports / "Bundle.nolt", "\"title\" :", "\"state\" : \"" + state + "\", \"title\" :");
        const auto imported = scratch.importMeeting();
        ASSERT_TRUE(imported);
        // No recording or processing is under way behind an imported meeting, so either state
        // becomes failed with an explanation. A ready meeting keeps its state and gets no error.
        if (state == "ready") {
            EXPECT_EQ(imported->state, Meeting::State::ready);
            EXPECT_EQ(imported->error, std::nullopt);
        } else {
            EXPECT_EQ(imported->state, Meeting::State::failed);
            EXPECT_EQ(imported->error,
                      "This meeting was exported before recording or processing finished. Review its saved audio.");
        }
    }
}

TEST(MeetingArchiveErrors, SayWhatHappened) {
    using MeetingArchive::ArchiveError;
    EXPECT_EQ(ArchiveError::named(Code::missingAudio, "take.m4a").message(),
              "A saved recording is missing or empty: take.m4a. The bundle was not completed.");
    EXPECT_EQ(ArchiveError::named(Code::missingAttachment, "Plan.pdf").message(),
              "A meeting attachment is missing or changed: Plan.pdf. The bundle was not completed.");
    EXPECT_EQ(ArchiveError::of(Code::destinationExists).message(),
              "A meeting bundle already exists at that location. Choose another name.");
    EXPECT_EQ(ArchiveError::of(Code::unsupportedFormat).message(), "This is not a supported Nolt meeting bundle.");
    EXPECT_EQ(ArchiveError::of(Code::unsafePath).message(),
              "A meeting file path is unsafe. The bundle was not completed.");
    EXPECT_EQ(ArchiveError::of(Code::duplicateAudioName).message(),
              "Two recordings have the same file name. Nothing was exported or imported.");
    // Equality covers the name as well as the code. The tables of refused cases rely on this to
    // check which file was at fault.
    EXPECT_NE(ArchiveError::named(Code::missingAudio, "a.m4a"), ArchiveError::named(Code::missingAudio, "b.m4a"));
}

TEST(MeetingArchiveNames, AreSafeOnlyForPlainRecordingFiles) {
    // The verdict rests on the name alone, as none of these files exist. The extension matches in
    // either letter case, while a leading dot, a backslash, a missing extension and one outside
    // the recording types are each refused.
    const std::pair<const char*, bool> names[] = {
        {"take.m4a", true},  {"Take.MP3", true},  {"a b (1).webm", true}, {"x.mpeg", true},
        {"", false},         {".", false},        {"..", false},          {".take.m4a", false},
        {"a\\b.m4a", false}, {"take.aac", false}, {"take", false},
    };
    for (const auto& [name, safe] : names) {
        EXPECT_EQ(MeetingArchive::safeName(name), safe) << name;
    }
    // A source path is a safe name, either bare or directly under audio/. The doubled slash fails
    // because it leaves an empty piece between audio and take.wav.
    EXPECT_TRUE(MeetingArchive::safeSourcePath("take.wav"));
    EXPECT_TRUE(MeetingArchive::safeSourcePath("audio/take.wav"));
    EXPECT_FALSE(MeetingArchive::safeSourcePath("other/take.wav"));
    EXPECT_FALSE(MeetingArchive::safeSourcePath("/take.wav"));
    EXPECT_FALSE(MeetingArchive::safeSourcePath("audio//take.wav"));
}

}  // namespace
}  // namespace nolt
