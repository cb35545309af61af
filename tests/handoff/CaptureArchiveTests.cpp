/*
 * Sends capture bundles through CaptureBundle::zip and CaptureBundle::unzip in temporary folders
 * and checks both the returned result and what is on disk afterwards. Recorded bundles cover the
 * round trip, taken destinations and lost writes; archives assembled entry by entry, some with
 * header bytes patched afterwards, cover what unzip has to refuse. A refusal counts only if the
 * inbox is as it was before, so the failure tests pair the error with a folder listing. The last
 * two tests sit at the size and count limits, one just within them and one a single byte over.
 */
#include "handoff/CaptureBundle.h"

#include "HandoffFixtures.h"
#include "support/TestSupport.h"
#include "core/files/FaultInjectingFileSystem.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <functional>

namespace nolt {
namespace {

namespace fs = std::filesystem;

// Gives the names in the archive's own order, so callers can check the packing order as well. An
// archive that can't be opened gives an empty list, which then fails the caller's comparison. The
// names are copied into strings before zip_discard, because libzip owns the text it returns;
// discarding closes the archive without writing to it.
std::vector<std::string> entryNames(const fs::path& archive) {
    int code = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &code);
    std::vector<std::string> names;
    if (!zip) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) names.emplace_back(zip_get_name(zip, i, 0));
    zip_discard(zip);
    return names;
}

// GoogleTest makes a new fixture object for each test, so every test starts with an empty root of
// its own. Tests about failing or lost writes wrap `files` in a FaultInjectingFileSystem and keep
// the plain one for looking at the result.
class CaptureArchive : public ::testing::Test {
protected:
    test::TemporaryDirectory root;
    PosixFileSystem files;
};

TEST_F(CaptureArchive, ZipThenUnzipGivesTheSameBundle) {
    const CaptureBundle bundle = test::recordBundle(files, root / "recorder", 3, 2);
    const CaptureSidecar sidecar = *bundle.readSidecar();
    // The segments folder is not packed wholesale: a stray file in it must not show up in the list
    // of entries below.
    test::writeFile(bundle.segmentsDirectory() / "notes.txt", "not packed");
    // A photo written but never listed stays out of the archive.
    ASSERT_TRUE(bundle.preparePhoto(test::jpegBytes(100, 99), 5, std::nullopt));
    const fs::path archive = root / "capture.zip";
    test::writeFile(archive, "an older file at the destination");
    ASSERT_TRUE(bundle.zip(archive));
    // The order is part of the check: the sidecar first, then markers and consent, the segments by
    // number, and last the photos in the order the sidecar lists them.
    std::vector<std::string> expected{"capture.json",      "markers.json",      "consent.json",
                                      "segments/0001.aac", "segments/0002.aac", "segments/0003.aac"};
    for (const CapturePhoto& photo : *sidecar.photos) expected.push_back("photos/" + photo.fileName());
    EXPECT_EQ(entryNames(archive), expected);

    const fs::path inbox = root / "inbox";
    fs::create_directories(inbox);
    // A file that was already in the inbox has to survive both the successful unpack and the
    // refused one.
    test::writeFile(inbox / "envelope.bin", "left alone");
    auto received = CaptureBundle::unzip(archive, inbox, files);
    ASSERT_TRUE(received) << handoffMessage(received.error());
    EXPECT_EQ(received->directory(), inbox / CaptureBundle::directoryName(sidecar.captureId));
    EXPECT_EQ(*received->readSidecar(), sidecar);
    EXPECT_EQ(*received->readMarkers(), *bundle.readMarkers());
    EXPECT_EQ(*received->readConsent(), *bundle.readConsent());
    for (const char* name : {"0001.aac", "0002.aac", "0003.aac"}) {
        EXPECT_EQ(test::readFile(received->segmentsDirectory() / name),
                  test::readFile(bundle.segmentsDirectory() / name));
    }
    for (const CapturePhoto& photo : *sidecar.photos) EXPECT_TRUE(received->readPhoto(photo));
    // Nothing but the bundle and the earlier file may remain, so a working folder left behind by
    // unzip would fail here.
    EXPECT_EQ(test::namesIn(inbox),
              (std::vector<std::string>{CaptureBundle::directoryName(sidecar.captureId), "envelope.bin"}));

    // The same capture again is refused and the present one stays as it is.
    auto twice = CaptureBundle::unzip(archive, inbox, files);
    ASSERT_FALSE(twice);
    EXPECT_EQ(twice.error(), HandoffError(CaptureBundleError{.kind = CaptureBundleError::Case::alreadyExists,
                                                             .captureId = sidecar.captureId}));
    EXPECT_EQ(test::namesIn(inbox),
              (std::vector<std::string>{CaptureBundle::directoryName(sidecar.captureId), "envelope.bin"}));
    // The bundle from the first unpack must still be whole after the second was refused.
    EXPECT_TRUE(received->validate());
}

