// Fingerprints of saved audio: the digest and size across the 1 MiB chunk boundary, the
// duration of real audio only, and a missing file; computed on a pool, off the caller's thread.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "app/capture/AudioFingerprint.h"
#include "core/async/ManualLoop.h"
#include "core/base/SHA256.h"
#include "core/files/PosixFileSystem.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "segments/FragmentedM4AWriter.h"
#include "support/FinishTask.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;

// compute() starts the task and finishTask runs it to its end on the ManualLoop, while the hashing
// belongs to the pool's single worker thread. disk is declared before audio because the opener is
// built from it; swapping the two would hand it an object not yet constructed.
class AudioFingerprintTest : public ::testing::Test {
protected:
    fs::path file(const std::string& name, std::size_t bytes) {
        std::string content(bytes, '\0');
        // The pattern repeats after 251 bytes, and 251 does not divide 1 MiB, so two neighbouring
        // chunks differ. Byte 0 is 0, while byte 1048576 sits at position 149 of the pattern and
        // is 149 * 7 % 251 = 39. Hashing a chunk twice or swapping two would therefore change the
        // digest.
        for (std::size_t at = 0; at < bytes; ++at) content[at] = static_cast<char>(at * 7 % 251);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the caller reads the file. Opening it also truncates, which lets the sizes below
        // reuse one name.
        std::ofstream(folder / name, std::ios::binary) << content;
        return folder / name;
    }
    std::expected<AudioFingerprint, FileError> compute(const fs::path& path) {
        return test::finishTask(loop, AudioFingerprint::compute(path, disk, audio, pool));
    }

    test::TemporaryDirectory folder;
    PosixFileSystem disk;
    FFmpegAudioFileOpener audio{disk};
    ThreadPool pool{1, "fingerprint"};
    ManualLoop loop;
};

TEST_F(AudioFingerprintTest, DigestAndSizeOfEveryByte) {
    const std::size_t mebibyte = AudioFingerprint::chunkBytes;
    // The sizes cover no chunk at all, one full chunk, a second chunk of a single byte, and a
    // third chunk that ends five bytes short.
    for (const std::size_t bytes : {std::size_t{0}, mebibyte, mebibyte + 1, 3 * mebibyte - 5}) {
        SCOPED_TRACE(bytes);
        const fs::path path = file("data.bin", bytes);
        const std::expected<AudioFingerprint, FileError> found = compute(path);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->byteCount, static_cast<std::int64_t>(bytes));
        EXPECT_EQ(found->sha256, SHA256::hex(SHA256::digest(test::readFile(path))));
        // Bytes that are not audio still give a fingerprint; just the duration is absent.
        EXPECT_EQ(found->durationSeconds, std::nullopt);
    }
    // The literal does not come from SHA256, so an error shared by compute() and the expected
    // value above would still show here.
    EXPECT_EQ(compute(file("empty", 0))->sha256, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST_F(AudioFingerprintTest, ASavedRecordingHasItsDuration) {
    FragmentedM4AWriter writer(AudioArtifact::Source::microphone, folder.path(), "F",
                               SegmentWriterEnvironment::system());
    // One channel of 144000 frames at 48000 Hz, which is the 3 seconds expected below.
    PCMBuffer buffer(48000, 1, 48000 * 3);
    for (float& sample : buffer.buffer(0)) sample = 0.1f;
    ASSERT_TRUE(writer.append(buffer, std::nullopt));
    // The file is fingerprinted after the writer has finished it, so size and duration describe
    // the complete recording.
    writer.finish();
    const std::expected<AudioFingerprint, FileError> found = compute(folder / "microphone-F-000.m4a");
    ASSERT_TRUE(found.has_value());
    // An absent duration becomes 0 and fails the comparison instead of throwing.
    EXPECT_NEAR(found->durationSeconds.value_or(0), 3, 0.05);
    EXPECT_EQ(found->byteCount, static_cast<std::int64_t>(fs::file_size(folder / "microphone-F-000.m4a")));
}

TEST_F(AudioFingerprintTest, AMissingFileFails) {
    const std::expected<AudioFingerprint, FileError> found = compute(folder / "missing.m4a");
    ASSERT_FALSE(found.has_value());
    EXPECT_TRUE(found.error().notFound());
}

}  // namespace
}  // namespace nolt
