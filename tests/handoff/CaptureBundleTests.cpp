/*
 * Runs CaptureBundle against a real temporary directory, covering creation, the JSON files,
 * segment numbering, photos, validation and the handoff title. Most tests build a bundle with
 * CaptureBundle::create or test::recordBundle, change its files directly on disk, and compare the
 * HandoffError that comes back. The table test near the middle does this with one kind of damage
 * per row, each on a fresh bundle. Expected errors are mostly compared whole, so a change of error
 * kind or of the name it carries breaks a test.
 */
#include "handoff/CaptureBundle.h"

#include "HandoffFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace nolt {
namespace {

namespace fs = std::filesystem;
using test::kStart;

// Members other than kind and name keep their defaults, which is why the alreadyExists case, which
// also carries a captureId, is spelled out where it is used. The name stays empty for kinds such
// as missingSidecar that point at no particular entry.
HandoffError bundleError(CaptureBundleError::Case kind, std::string name = {}) {
    return CaptureBundleError{.kind = kind, .name = std::move(name)};
}

// GoogleTest constructs a new fixture for each test, so bundles made under root in one test are
// not seen by another. Bundles are locals of the test body and are gone before files and root are
// destroyed.
class CaptureBundleFolder : public ::testing::Test {
protected:
    test::TemporaryDirectory root;
    PosixFileSystem files;
};

TEST_F(CaptureBundleFolder, NamesAndCaptureIdFromTheFolderName) {
    const UUID id = UUID::random();
    std::string lower = id.text();
    for (char& c : lower) c = static_cast<char>(std::tolower(c));
    EXPECT_EQ(CaptureBundle::directoryName(id), id.text() + ".noltcapture");
    // Four digits is a minimum width, not a limit: 7 is padded to 0007, while 10000 keeps its five
    // digits.
    EXPECT_EQ(CaptureBundle::segmentFileName(7), "0007.aac");
    EXPECT_EQ(CaptureBundle::segmentFileName(10'000), "10000.aac");
    // The UUID part of the folder name is read in either case, but the extension must match
    // exactly, so .NOLTCAPTURE yields no ID, just like a stem that is not a UUID. None of these
    // folders exist; the ID comes from the path alone.
    EXPECT_EQ(CaptureBundle(root / (lower + ".noltcapture"), files).captureId(), id);
    EXPECT_EQ(CaptureBundle(root / (id.text() + ".NOLTCAPTURE"), files).captureId(), std::nullopt);
    EXPECT_EQ(CaptureBundle(root / "notes.noltcapture", files).captureId(), std::nullopt);
    EXPECT_EQ(CaptureBundle(root / "a", files), CaptureBundle(root / "a", files));
}

TEST_F(CaptureBundleFolder, CreateWritesSegmentsAndSidecarAndRefusesAnExistingTarget) {
    const CaptureSidecar sidecar = test::sampleSidecar();
    // Neither "new" nor "parent" exists yet, so create has to make the missing parent folders
    // itself.
    auto bundle = CaptureBundle::create(root / "new" / "parent", sidecar, files);
    ASSERT_TRUE(bundle) << handoffMessage(bundle.error());
    EXPECT_TRUE(fs::is_directory(bundle->segmentsDirectory()));
    EXPECT_EQ(*bundle->readSidecar(), sidecar);
    // The whole listing is compared: a new bundle has no photos folder, markers or consent file
    // until something is written to them.
    EXPECT_EQ(test::namesIn(bundle->directory()), (std::vector<std::string>{"capture.json", "segments"}));
    // A bundle without any segment still passes validation.
    EXPECT_TRUE(bundle->validate());
    // The same sidecar means the same capture ID and therefore the same folder name, which create
    // must refuse rather than reuse or overwrite.
    auto again = CaptureBundle::create(root / "new" / "parent", sidecar, files);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error(), HandoffError(CaptureBundleError{.kind = CaptureBundleError::Case::alreadyExists,
                                                             .captureId = sidecar.captureId}));
    CaptureSidecar blank = sidecar;
    blank.deviceName = "";
    blank.captureId = UUID::random();
    auto refused = CaptureBundle::create(root.path(), blank, files);
    EXPECT_EQ(refused.error(), HandoffError(CaptureSidecarError::of(CaptureSidecarError::Case::missingDeviceName)));
    // A sidecar that fails its own rules must not leave a folder behind, so the refusal has to
    // come before, or clean up after, anything is created.
    EXPECT_FALSE(fs::exists(root / CaptureBundle::directoryName(blank.captureId)));
}

TEST_F(CaptureBundleFolder, SidecarSizeLimitsBothWays) {
    CaptureSidecar sidecar = test::sampleSidecar();
    auto bundle = CaptureBundle::create(root.path(), sidecar, files);
    ASSERT_TRUE(bundle);
    // Kept to show that a refused write leaves the earlier sidecar byte for byte as it was.
    const std::string before = test::readFile(bundle->sidecarURL());
    CaptureSidecar huge = sidecar;
    huge.segmentTimings.emplace();
    // Thousands of timing entries push the encoded sidecar over the size limit. Writing too much
    // is reported as invalidMessage, while reading a file of bad size gives invalidPacket.
    for (int i = 0; i < 9999; ++i) {
        huge.segmentTimings->push_back({CaptureBundle::segmentFileName(i), kStart, 1, true});
    }
    EXPECT_EQ(bundle->writeSidecar(huge).error(), HandoffError(LocalHandoffError::invalidMessage));
    EXPECT_EQ(test::readFile(bundle->sidecarURL()), before);
    // The two sizes just outside what is accepted: 0 bytes, and 1 MiB plus one (1,048,576 + 1).
    // Both are turned down as invalidPacket, not as the unreadable error that malformed JSON
    // gives.
    for (const std::string& content : {std::string(), std::string(1'048'577, ' ')}) {
        test::writeFile(bundle->sidecarURL(), content);
        EXPECT_EQ(bundle->readSidecar().error(), HandoffError(WatchTransferError::invalidPacket));
    }
    fs::remove(bundle->sidecarURL());
    EXPECT_EQ(bundle->readSidecar().error(), bundleError(CaptureBundleError::Case::missingSidecar));
}

TEST_F(CaptureBundleFolder, ReadingTheSidecarRefusesALinkedBundleFolder) {
    const CaptureBundle real = test::recordBundle(files, root / "real", 1, 0);
    fs::create_directory(root / "elsewhere");
    // The link keeps the real folder's name, so the capture ID still matches the sidecar and the
    // link itself is the only thing to object to.
    const fs::path linked = root / "elsewhere" / real.directory().filename();
    fs::create_directory_symlink(real.directory(), linked);
    const CaptureBundle bundle(linked, files);
    // Both calls report the bundle folder's own name under invalidSegment, so callers see the same
    // error whichever they make first.
    EXPECT_EQ(bundle.readSidecar().error(),
              bundleError(CaptureBundleError::Case::invalidSegment, linked.filename().string()));
    EXPECT_EQ(bundle.validate().error(),
              bundleError(CaptureBundleError::Case::invalidSegment, linked.filename().string()));
}

TEST_F(CaptureBundleFolder, SegmentsInAscendingNameOrderSkippingOthers) {
    const CaptureBundle bundle = *CaptureBundle::create(root.path(), test::sampleSidecar(), files);
    // Written out of order on purpose, so the result shows sorting by name. Skipped are the hidden
    // file, the text file, the capital extension and the .part file, whose last extension is not
    // .aac.
    for (const char* name :
         {"0010.aac", "0000.aac", ".0005.aac", "0001.aac", "notes.txt", "0002.AAC", "0003.aac.part"}) {
        test::writeFile(bundle.segmentsDirectory() / name, "x");
    }
    auto urls = bundle.segmentURLs();
    ASSERT_TRUE(urls);
    std::vector<std::string> names;
    for (const fs::path& url : *urls) names.push_back(url.filename());
    EXPECT_EQ(names, (std::vector<std::string>{"0000.aac", "0001.aac", "0010.aac"}));
    // Files that segmentURLs skips do not make the bundle invalid, and neither does the gap
    // between 0001 and 0010.
    EXPECT_TRUE(bundle.validate());
}

TEST_F(CaptureBundleFolder, RecorderNumbersSegmentsFromOne) {
    const CaptureBundle bundle = *CaptureBundle::create(root.path(), test::sampleSidecar(), files);
    // Asking for the next URL reserves nothing: this call and the one on the next line both give
    // 0001, and the number moves on only once a file of that name exists.
    EXPECT_EQ(*bundle.nextSegmentURL(), bundle.segmentsDirectory() / "0001.aac");
    test::writeFile(*bundle.nextSegmentURL(), "a");
    test::writeFile(*bundle.nextSegmentURL(), "b");
    EXPECT_EQ(*bundle.nextSegmentURL(), bundle.segmentsDirectory() / "0003.aac");
    test::writeFile(bundle.segmentsDirectory() / "0009.aac", "c");
    test::writeFile(bundle.segmentsDirectory() / "take.aac", "d");
    // The next number is the highest one present plus one, not a count and not the first gap: with
    // 0001, 0002 and 0009 on disk it is 0010. take.aac has no number and does not take part.
    EXPECT_EQ(*bundle.nextSegmentURL(), bundle.segmentsDirectory() / "0010.aac");
}

struct ValidationCase {
    const char* what;
    // Receives the row's own folder as well as the bundle, so that it can move things to a place
    // outside the bundle and link back to them.
    std::function<void(const CaptureBundle&, const fs::path& root)> damage;
    // A function rather than a value, because some errors contain the bundle's path, which is not
    // known until the loop has created the bundle.
    std::function<HandoffError(const CaptureBundle&)> expected;  // null: passes
};

TEST_F(CaptureBundleFolder, ValidationStepsInOrderWithTheirErrors) {
    auto fileError = [](const fs::path& path) {
        // path is captured by copy, since the returned lambda is called long after this parameter
        // is gone.
        return [path](const CaptureBundle& b) -> HandoffError {
            return FileError::system(FileOperation::status, ENOENT, b.directory() / path);
        };
    };
    auto sidecarError = [](CaptureSidecarError::Case kind) {
        return [kind](const CaptureBundle&) -> HandoffError { return CaptureSidecarError::of(kind); };
    };
    auto of = [](HandoffError error) { return [error](const CaptureBundle&) { return error; }; };
    const ValidationCase cases[] = {
        {"a recorded bundle", [](const CaptureBundle&, const fs::path&) {}, nullptr},
        {"no segments folder", [](const CaptureBundle& b, const fs::path&) { fs::remove_all(b.segmentsDirectory()); },
         fileError("segments")},
        {"segments is a file",
         [](const CaptureBundle& b, const fs::path&) {
             fs::remove_all(b.segmentsDirectory());
             test::writeFile(b.segmentsDirectory(), "x");
         },
         of(bundleError(CaptureBundleError::Case::invalidSegment, "segments"))},
        {"segments is a link",
         [](const CaptureBundle& b, const fs::path& root) {
             // The link leads to the original, intact segments, so validation must look at the
             // entry itself instead of following it.
             fs::rename(b.segmentsDirectory(), root / "moved");
             fs::create_directory_symlink(root / "moved", b.segmentsDirectory());
         },
         of(bundleError(CaptureBundleError::Case::invalidSegment, "segments"))},
        {"no sidecar", [](const CaptureBundle& b, const fs::path&) { fs::remove(b.sidecarURL()); },
         of(bundleError(CaptureBundleError::Case::missingSidecar))},
        {"linked sidecar",
         [](const CaptureBundle& b, const fs::path& root) {
             // The content behind the link is still a good sidecar. The link is refused as
             // invalidPacket, which sets it apart from a sidecar that is absent.
             fs::rename(b.sidecarURL(), root / "capture.json");
             fs::create_symlink(root / "capture.json", b.sidecarURL());
         },
         of(WatchTransferError::invalidPacket)},
        {"malformed sidecar", [](const CaptureBundle& b, const fs::path&) { test::writeFile(b.sidecarURL(), "{"); },
         sidecarError(CaptureSidecarError::Case::unreadable)},
        {"name of another capture",
         [](const CaptureBundle& b, const fs::path&) {
             // The changed sidecar is valid on its own and writeSidecar accepts it; the mismatch
             // with the folder name shows up only in validate.
             auto sidecar = *b.readSidecar();
             sidecar.captureId = UUID::random();
             ASSERT_TRUE(b.writeSidecar(sidecar));
         },
         of(bundleError(CaptureBundleError::Case::nameDoesNotMatchSidecar))},
        {"unreadable markers", [](const CaptureBundle& b, const fs::path&) { test::writeFile(b.markersURL(), "{}"); },
         of(JSONError{.code = JSONError::Code::typeMismatch, .expected = "a list"})},
        {"empty consent", [](const CaptureBundle& b, const fs::path&) { test::writeFile(b.consentURL(), ""); },
         of(WatchTransferError::invalidPacket)},
        {"photo bytes changed",
         [](const CaptureBundle& b, const fs::path&) {
             const CapturePhoto photo = b.readSidecar()->photos->front();
             std::string bytes = test::readFile(b.photoURL(photo));
             // Flipping one bit keeps the length and the first and last bytes, so the digest is
             // what gives the change away.
             bytes[10] ^= 1;
             test::writeFile(b.photoURL(photo), bytes);
         },
         sidecarError(CaptureSidecarError::Case::invalidPhoto)},
        {"photo missing",
         [](const CaptureBundle& b, const fs::path&) { fs::remove(b.photoURL(b.readSidecar()->photos->back())); },
         of(WatchTransferError::invalidPacket)},
        {"photos folder missing", [](const CaptureBundle& b, const fs::path&) { fs::remove_all(b.photosDirectory()); },
         fileError("photos")},
        {"photos folder is a link",
         [](const CaptureBundle& b, const fs::path& root) {
             fs::rename(b.photosDirectory(), root / "photos");
             fs::create_directory_symlink(root / "photos", b.photosDirectory());
         },
         sidecarError(CaptureSidecarError::Case::invalidPhoto)},
        {"a segment that is a folder",
         [](const CaptureBundle& b, const fs::path&) { fs::create_directory(b.segmentsDirectory() / "0003.aac"); },
         of(bundleError(CaptureBundleError::Case::invalidSegment, "0003.aac"))},
        {"a segment that is a link",
         [](const CaptureBundle& b, const fs::path&) {
             // A link is refused even when it points to a name inside the same segments folder.
             fs::create_symlink(b.segmentsDirectory() / "0001.aac", b.segmentsDirectory() / "0009.aac");
         },
         of(bundleError(CaptureBundleError::Case::invalidSegment, "0009.aac"))},
    };
    int n = 0;
    for (const ValidationCase& c : cases) {
        // Each row gets a numbered folder of its own, so names such as "moved" or "photos" that
        // the damage creates cannot collide between rows.
        const fs::path place = root / std::to_string(n++);
        const CaptureBundle bundle = test::recordBundle(files, place / "bundles", 2, 2);
        c.damage(bundle, place);
        const auto result = bundle.validate();
        // The continue matters: calling an empty std::function further down would throw.
        if (!c.expected) {
            EXPECT_TRUE(result) << c.what << ": " << handoffMessage(result.error());
            continue;
        }
        ASSERT_FALSE(result) << c.what;
        const HandoffError expected = c.expected(bundle);
        // How strictly errors are compared depends on their type. File errors need only be "not
        // found", sidecar errors must agree in kind, JSON errors only in type, and the rest must
        // be equal in full, including the entry name.
        if (std::holds_alternative<FileError>(expected)) {
            ASSERT_TRUE(std::holds_alternative<FileError>(result.error())) << c.what;
            EXPECT_TRUE(std::get<FileError>(result.error()).notFound()) << c.what;
        } else if (std::holds_alternative<CaptureSidecarError>(expected)) {
            ASSERT_TRUE(std::holds_alternative<CaptureSidecarError>(result.error())) << c.what;
            EXPECT_EQ(std::get<CaptureSidecarError>(result.error()).kind, std::get<CaptureSidecarError>(expected).kind)
                << c.what;
        } else if (std::holds_alternative<JSONError>(expected)) {
            EXPECT_TRUE(std::holds_alternative<JSONError>(result.error())) << c.what;
        } else {
            EXPECT_EQ(result.error(), expected) << c.what << ": " << handoffMessage(result.error());
        }
    }
}

TEST_F(CaptureBundleFolder, ExtensionInCapitalsHasNoCaptureIdAndFailsValidation) {
    const CaptureBundle bundle = test::recordBundle(files, root.path(), 1, 0);
    const fs::path renamed = root / (bundle.captureId()->text() + ".NOLTCAPTURE");
    fs::rename(bundle.directory(), renamed);
    EXPECT_EQ(CaptureBundle(renamed, files).validate().error(),
              bundleError(CaptureBundleError::Case::nameDoesNotMatchSidecar));
    // captureId still works after the rename because it is taken from the path this object holds,
    // not from the disk.
    std::string lower = bundle.captureId()->text();
    for (char& c : lower) c = static_cast<char>(std::tolower(c));
    const fs::path lowered = root / (lower + ".noltcapture");
    fs::rename(renamed, lowered);
    EXPECT_TRUE(CaptureBundle(lowered, files).validate());
}

TEST_F(CaptureBundleFolder, ReadPhotoBoundsAndVerifies) {
    const CaptureBundle bundle = *CaptureBundle::create(root.path(), test::sampleSidecar(), files);
    // Exactly the maximum size, which must still be accepted and read back unchanged.
    const std::string largest = test::jpegBytes(CapturePhoto::maximumBytes, 7);
    auto photo = bundle.addPhoto(largest, 1, std::nullopt);
    ASSERT_TRUE(photo) << handoffMessage(photo.error());
    EXPECT_EQ(*bundle.readPhoto(*photo), largest);
    // One byte over the maximum gives invalidPacket, whereas altered bytes of the right length
    // give invalidPhoto in the validation table.
    test::writeFile(bundle.photoURL(*photo), largest + "x");
    EXPECT_EQ(bundle.readPhoto(*photo).error(), HandoffError(WatchTransferError::invalidPacket));
    // The file has to go first, because a symlink cannot be created over an existing name. The
    // link's target does not exist.
    fs::remove(bundle.photoURL(*photo));
    fs::create_symlink(root / "nowhere.jpg", bundle.photoURL(*photo));
    EXPECT_EQ(bundle.readPhoto(*photo).error(), HandoffError(WatchTransferError::invalidPacket));
}

TEST_F(CaptureBundleFolder, MarkersAndConsentRoundTripAndAbsentFilesReadEmpty) {
    const CaptureBundle bundle = *CaptureBundle::create(root.path(), test::sampleSidecar(), files);
    // Absent files are a normal state, not an error: no markers means an empty list, no consent
    // means nullopt. A consent file that exists but is empty is refused instead.
    EXPECT_TRUE(bundle.readMarkers()->empty());
    EXPECT_EQ(*bundle.readConsent(), std::nullopt);
    const std::vector<CaptureMarker> markers{{3, "Here", CaptureMarker::Source::watch}};
    const HandoffConsent consent{.status = "disclosedInChat", .note = "said so"};
    ASSERT_TRUE(bundle.writeMarkers(markers));
    ASSERT_TRUE(bundle.writeConsent(consent));
    EXPECT_EQ(*bundle.readMarkers(), markers);
    EXPECT_EQ(*bundle.readConsent(), consent);
}

TEST_F(CaptureBundleFolder, PrepareTitleForHandoffOnceAndOnlyWhenFinished) {
    const test::FixedClock clock(kStart + 7200);
    const CaptureBundle running = *CaptureBundle::create(root / "a", test::sampleSidecar(), files);
    // An unfinished capture is refused, and the sidecar must not gain a handoff record on the way.
    EXPECT_EQ(running.prepareTitleForHandoff("Title", CaptureSidecar::HandoffPath::local, clock).error(),
              HandoffError(LocalHandoffError::incomplete));
    EXPECT_EQ(running.readSidecar()->handoff, std::nullopt);

    const CaptureBundle bundle = test::recordBundle(files, root / "b", 1, 0);
    // Even with its double space collapsed the title is too long. The refusal must not record a
    // handoff, or the next call would change nothing and its title would be lost.
    EXPECT_EQ(
        bundle.prepareTitleForHandoff("Too  long " + std::string(120, 'x'), CaptureSidecar::HandoffPath::icloud, clock)
            .error(),
        HandoffError(CaptureSidecarError::of(CaptureSidecarError::Case::invalidRecordingTitle)));
    // Outer spaces are trimmed and inner runs reduced to one, giving "Quarterly review".
    ASSERT_TRUE(bundle.prepareTitleForHandoff("  Quarterly   review ", CaptureSidecar::HandoffPath::icloud, clock));
    auto sidecar = *bundle.readSidecar();
    EXPECT_EQ(sidecar.recordingTitle, "Quarterly review");
    EXPECT_EQ(sidecar.handoff, (CaptureSidecar::HandoffRecord{CaptureSidecar::HandoffPath::icloud, kStart + 7200, {}}));
    const test::FixedClock later(kStart + 9000);
    // A repeated call succeeds but keeps the first title, path and time, so a handoff can be
    // retried without rewriting its record.
    ASSERT_TRUE(bundle.prepareTitleForHandoff("Another", CaptureSidecar::HandoffPath::local, later));
    EXPECT_EQ(*bundle.readSidecar(), sidecar);

    const CaptureBundle titled = test::recordBundle(files, root / "c", 1, 0);
    auto withTitle = *titled.readSidecar();
    withTitle.recordingTitle = "Kept title";
    ASSERT_TRUE(titled.writeSidecar(withTitle));
    // Passing no title keeps the one already in the sidecar, yet the handoff is still recorded.
    ASSERT_TRUE(titled.prepareTitleForHandoff(std::nullopt, CaptureSidecar::HandoffPath::local, clock));
    EXPECT_EQ(titled.readSidecar()->recordingTitle, "Kept title");
    EXPECT_TRUE(titled.readSidecar()->handoff);
}

}  // namespace
}  // namespace nolt