TEST_F(CaptureArchive, ATargetNamePlacedBeforehandIsNeverReplacedOrFollowed) {
    const CaptureBundle bundle = test::recordBundle(files, root / "recorder", 1, 0);
    ASSERT_TRUE(bundle.zip(root / "capture.zip"));
    const fs::path inbox = root / "inbox";
    fs::create_directories(inbox);
    fs::create_directories(root / "elsewhere");
    // This is the name unzip will want, since a bundle's folder is named after its capture
    // identifier.
    const fs::path target = inbox / bundle.directory().filename();
    for (int variant = 0; variant < 3; ++variant) {
        // Clears the name for the next variant. On a symbolic link remove_all deletes the link and
        // leaves the folder it points to.
        fs::remove_all(target);
        if (variant == 0) fs::create_directory_symlink(root / "elsewhere", target);
        // A check for existence that follows links would find nothing here, although the name is
        // taken.
        if (variant == 1) fs::create_symlink(root / "missing", target);
        // An empty folder needs its own variant, because a POSIX rename of a folder silently
        // replaces an empty one at the destination.
        if (variant == 2) fs::create_directory(target);
        auto result = CaptureBundle::unzip(root / "capture.zip", inbox, files);
        ASSERT_FALSE(result) << variant;
        EXPECT_EQ(result.error(), HandoffError(CaptureBundleError{.kind = CaptureBundleError::Case::alreadyExists,
                                                                  .captureId = *bundle.captureId()}));
        EXPECT_EQ(test::namesIn(inbox), std::vector<std::string>{target.filename().string()}) << variant;
        // If unzip followed the link of variant 0, the bundle's files would land in this folder.
        EXPECT_TRUE(test::namesIn(root / "elsewhere").empty()) << variant;
        if (variant == 2) {
            EXPECT_TRUE(test::namesIn(target).empty());
        }
    }
}

TEST_F(CaptureArchive, BundleWithoutAudioPacksOnlyItsFilesAndStillUnpacks) {
    auto bundle = CaptureBundle::create(root / "recorder", test::sampleSidecar(), files);
    ASSERT_TRUE(bundle);
    ASSERT_TRUE(bundle->zip(root / "empty.zip"));
    EXPECT_EQ(entryNames(root / "empty.zip"), (std::vector<std::string>{"capture.json"}));
    // The inbox has not been created at this point, and unpacking has to succeed all the same.
    auto received = CaptureBundle::unzip(root / "empty.zip", root / "inbox", files);
    ASSERT_TRUE(received) << handoffMessage(received.error());
    // No audio is an empty list and not an error; dereferencing the result relies on that.
    EXPECT_TRUE(received->segmentURLs()->empty());
}

TEST_F(CaptureArchive, ZipOfAnInvalidBundleWritesNothing) {
    const CaptureBundle bundle = test::recordBundle(files, root / "recorder", 1, 0);
    // Without its sidecar the bundle is invalid, and zip has to fail without leaving even an empty
    // file at the destination.
    fs::remove(bundle.sidecarURL());
    EXPECT_FALSE(bundle.zip(root / "out.zip"));
    EXPECT_FALSE(fs::exists(root / "out.zip"));
}

// A valid sidecar's bytes for an archive made by hand, listing `photos` photo entries.
struct HandMade {
    std::string sidecar;
    // In the order of the sidecar's list. They are kept apart from the sidecar so that a test can
    // drop or alter one while the sidecar still describes the original.
    std::vector<test::ZipEntry> photos;
};

