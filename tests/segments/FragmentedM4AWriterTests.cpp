// The fragmented M4A segment writer: where files end (holes, clock restarts, the 600 s limit,
// requests, pauses), silence in short holes, the encoding read back by FFmpeg, salvage of files
// that did not finish, torn files that keep every complete fragment, names never written twice,
// and discarding a run.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <mutex>
#include <random>

#include "AudioFixtures.h"
#include "core/base/ManualClock.h"
#include "core/capture/CaptureRecovery.h"
#include "core/capture/RecordedAudioLevel.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "segments/FFmpegHandles.h"
#include "segments/FragmentedM4AWriter.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;

const AudioArtifact::Source kMicSource = AudioArtifact::Source::microphone;
const Timestamp kStart = Timestamp::fromUnixSeconds(1'700'000'000);
// Fragments hold whole AAC frames (1024 frames each), after the encoder's priming of one
// frame: a fragment's decoded end lies up to this far past its nominal length.
constexpr double kFragmentSlack = 3 * 1024 / 48000.0;
// What one fragment holds: the whole AAC frames that reach its nominal length.
const auto kFragmentFrames =
    static_cast<std::int64_t>(std::ceil(AACAudioFile::kFragmentSeconds * 48000.0 / 1024) * 1024);
const double kFragment = static_cast<double>(kFragmentFrames) / 48000;

// The seconds of `count` fragments, as a decoder counts them.
double fragments(std::int64_t count) { return static_cast<double>(count * kFragmentFrames) / 48000; }
// The seconds of the complete fragments in `seconds` of audio.
double wholeFragments(double seconds) { return fragments(static_cast<std::int64_t>(seconds / kFragment)); }

// `seconds` of a 440 Hz sine at amplitude 0.2, with white noise of amplitude `noise` added,
// stamped at presentation time `at`.
PCMBuffer toneAt(double at, double seconds, double rate = 48000, int channels = 1,
                 PCMBuffer::Layout layout = PCMBuffer::Layout::planar, double noise = 0) {
    PCMBuffer buffer(rate, channels, std::llround(seconds * rate), layout);
    std::minstd_rand random(7);
    std::uniform_real_distribution<double> spread(-noise, noise);
    for (int index = 0; index < buffer.bufferCount(); ++index) {
        std::span<float> samples = buffer.buffer(index);
        const auto step = static_cast<std::size_t>(buffer.samplesPerFrame());
        for (std::size_t at = 0; at < samples.size(); ++at) {
            const double sine = 0.2 * std::sin(2 * M_PI * 440 * static_cast<double>(at / step) / rate);
            samples[at] = static_cast<float>(sine + (noise > 0 ? spread(random) : 0.0));
        }
    }
    buffer.setPresentationTime(at);
    return buffer;
}

// The longest run of samples quieter than 0.02 in the first channel, in seconds, after the
// encoder's priming at the start.
double longestQuiet(const test::Samples& samples) {
    std::int64_t longest = 0;
    std::int64_t run = 0;
    const std::vector<float>& plane = samples.planes.at(0);
    for (std::size_t at = 2048; at < plane.size(); ++at) {
        const float sample = plane[at];
        run = std::fabs(sample) < 0.02f ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return static_cast<double>(longest) / samples.sampleRate;
}

// What FFmpeg says of a file's one audio stream.
struct StreamFacts {
    int sampleRate = 0;
    int channels = 0;
    std::int64_t bitRate = 0;
    std::string codec;
    int profile = 0;
};

StreamFacts streamFacts(const fs::path& path) {
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) return {};
    ffmpeg::Input input(opened);
    if (avformat_find_stream_info(opened, nullptr) < 0 || opened->nb_streams != 1) return {};
    const AVCodecParameters& codec = *opened->streams[0]->codecpar;
    return StreamFacts{.sampleRate = codec.sample_rate,
                       .channels = codec.ch_layout.nb_channels,
                       .bitRate = codec.bit_rate,
                       .codec = avcodec_get_name(codec.codec_id),
                       .profile = codec.profile};
}

class FragmentedM4AWriterTest : public ::testing::Test {
protected:
    std::unique_ptr<FragmentedM4AWriter> writer(FileSystem& files) {
        return std::make_unique<FragmentedM4AWriter>(kMicSource, folder.path(), "S",
                                                     FragmentedM4AWriter::Environment{files, audio, clock});
    }
    std::unique_ptr<FragmentedM4AWriter> writer() { return writer(disk); }

    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    double decodable(const fs::path& path) { return CaptureRecovery::decodableSeconds(audio, path).value_or(0); }

    test::TemporaryDirectory folder;
    PosixFileSystem disk;
    FFmpegAudioFileOpener audio{disk};
    ManualClock clock{kStart, 5000};
};

TEST_F(FragmentedM4AWriterTest, WhereTheNextBufferLandsDecidesTheFile) {
    struct Case {
        const char* what;
        double secondStartsAt;  // the first buffer covers 10 … 11 s
        std::int64_t segment;   // where the second buffer went
        std::int64_t clockRestarts;
        double firstFileSeconds;
    };
    const Case cases[] = {
        {"right after", 11, 0, 0, 2.0},
        {"a 5.0 s hole stays, filled with silence", 16, 0, 0, 7.0},
        {"a 5.01 s hole starts the next file", 16.01, 1, 0, 1.0},
        {"a step back of 0.01 s stays", 9.99, 0, 0, 2.0},
        {"a step back of 0.03 s is a clock restart", 9.97, 1, 1, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TemporaryDirectory run;
        FragmentedM4AWriter writer(kMicSource, run.path(), "S", {disk, audio, clock});
        ASSERT_TRUE(writer.append(toneAt(10, 1), kStart));
        ASSERT_TRUE(writer.append(toneAt(c.secondStartsAt, 1), kStart + c.secondStartsAt - 10));
        EXPECT_EQ(writer.segmentIndex(), c.segment);
        EXPECT_EQ(writer.clockRestarts(), c.clockRestarts);
        const std::vector<ClosedSegment> closed = writer.finish();
        ASSERT_EQ(closed.size(), static_cast<std::size_t>(c.segment + 1));
        for (const ClosedSegment& segment : closed) {
            EXPECT_TRUE(segment.saved);
            EXPECT_EQ(segment.salvagedSeconds, std::nullopt);
        }
        EXPECT_NEAR(decodable(run / "microphone-S-000.m4a"), c.firstFileSeconds, 0.025);
    }
}

TEST_F(FragmentedM4AWriterTest, OnlyHolesLongerThanTwentyMillisecondsGetSilence) {
    struct Case {
        double hole;
        bool silence;
    };
    for (const Case c : {Case{0.015, false}, Case{0.025, true}, Case{5.0, true}}) {
        SCOPED_TRACE(c.hole);
        test::TemporaryDirectory run;
        FragmentedM4AWriter writer(kMicSource, run.path(), "S", {disk, audio, clock});
        ASSERT_TRUE(writer.append(toneAt(0, 1), std::nullopt));
        ASSERT_TRUE(writer.append(toneAt(1 + c.hole, 1), std::nullopt));
        writer.finish();
        const test::Samples decoded = test::decodeAll(run / "microphone-S-000.m4a");
        EXPECT_NEAR(decoded.seconds(), c.silence ? 2 + c.hole : 2.0, 0.025);
        if (c.silence) {
            EXPECT_NEAR(longestQuiet(decoded), c.hole, 0.01);
        } else {
            EXPECT_LT(longestQuiet(decoded), 0.005);
        }
    }
}

TEST_F(FragmentedM4AWriterTest, ASegmentEndsAtSixHundredSecondsFromItsFirstBuffer) {
    std::unique_ptr<FragmentedM4AWriter> writer = this->writer();
    // Starts at 100 s: the limit counts from the segment's first presentation time, and the
    // wall clock (which never moves here) plays no part.
    const PCMBuffer second = toneAt(0, 1);
    for (int at = 100; at < 700; ++at) {
        PCMBuffer buffer = second;
        buffer.setPresentationTime(at);
        ASSERT_TRUE(writer->append(buffer, std::nullopt));
    }
    EXPECT_EQ(writer->segmentIndex(), 0);
    PCMBuffer last = second;
    last.setPresentationTime(700);
    ASSERT_TRUE(writer->append(last, std::nullopt));
    EXPECT_EQ(writer->segmentIndex(), 1);
    ASSERT_EQ(writer->finish().size(), 2U);
    EXPECT_NEAR(decodable(folder / "microphone-S-000.m4a"), 600, 0.025);
    EXPECT_NEAR(decodable(folder / "microphone-S-001.m4a"), 1, 0.025);
}

TEST_F(FragmentedM4AWriterTest, RequestsAndPausesContinueWithTheNextNumber) {
    std::unique_ptr<FragmentedM4AWriter> writer = this->writer();
    ASSERT_TRUE(writer->append(toneAt(0, 1), kStart));
    ASSERT_TRUE(writer->append(toneAt(1, 1), kStart + 1, true));
    // A pause closes the file; the next buffer, even without a request, opens the next one.
    writer->closeOpenSegment();
    EXPECT_EQ(writer->currentURL(), std::nullopt);
    ASSERT_TRUE(writer->append(toneAt(30, 1), kStart + 30));
    EXPECT_EQ(writer->currentURL(), folder / "microphone-S-002.m4a");
    const std::vector<ClosedSegment> closed = writer->finish();
    ASSERT_EQ(closed.size(), 3U);
    for (std::size_t index = 0; index < closed.size(); ++index) {
        EXPECT_EQ(closed[index].artifact.segment, static_cast<std::int64_t>(index));
        EXPECT_NEAR(decodable(folder / closed[index].artifact.relativePath), 1, 0.025);
    }
    EXPECT_EQ(closed[2].artifact.relativePath, "microphone-S-002.m4a");
    EXPECT_EQ(closed[2].artifact.recordedAt, kStart + 30);
    ASSERT_TRUE(closed[2].artifact.clockAnchor.has_value());
    EXPECT_EQ(closed[2].artifact.clockAnchor->wallClock, kStart + 30);
    // Host uptime at the segment's start: the clock's uptime less the 30 s the start lies ahead.
    EXPECT_DOUBLE_EQ(*closed[2].artifact.clockAnchor->hostUptimeSeconds, 5000 + 30);
    EXPECT_EQ(closed[0].artifact.durationSeconds, std::nullopt);

    // A buffer that arrives after the run finished opens a new number, never an earlier file.
    const std::string first = test::readFile(folder / "microphone-S-000.m4a");
    ASSERT_TRUE(writer->append(toneAt(0, 1), kStart));
    EXPECT_EQ(writer->currentURL(), folder / "microphone-S-003.m4a");
    writer->finish();
    EXPECT_EQ(test::readFile(folder / "microphone-S-000.m4a"), first);
}

TEST_F(FragmentedM4AWriterTest, FilesDecodeAtFortyEightKilohertzWithTheirBitRate) {
    // Enough noise that the encoder needs its whole bit rate: simple sounds take less.
    constexpr double kNoise = 0.1;
    struct Case {
        const char* what;
        PCMBuffer first;
        int channels;
        std::int64_t bitRate;
    };
    const Case cases[] = {
        {"mono 44.1 kHz", toneAt(0, 4, 44100, 1, PCMBuffer::Layout::planar, kNoise), 1, 64000},
        {"stereo 48 kHz", toneAt(0, 4, 48000, 2, PCMBuffer::Layout::planar, kNoise), 2, 96000},
        {"interleaved stereo 32 kHz", toneAt(0, 4, 32000, 2, PCMBuffer::Layout::interleaved, kNoise), 2, 96000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TemporaryDirectory run;
        FragmentedM4AWriter writer(kMicSource, run.path(), "S", {disk, audio, clock});
        ASSERT_TRUE(writer.append(c.first, std::nullopt));
        writer.finish();
        const fs::path path = run / "microphone-S-000.m4a";
        const StreamFacts facts = streamFacts(path);
        EXPECT_EQ(facts.codec, "aac");
        EXPECT_EQ(facts.profile, FF_PROFILE_AAC_LOW);
        EXPECT_EQ(facts.sampleRate, 48000);
        EXPECT_EQ(facts.channels, c.channels);
        // The file's average: the encoder holds it within a few percent of its target.
        EXPECT_NEAR(static_cast<double>(facts.bitRate), static_cast<double>(c.bitRate),
                    0.05 * static_cast<double>(c.bitRate));
        EXPECT_NEAR(decodable(path), 4, 0.025);
        // A sine of amplitude 0.2 has the level 0.2 / sqrt(2); the noise adds 0.1 / sqrt(3) in power.
        EXPECT_NEAR(RecordedAudioLevel::measure(audio, path).value().value_or(0), std::sqrt(0.02 + 0.01 / 3), 0.02);
    }
}

TEST_F(FragmentedM4AWriterTest, SpeechComesBackWithItsLengthAndItsSound) {
    const test::Samples speech = test::decodeAll(test::speechWave());
    std::unique_ptr<FragmentedM4AWriter> writer = this->writer();
    // Fed as a capture delivers it: 10 ms buffers, each stamped.
    const auto block = static_cast<std::int64_t>(speech.sampleRate / 100);
    for (std::int64_t at = 0; at < speech.frames(); at += block) {
        const std::int64_t count = std::min(block, speech.frames() - at);
        PCMBuffer buffer(speech.sampleRate, 1, count);
        std::copy_n(speech.planes[0].begin() + at, count, buffer.buffer(0).begin());
        buffer.setPresentationTime(static_cast<double>(at) / speech.sampleRate);
        ASSERT_TRUE(writer->append(buffer, std::nullopt));
    }
    writer->finish();
    const fs::path path = folder / "microphone-S-000.m4a";
    EXPECT_NEAR(decodable(path), speech.seconds(), 0.025);
    EXPECT_GT(RecordedAudioLevel::measure(audio, path).value().value_or(0), 0.05);
}

// The top-level boxes of an MP4 file: type and end offset.
std::vector<std::pair<std::string, std::int64_t>> topBoxes(const std::string& bytes) {
    std::vector<std::pair<std::string, std::int64_t>> found;
    std::size_t at = 0;
    while (at + 8 <= bytes.size()) {
        std::uint64_t size = 0;
        for (int index = 0; index < 4; ++index) size = (size << 8) | static_cast<unsigned char>(bytes[at + index]);
        if (size < 8) break;
        at += size;
        found.emplace_back(bytes.substr(at - size + 4, 4), static_cast<std::int64_t>(at));
    }
    return found;
}

TEST_F(FragmentedM4AWriterTest, AFileCutAnywhereKeepsEveryCompleteFragment) {
    std::unique_ptr<FragmentedM4AWriter> writer = this->writer();
    constexpr double kSeconds = 23;
    for (int at = 0; at < kSeconds; ++at) ASSERT_TRUE(writer->append(toneAt(at, 1), std::nullopt));
    writer->finish();
    const std::string bytes = test::readFile(folder / "microphone-S-000.m4a");
    // Where each fragment's media data ends: fragments of equal length, the last one shorter.
    std::vector<std::int64_t> fragmentEnds;
    for (const auto& [type, end] : topBoxes(bytes)) {
        if (type == "mdat") fragmentEnds.push_back(end);
    }
    ASSERT_EQ(fragmentEnds.size(), static_cast<std::size_t>(std::ceil(kSeconds / kFragment)));

    std::mt19937 random(24);
    std::uniform_int_distribution<std::int64_t> offset(0, static_cast<std::int64_t>(bytes.size()));
    std::vector<std::int64_t> cuts = {fragmentEnds[0], fragmentEnds[0] - 1, fragmentEnds[0] + 9, fragmentEnds[2]};
    for (int index = 0; index < 16; ++index) cuts.push_back(offset(random));
    for (std::int64_t cut : cuts) {
        SCOPED_TRACE(cut);
        const std::int64_t complete =
            std::count_if(fragmentEnds.begin(), fragmentEnds.end(), [cut](std::int64_t end) { return end <= cut; });
        const fs::path torn = folder / "torn.m4a";
        fs::remove(torn);
        std::ofstream(torn, std::ios::binary).write(bytes.data(), cut);
        const double expected = std::min(fragments(complete), kSeconds);
        EXPECT_GE(decodable(torn), expected);
        EXPECT_LE(decodable(torn), expected + kFragmentSlack);
    }
}

TEST_F(FragmentedM4AWriterTest, AKillAtAnyMomentLosesAtMostTheLastSecond) {
    std::unique_ptr<FragmentedM4AWriter> writer = this->writer();
    // What a kill leaves is what the writer has handed to the file so far: fed as a capture
    // delivers it, in 20 ms buffers, the file as it stands after each tenth of a second.
    constexpr double kBuffer = 0.02;
    constexpr int kBuffers = 600;
    constexpr double kMostLost = 1.0;
    const fs::path path = folder / "microphone-S-000.m4a";
    double worst = 0;
    double worstAt = 0;
    for (int index = 0; index < kBuffers; ++index) {
        ASSERT_TRUE(writer->append(toneAt(index * kBuffer, kBuffer), std::nullopt));
        if ((index + 1) % 5 != 0) continue;
        const double appended = (index + 1) * kBuffer;
        const fs::path left = folder / "left.m4a";
        fs::remove(left);
        fs::copy_file(path, left);
        const double kept = decodable(left);
        ASSERT_LE(kept, appended + kFragmentSlack) << "after " << appended << " s";
        if (appended - kept > worst) {
            worst = appended - kept;
            worstAt = appended;
        }
    }
    writer->finish();
    EXPECT_LE(worst, kMostLost) << "a kill after " << worstAt << " s";
}

TEST_F(FragmentedM4AWriterTest, AFileThatCannotFinishIsSalvagedToItsLastFragment) {
    FaultInjectingFileSystem failing(disk);
    std::unique_ptr<FragmentedM4AWriter> writer = this->writer(failing);
    std::vector<ClosedSegment> reported;
    std::mutex lock;
    writer->setOnClosed([&](const ClosedSegment& segment) {
        std::lock_guard held(lock);
        reported.push_back(segment);
    });
    for (int at = 0; at < 12; ++at) ASSERT_TRUE(writer->append(toneAt(at, 1), std::nullopt));
    // The fragments of the first 12 s are on disk; the next one, and the end of the file,
    // cannot be written.
    failing.failFrom(FileOperation::write, 1);
    ASSERT_TRUE(writer->append(toneAt(12, 0.3), std::nullopt));
    const std::vector<ClosedSegment> closed = writer->finish();
    ASSERT_EQ(closed.size(), 1U);
    EXPECT_TRUE(closed[0].saved);
    EXPECT_NEAR(closed[0].salvagedSeconds.value_or(0), wholeFragments(12), kFragmentSlack);
    EXPECT_EQ(closed[0].artifact.durationSeconds, closed[0].salvagedSeconds);
    EXPECT_EQ(reported, closed);
    EXPECT_TRUE(writer->failureReason().value_or("").starts_with("Could not save microphone audio: "))
        << *writer->failureReason();
    // The failed file is kept.
    EXPECT_TRUE(fs::exists(folder / "microphone-S-000.m4a"));
}

TEST_F(FragmentedM4AWriterTest, AFailingEncoderStopsTheSegmentAndSalvagesIt) {
    FaultInjectingFileSystem failing(disk);
    std::unique_ptr<FragmentedM4AWriter> writer = this->writer(failing);
    for (int at = 0; at < 6; ++at) ASSERT_TRUE(writer->append(toneAt(at, 1), std::nullopt));
    failing.failFrom(FileOperation::write, 1);
    // The buffer that completes the next fragment cannot reach the file.
    bool failed = false;
    for (int at = 6; at < 12 && !failed; ++at) failed = !writer->append(toneAt(at, 1), std::nullopt);
    ASSERT_TRUE(failed);
    const std::optional<std::string> reason = writer->failureReason();
    ASSERT_TRUE(reason.has_value());
    EXPECT_TRUE(reason->starts_with("Could not save microphone audio: ")) << *reason;
    EXPECT_FALSE(writer->append(toneAt(12, 1), std::nullopt));
    failing.clearFaults();
    const std::vector<ClosedSegment> closed = writer->finish();
    ASSERT_EQ(closed.size(), 1U);
    EXPECT_TRUE(closed[0].saved);
    EXPECT_NEAR(closed[0].salvagedSeconds.value_or(0), wholeFragments(6), kFragmentSlack);
}

TEST_F(FragmentedM4AWriterTest, AnExistingFileIsNeverOverwritten) {
    std::ofstream(folder / "microphone-S-000.m4a") << "earlier audio";
    std::unique_ptr<FragmentedM4AWriter> writer = this->writer();
    EXPECT_FALSE(writer->append(toneAt(0, 1), kStart));
    EXPECT_EQ(writer->failureReason(),
              "Could not save microphone audio: " + FileError::system(FileOperation::open, EEXIST, {}).message());
    EXPECT_EQ(test::readFile(folder / "microphone-S-000.m4a"), "earlier audio");
    EXPECT_TRUE(writer->finish().empty());
}

TEST_F(FragmentedM4AWriterTest, ABufferWithoutAFormatIsRefusedAndOneWithoutFramesOpensNothing) {
    std::unique_ptr<FragmentedM4AWriter> writer = this->writer();
    EXPECT_TRUE(writer->append(PCMBuffer(48000, 1, 0), kStart));
    EXPECT_EQ(writer->currentURL(), std::nullopt);
    EXPECT_FALSE(writer->append(PCMBuffer(0, 1, 100), std::nullopt));
    EXPECT_EQ(writer->failureReason(), "Could not save microphone audio: A sample had no audio format.");
    EXPECT_TRUE(names().empty());
}

TEST_F(FragmentedM4AWriterTest, DiscardRemovesEverySegmentAndReportsNoMore) {
    std::unique_ptr<FragmentedM4AWriter> writer = this->writer();
    int reports = 0;
    writer->setOnClosed([&](const ClosedSegment&) { ++reports; });
    for (int segment = 0; segment < 3; ++segment)
        ASSERT_TRUE(writer->append(toneAt(segment * 10, 1), std::nullopt, true));
    EXPECT_EQ(reports, 2);
    // Someone else's file at the next number: not this writer's, so it stays.
    writer->closeOpenSegment();
    std::ofstream(folder / "microphone-S-003.m4a") << "kept";
    EXPECT_FALSE(writer->append(toneAt(40, 1), std::nullopt));
    EXPECT_EQ(reports, 3);
    writer->discard();
    EXPECT_EQ(reports, 3);
    EXPECT_EQ(names(), std::vector<std::string>{"microphone-S-003.m4a"});
    EXPECT_FALSE(writer->append(toneAt(50, 1), std::nullopt, true));
    EXPECT_EQ(names().size(), 1U);
}

}  // namespace
}  // namespace nolt
