// The import probe and conversion on real files: what it reads of each format people import,
// the files it refuses and with which sentence, and the M4A it writes, down to a disk that
// fills up during the conversion.
#include <gtest/gtest.h>

#include <cerrno>

#include "ImportMediaFixtures.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "segments/ImportProbe.h"
#include "segments/ImportStorageFailure.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

using test::MediaKind;

// One row of the format table: the recording to probe and whether a video stream must be reported.
struct ProbeCase {
    MediaKind kind;
    bool hasVideo;
};

class ImportProbeReadsTest : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ImportProbeReadsTest, ReadsVideoAndDurationOfEveryImportedFormat) {
    std::expected<ImportMediaInfo, ImportError> info = ImportProbe::read(test::mediaFile(GetParam().kind));
    // The message is evaluated only when the assertion fails, which matters because error() may be
    // called only on a result without a value.
    ASSERT_TRUE(info.has_value()) << info.error().message();
    EXPECT_EQ(info->hasVideo, GetParam().hasVideo);
    // Must be an ASSERT: the bounds below dereference the optional.
    ASSERT_TRUE(info->durationSeconds.has_value());
    // The espeak-ng sentence lasts a few seconds; the silent video's colour source is cut by -shortest.
    EXPECT_GT(*info->durationSeconds, 2.0);
    EXPECT_LT(*info->durationSeconds, 15.0);
}

// videoOnly has no row because the probe refuses it for its missing audio, which a later test
// covers. The video with sound shows that a picture does not get a file refused.
INSTANTIATE_TEST_SUITE_P(Formats, ImportProbeReadsTest,
                         ::testing::Values(ProbeCase{MediaKind::wave, false},
                                           ProbeCase{MediaKind::broadcastWave, false},
                                           ProbeCase{MediaKind::flac, false}, ProbeCase{MediaKind::mp3, false},
                                           ProbeCase{MediaKind::m4a, false},
                                           ProbeCase{MediaKind::videoWithSound, true}));

TEST(ImportProbeTest, TakesTheEmbeddedTitleAsStoredAndTheCreationDate) {
    std::expected<ImportMediaInfo, ImportError> info = ImportProbe::read(test::mediaFile(MediaKind::m4a));
    ASSERT_TRUE(info.has_value());
    // Two leading spaces and one trailing space must survive, so any trimming is left to the
    // probe's callers.
    EXPECT_EQ(info->title, "  Board sync ");
    EXPECT_EQ(info->creationDate,
              Timestamp::fromISO8601("2024-03-04T08:30:00Z", Timestamp::FractionalSeconds::forbidden));

    // A recording without tags must give empty optionals, not an empty title or a default date.
    std::expected<ImportMediaInfo, ImportError> plain = ImportProbe::read(test::mediaFile(MediaKind::wave));
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->title, std::nullopt);
    EXPECT_EQ(plain->creationDate, std::nullopt);
}

TEST(ImportProbeTest, RefusesFilesWithoutDecodableAudioWithTheirSentence) {
    test::TemporaryDirectory folder;
    const std::string m4a = test::readFile(test::mediaFile(MediaKind::m4a));
    // FFmpeg writes an M4A's index after the sound by default, so the first third of the file has
    // audio data but nothing that describes it.
    test::writeFile(folder / "cut.m4a", m4a.substr(0, m4a.size() / 3));
    test::writeFile(folder / "notes.mp3", "These are not the droids you are looking for.\n");
    // Copied under a name of its own, so the expected sentence proves that the name comes from the
    // path passed in, not from the cached recording.
    test::copyMedia(MediaKind::videoOnly, folder / "Screen.mp4");

    EXPECT_EQ(ImportProbe::read(folder / "Screen.mp4").error(), ImportError::noAudio("Screen.mp4"));
    // U+2068 and U+2069 isolate the file name's writing direction, so a right-to-left name cannot
    // reorder the sentence around it.
    EXPECT_EQ(ImportProbe::read(folder / "Screen.mp4").error().message(),
              "\u2068Screen.mp4\u2069 has no audio track, so there is nothing to transcribe.");
    // A truncated file, text with an audio extension and a path that was never created must all
    // end in the same error, which carries the bare file name without its folder.
    for (const char* name : {"cut.m4a", "notes.mp3", "missing.wav"}) {
        std::expected<ImportMediaInfo, ImportError> info = ImportProbe::read(folder / name);
        ASSERT_FALSE(info.has_value()) << name;
        EXPECT_EQ(info.error(), ImportError::unreadable(name));
    }
    EXPECT_EQ(ImportError::unreadable("cut.m4a").message(),
              "Nolt can't read the audio in \u2068cut.m4a\u2069. Convert it to M4A or MP3 and import it again.");
}