// With a count of 0 the sample sidecar stays as it is, without a photo list. Otherwise it is
// raised to schema version 2 and given a list, and each photo's record is made from the very bytes
// that go into its entry, so the two agree until a test changes one of them.
HandMade handMade(int photoCount) {
    CaptureSidecar sidecar = test::sampleSidecar();
    HandMade made;
    if (photoCount > 0) {
        sidecar.schemaVersion = 2;
        sidecar.photos.emplace();
        for (int i = 0; i < photoCount; ++i) {
            // The second argument makes the bytes differ from photo to photo: 1 for the first, 2
            // for the second.
            const std::string jpeg = test::jpegBytes(64, static_cast<std::uint32_t>(i + 1));
            const CapturePhoto photo = *CapturePhoto::make(UUID::random(), i, std::nullopt, jpeg);
            sidecar.photos->push_back(photo);
            made.photos.push_back({"photos/" + photo.fileName(), jpeg});
        }
    }
    made.sidecar = *sidecar.encoded();
    return made;
}

TEST_F(CaptureArchive, AnUnpackedBundleSurvivesAPowerLossRightAfterUnzipReturns) {
    const CaptureBundle bundle = test::recordBundle(files, root / "recorder", 2, 1);
    const fs::path archive = root / "capture.zip";
    ASSERT_TRUE(bundle.zip(archive));
    const fs::path inbox = root / "inbox";
    fs::create_directories(inbox);
    // Unzip writes through this wrapper, and dropUnsyncedData then discards what was not yet
    // synced. The bundle is whole afterwards only if unzip synced its files and folders before it
    // returned.
    FaultInjectingFileSystem faulty(files);
    auto received = CaptureBundle::unzip(archive, inbox, faulty);
    ASSERT_TRUE(received) << handoffMessage(received.error());
    ASSERT_TRUE(faulty.dropUnsyncedData());
    // Opened anew over the plain file system, so the checks see what remained on disk.
    const CaptureBundle kept(received->directory(), files);
    EXPECT_TRUE(kept.validate());
    for (const char* name : {"0001.aac", "0002.aac"}) {
        EXPECT_EQ(test::readFile(kept.segmentsDirectory() / name), test::readFile(bundle.segmentsDirectory() / name));
    }
    EXPECT_EQ(test::namesIn(inbox), std::vector<std::string>{received->directory().filename().string()});
}

TEST_F(CaptureArchive, AnArchiveFailingValidationNeverReachesItsDestination) {
    HandMade made = handMade(1);
    // The listed photo's name, with bytes that are not the ones the sidecar describes.
    made.photos[0].bytes = test::jpegBytes(64, 77);
    std::vector<test::ZipEntry> entries{{"capture.json", made.sidecar}};
    entries.insert(entries.end(), made.photos.begin(), made.photos.end());
    const fs::path archive = root / "capture.zip";
    test::writeZip(archive, entries);
    const fs::path inbox = root / "inbox";
    fs::create_directories(inbox);
    FaultInjectingFileSystem faulty(files);
    // Anything that touches the bundle's place in the inbox fails loudly.
    const UUID id = CaptureSidecar::decode(made.sidecar)->captureId;
    faulty.failOn(inbox / CaptureBundle::directoryName(id), EIO);
    auto received = CaptureBundle::unzip(archive, inbox, faulty);
    ASSERT_FALSE(received);
    // A FileError would be the injected EIO, meaning that unzip touched the final place before it
    // had validated the bundle. The refusal has to come from the validation, whichever other error
    // it gives.
    EXPECT_EQ(std::get_if<FileError>(&received.error()), nullptr) << handoffMessage(received.error());
    EXPECT_TRUE(test::namesIn(inbox).empty());
}

TEST_F(CaptureArchive, ZipReplacesAFileAtTheDestinationButNeverAFolder) {
    const CaptureBundle bundle = test::recordBundle(files, root / "recorder", 1, 0);
    const fs::path taken = root / "taken.zip";
    fs::create_directories(taken);
    test::writeFile(taken / "kept.txt", "a person's file");
    EXPECT_FALSE(bundle.zip(taken));
    EXPECT_EQ(test::readFile(taken / "kept.txt"), "a person's file");
    // The listing also shows that no half-written archive stays beside the destination.
    EXPECT_EQ(test::namesIn(root.path()), (std::vector<std::string>{"recorder", "taken.zip"}));

    // A failed pack leaves the file that was there.
    const fs::path older = root / "older.zip";
    test::writeFile(older, "older archive");
    // A folder under the segment's name can't be packed as audio, so zip fails while the older
    // archive is in place.
    fs::remove(bundle.segmentsDirectory() / "0001.aac");
    fs::create_directories(bundle.segmentsDirectory() / "0001.aac");
    EXPECT_FALSE(bundle.zip(older));
    EXPECT_EQ(test::readFile(older), "older archive");
    EXPECT_EQ(test::namesIn(root.path()), (std::vector<std::string>{"older.zip", "recorder", "taken.zip"}));
}

// One archive that unzip must refuse. The archive is built only when the loop reaches the case, in
// a folder of that case's own, so that leftovers can be told apart.
struct HostileCase {
    const char* what;
    std::function<std::string(const fs::path& folder)> archive;  // writes the archive, returns its path
    HandoffError expected;
};

TEST_F(CaptureArchive, HostileArchivesAreRefusedAndLeaveNothingBehind) {
    using test::ZipEntry;
    const HandoffError refused = LocalHandoffError::invalidMessage;
    // Returns a function that writes the archive later: the sidecar, then its photos, then the
    // extra entries. The inner lambda captures by copy because it outlives the arguments. Passing
    // false for deflate stores the bytes uncompressed.
    auto zipOf = [](std::vector<ZipEntry> extra, int photos = 0, bool withSidecar = true, bool deflate = true) {
        return [=](const fs::path& folder) {
            HandMade made = handMade(photos);
            std::vector<ZipEntry> entries;
            if (withSidecar) entries.push_back({"capture.json", made.sidecar});
            entries.insert(entries.end(), made.photos.begin(), made.photos.end());
            entries.insert(entries.end(), extra.begin(), extra.end());
            // The listing at the end of the loop expects exactly this file name.
            const fs::path path = folder / "hostile.zip";
            test::writeZip(path, entries, deflate);
            return path.string();
        };
    };
    // Patches the bytes of an archive that zipOf made.
    auto patched = [](auto make, std::function<void(std::string&)> patch) {
        // Lets the wrapped maker write its archive first, then rewrites the same file with the
        // patched bytes. This produces archives whose headers contradict each other or their data.
        return [=](const fs::path& folder) {
            const std::string path = make(folder);
            std::string bytes = test::readFile(path);
            patch(bytes);
            test::writeFile(path, bytes);
            return path;
        };
    };
    // Over the 8 MiB allowed for a segment, yet the zeros deflate to very little, so the size of
    // the archive itself gives no warning.
    const std::string megabytes9(9 * 1024 * 1024, '\0');
    std::vector<ZipEntry> segments4097;
    // One more than the 4,096 segments allowed. They are empty, so no size limit comes into play.
    for (int i = 1; i <= 4097; ++i) segments4097.push_back({CaptureBundle::segmentFileName(i), ""});
    for (ZipEntry& e : segments4097) e.name = "segments/" + e.name;
    const std::string lowerPhoto = [] {
        std::string name = UUID::random().text();
        for (char& c : name) c = static_cast<char>(std::tolower(c));
        return "photos/" + name + ".jpg";
    }();

    // The groups are names that leave the folder or collide, kinds of entry that don't belong,
    // limits, headers that lie, and contents that contradict the sidecar. Patched names have the
    // length of the name they replace, as with capturf.json and capture.json at 12 characters, so
    // that nothing behind them in the archive moves. The cases that expect something other than
    // `refused` are a missing sidecar, an unreadable one and a photo whose bytes don't match.
    const HostileCase cases[] = {
        {"no sidecar", zipOf({{"segments/0001.aac", "a"}}, 0, false),
         CaptureBundleError{.kind = CaptureBundleError::Case::missingSidecar}},
        {"climbing name", zipOf({{"../capture.json", "{}"}}), refused},
        {"climbing segment", zipOf({{"segments/../0001.aac", "a"}}), refused},
        {"absolute name", zipOf({{"/capture.json", "{}"}}), refused},
        {"absolute segment", zipOf({{"/tmp/segments/0001.aac", "a"}}), refused},
        {"case duplicate", zipOf({{"Capture.json", "{}"}}), refused},
        {"case duplicate of a segment", zipOf({{"segments/0001.aac", "a"}, {"SEGMENTS/0001.aac", "b"}}), refused},
        {"exact duplicate",
         patched(zipOf({{"capturf.json", "{}"}}),
                 [](std::string& b) { test::patchZip(b, "capturf.json", test::ZipField::name, "capture.json", true, true); }),
         refused},
        {"symbolic link", zipOf({{"segments/0001.aac", "/etc/passwd", ZipEntry::Kind::symbolicLink}}), refused},
        {"symbolic link from a macOS archiver",
         zipOf({{"segments/0001.aac", "/etc/passwd", ZipEntry::Kind::symbolicLink, ZIP_OPSYS_OS_X}}), refused},
        {"linked markers", zipOf({{"markers.json", "../../x", ZipEntry::Kind::symbolicLink}}), refused},
        {"foreign folder", zipOf({{"audio", "", ZipEntry::Kind::folder}}), refused},
        {"foreign file", zipOf({{"notes.txt", "hello"}}), refused},
        {"short segment name", zipOf({{"segments/1.aac", "a"}}), refused},
        {"long segment name", zipOf({{"segments/00001.aac", "a"}}), refused},
        {"unnamed photo", zipOf({{"photos/x.jpg", "a"}}), refused},
        {"lower-case photo name", zipOf({{lowerPhoto, "a"}}), refused},
        {"segment over 8 MiB", zipOf({{"segments/0001.aac", megabytes9}}), refused},
        {"4,097 segments", zipOf(segments4097), refused},
        {"declared size that lies",
         patched(zipOf({{"segments/0001.aac", megabytes9.substr(0, 2 * 1024 * 1024)}}),
                 [](std::string& b) {
                     // Both headers agree on 1,000 bytes while the data inflates to 2 MiB, so
                     // comparing the headers shows nothing; the mismatch appears only against the
                     // data.
                     test::patchZip(b, "segments/0001.aac", test::ZipField::uncompressedSize, 1000, true, true);
                 }),
         refused},
        {"stored entry that lies about its size",
         patched(zipOf({{"segments/0001.aac", std::string(5000, 's')}}, 0, true, false),
                 [](std::string& b) {
                     // The same lie without compression: 100 bytes are declared and 5,000 are
                     // stored.
                     test::patchZip(b, "segments/0001.aac", test::ZipField::uncompressedSize, 100, true, true);
                 }),
         refused},
        {"wrong CRC",
         patched(zipOf({{"segments/0001.aac", std::string(5000, 'c')}}),
                 [](std::string& b) { test::patchZip(b, "segments/0001.aac", test::ZipField::crc, 1234, true, true); }),
         refused},
        {"local header names another file",
         patched(zipOf({{"segments/0001.aac", "a"}}),
                 [](std::string& b) {
                     // Only the local header changes here, so the name in the central directory
                     // still looks right. Both names are 17 characters long.
                     test::patchZip(b, "segments/0001.aac", test::ZipField::name, "segments/../00001", true, false);
                 }),
         refused},
        {"local header size differs",
         patched(zipOf({{"segments/0001.aac", std::string(3000, 'l')}}),
                 [](std::string& b) {
                     // The local header says 10 bytes and the central directory still says 3,000.
                     test::patchZip(b, "segments/0001.aac", test::ZipField::uncompressedSize, 10, true, false);
                 }),
         refused},
        {"photo not listed in the sidecar", zipOf({{"photos/" + UUID::random().text() + ".jpg", test::jpegBytes(64)}}),
         refused},
        {"listed photo missing from the archive",
         [](const fs::path& folder) {
             HandMade made = handMade(2);
             const fs::path path = folder / "hostile.zip";
             // The sidecar lists two photos and only the first is packed.
             test::writeZip(path, {{"capture.json", made.sidecar}, made.photos[0]});
             return path.string();
         },
         refused},
        {"photo bytes that differ from the entry",
         [](const fs::path& folder) {
             HandMade made = handMade(1);
             // Flips one bit after the sidecar was made. Name and length still match, so only a
             // check of the contents can notice it.
             made.photos[0].bytes[10] ^= 1;
             const fs::path path = folder / "hostile.zip";
             test::writeZip(path, {{"capture.json", made.sidecar}, made.photos[0]});
             return path.string();
         },
         HandoffError(CaptureSidecarError::of(CaptureSidecarError::Case::invalidPhoto))},
        {"unreadable sidecar", [](const fs::path& folder) {
             const fs::path path = folder / "hostile.zip";
             // This is well-formed JSON, but a version number alone does not make a sidecar.
             test::writeZip(path, {{"capture.json", "{\"schemaVersion\":1}"}});
             return path.string();
         },
         HandoffError(CaptureSidecarError{.kind = CaptureSidecarError::Case::unreadable})},
    };
    int n = 0;
    for (const HostileCase& c : cases) {
        const fs::path folder = root / std::to_string(n++);
        const fs::path inbox = folder / "inbox";
        fs::create_directories(inbox);
        test::writeFile(inbox / "keep.txt", "k");
        const std::string archive = c.archive(folder);
        auto result = CaptureBundle::unzip(archive, inbox, files);
        ASSERT_FALSE(result) << c.what;
        // For sidecar errors only the kind is compared, so any further detail in the actual error
        // does not matter. Other errors must be equal as a whole.
        if (std::holds_alternative<CaptureSidecarError>(c.expected)) {
            ASSERT_TRUE(std::holds_alternative<CaptureSidecarError>(result.error()))
                << c.what << ": " << handoffMessage(result.error());
            EXPECT_EQ(std::get<CaptureSidecarError>(result.error()).kind,
                      std::get<CaptureSidecarError>(c.expected).kind)
                << c.what;
        } else {
            EXPECT_EQ(result.error(), c.expected) << c.what << ": " << handoffMessage(result.error());
        }
        EXPECT_EQ(test::namesIn(inbox), std::vector<std::string>{"keep.txt"}) << c.what;
        // Looks one level above the inbox: an entry such as ../capture.json, if it were followed,
        // would appear here, and so would a working folder placed beside the inbox.
        EXPECT_EQ(test::namesIn(folder), (std::vector<std::string>{"hostile.zip", "inbox"})) << c.what;
    }
}