TEST(ImportProbeTest, ConvertsTheSoundOfAVideoToAnM4AOfTheSameLength) {
    test::TemporaryDirectory folder;
    PosixFileSystem disk;
    FFmpegAudioFileOpener opener(disk);
    const std::filesystem::path target = folder / "out.m4a";
    std::expected<void, ImportProbe::ExportFailure> converted =
        ImportProbe::convert(test::mediaFile(MediaKind::videoWithSound), target, disk, opener);
    ASSERT_TRUE(converted.has_value());

    // Reading the result back through the probe shows that the output is itself importable and
    // that the picture was dropped.
    std::expected<ImportMediaInfo, ImportError> info = ImportProbe::read(target);
    ASSERT_TRUE(info.has_value());
    EXPECT_FALSE(info->hasVideo);
    auto source = opener.open(test::mediaFile(MediaKind::videoWithSound));
    auto result = opener.open(target);
    // Both results are checked before either is dereferenced below.
    ASSERT_TRUE(source.has_value() && result.has_value());
    // The output is 48 kHz although the speech it came from is 22,050 Hz; the single channel is
    // kept.
    EXPECT_EQ((*result)->sampleRate(), 48000);
    EXPECT_EQ((*result)->channelCount(), 1);
    // Lengths are in frames, so each is divided by its own file's rate; the raw counts would
    // differ even for equal durations.
    const double sourceSeconds = static_cast<double>((*source)->length()) / (*source)->sampleRate();
    const double resultSeconds = static_cast<double>((*result)->length()) / (*result)->sampleRate();
    // At 48 kHz, 0.05 s is 2400 frames, a little over two AAC frames of 1024, which leaves room
    // for encoder padding.
    EXPECT_NEAR(resultSeconds, sourceSeconds, 0.05);
}

TEST(ImportProbeTest, ConversionNeverReplacesAnExistingDestination) {
    test::TemporaryDirectory folder;
    PosixFileSystem disk;
    FFmpegAudioFileOpener opener(disk);
    test::writeFile(folder / "taken.m4a", "keep");
    std::expected<void, ImportProbe::ExportFailure> converted =
        ImportProbe::convert(test::mediaFile(MediaKind::flac), folder / "taken.m4a", disk, opener);
    ASSERT_FALSE(converted.has_value());
    // std::get throws if the variant holds a FileError, so this line also checks which kind of
    // failure came back. The error names the source, although the destination was what stood in
    // the way.
    EXPECT_EQ(std::get<ImportError>(converted.error()), ImportError::unreadable("speech.flac"));
    // The old content must survive the failed attempt: neither truncated at the start nor removed
    // in a cleanup.
    EXPECT_EQ(test::readFile(folder / "taken.m4a"), "keep");
}

// An errno for the failing write and the class it belongs to; nullopt marks an error that is not
// treated as a storage problem and so is expected as an ImportError.
struct StorageCase {
    int errorNumber;
    std::optional<ImportStorageFailure> classified;
};

class ImportConversionStorageTest : public ::testing::TestWithParam<StorageCase> {};

TEST_P(ImportConversionStorageTest, PassesStorageErrorsOnAndBlamesTheSourceForOthers) {
    test::TemporaryDirectory folder;
    PosixFileSystem disk;
    FaultInjectingFileSystem faulty(disk);
    // The source is read from the disk itself; only the destination's writes fail.
    FFmpegAudioFileOpener opener(disk);
    // The header is out; the disk gives up on the first fragment.
    faulty.failFrom(FileOperation::write, 2, GetParam().errorNumber);
    // The faulty file system is passed for the destination while the opener keeps the plain disk,
    // so an error here cannot come from reading the source.
    std::expected<void, ImportProbe::ExportFailure> converted =
        ImportProbe::convert(test::mediaFile(MediaKind::wave), folder / "out.m4a", faulty, opener);
    ASSERT_FALSE(converted.has_value());
    if (GetParam().classified) {
        // get_if gives null when the variant holds the other alternative; the assertion then stops
        // the test before the dereference and prints the ImportError it found instead.
        const FileError* error = std::get_if<FileError>(&converted.error());
        ASSERT_NE(error, nullptr) << std::get<ImportError>(converted.error()).message();
        // The errno must arrive unchanged, since the classification on the next line is made from
        // this error.
        EXPECT_EQ(error->errorNumber, GetParam().errorNumber);
        EXPECT_EQ(ImportStorageFailures::classify(*error), GetParam().classified);
    } else {
        // With EIO the user is told that speech.wav can't be read. That name comes from the
        // fixture's cached file, so renaming the fixture breaks this line.
        EXPECT_EQ(std::get<ImportError>(converted.error()), ImportError::unreadable("speech.wav"));
    }
}

// Two errnos for each class show that a full quota counts as a full disk and a read-only volume as
// missing permission. EIO takes the branch without a class.
INSTANTIATE_TEST_SUITE_P(Errors, ImportConversionStorageTest,
                         ::testing::Values(StorageCase{ENOSPC, ImportStorageFailure::diskFull},
                                           StorageCase{EDQUOT, ImportStorageFailure::diskFull},
                                           StorageCase{EACCES, ImportStorageFailure::noPermission},
                                           StorageCase{EROFS, ImportStorageFailure::noPermission},
                                           StorageCase{EIO, std::nullopt}));

}  // namespace
}  // namespace nolt