TEST_F(CaptureArchive, LimitsPassAtTheirEdges) {
    using test::ZipEntry;
    HandMade made = handMade(0);
    // The first segment has exactly 8 MiB, 8,388,608 bytes, and the loop adds numbers 2 to 4,096,
    // which makes 4,096 segments in all. An entry for the segments folder itself is allowed,
    // unlike one for a foreign folder.
    std::vector<ZipEntry> entries{{"capture.json", made.sidecar},
                                  {"segments", "", ZipEntry::Kind::folder},
                                  {"segments/0001.aac", std::string(8'388'608, 'e')}};
    for (int i = 2; i <= 4096; ++i) entries.push_back({"segments/" + CaptureBundle::segmentFileName(i), "x"});
    test::writeZip(root / "edges.zip", entries);
    auto received = CaptureBundle::unzip(root / "edges.zip", root / "inbox", files);
    ASSERT_TRUE(received) << handoffMessage(received.error());
    EXPECT_EQ(received->segmentURLs()->size(), 4096u);
}

TEST_F(CaptureArchive, TotalDeclaredSizeIsBounded) {
    using test::ZipEntry;
    // 256 segments of 8 MiB declare exactly 2 GiB; one more byte is refused before anything is
    // extracted. The entries are tiny: their declared sizes are patched in.
    HandMade made = handMade(0);
    std::vector<ZipEntry> entries{{"capture.json", made.sidecar}};
    // 257 segments stay far below the 4,096 allowed, and none will declare more than 8 MiB, so
    // neither of those limits is exceeded.
    for (int i = 1; i <= 257; ++i) entries.push_back({"segments/" + CaptureBundle::segmentFileName(i), "x"});
    test::writeZip(root / "total.zip", entries, false);
    std::string bytes = test::readFile(root / "total.zip");
    for (int i = 1; i <= 256; ++i) {
        // The sidecar's own bytes count towards the total, so the first segment declares that many
        // fewer. Sidecar and 256 segments then come to exactly 256 × 8,388,608 = 2,147,483,648
        // bytes.
        test::patchZip(bytes, "segments/" + CaptureBundle::segmentFileName(i), test::ZipField::uncompressedSize,
                       8'388'608 - (i == 1 ? made.sidecar.size() : 0), true, true);
    }
    // This is the one byte over: 2,147,483,649 declared in all.
    test::patchZip(bytes, "segments/0257.aac", test::ZipField::uncompressedSize, 1, true, true);
    test::writeFile(root / "total.zip", bytes);
    auto result = CaptureBundle::unzip(root / "total.zip", root / "inbox", files);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), HandoffError(LocalHandoffError::invalidMessage));
    EXPECT_TRUE(test::namesIn(root / "inbox").empty());
}

}  // namespace
}  // namespace nolt
