// The engine driven directly: its memory guard with injected figures (the machines here have
// less than the 24 GiB floor, so the real figures would decide every recording case the same
// way), a stop that comes before the prompt is read, and the real memory readings.
#include "HelperProcess.h"
#include "llmprotocol/SystemMemory.h"
#include "tools/nolt-llm/Engine.h"
#include "tools/nolt-llm/Helper.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace nolt::test {
namespace {

constexpr int64_t GiB = 1'073'741'824;

class NullDescriptor {
public:
    NullDescriptor() : descriptor_(::open("/dev/null", O_WRONLY | O_CLOEXEC)) {}
    ~NullDescriptor() { ::close(descriptor_); }
    NullDescriptor(const NullDescriptor&) = delete;
    NullDescriptor& operator=(const NullDescriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

Engine::MemoryReadings fixedMemory(int64_t available, int64_t physical) {
    return {[=] { return available; }, [=] { return physical; },
            [] {
                return SystemMemory::Footprint{1, 2};
            },
            [] { return int64_t{3}; }};
}

TEST(NoltLlmEngine, MemoryGuardDecidesWithTheFiguresItIsGiven) {
    installModelLibraryLog(false);
    struct Case {
        const char* name;
        int64_t available;
        int64_t physical;
        bool captureActive;
        std::optional<LLMErrorCode> refusal;
        const char* message;
    };
    const Case cases[] = {
        {"PlentyOfMemory", 64 * GiB, 128 * GiB, false, std::nullopt, ""},
        {"RecordingOnALargeMachine", 64 * GiB, 32 * GiB, true, std::nullopt, ""},
        {"RecordingOnA16GiBMachine", 12 * GiB, 16 * GiB, true, LLMErrorCode::captureActive,
         "This computer doesn't have enough memory to write notes while it records. Nolt will write them when recording "
         "stops."},
        {"TooLittleAvailable", 2 * GiB, 16 * GiB, false, LLMErrorCode::insufficientMemory,
         "Not enough free memory to run the note writer right now (needs about 3.4 GB, 2.0 GB free). Quit some apps "
         "and try again."},
    };
    NullDescriptor null;
    Output output(null.get(), null.get());
    for (const Case& c : cases) {
        Engine engine(output, fixedMemory(c.available, c.physical));
        // No caller estimate: the tiny model counts as its file, 1,024 x 48 KiB and 400 MiB.
        const auto loaded = engine.load({testModelPath("chat"), 1024, -1, c.captureActive, std::nullopt});
        if (!c.refusal) {
            EXPECT_TRUE(loaded.has_value()) << c.name;
            continue;
        }
        ASSERT_FALSE(loaded.has_value()) << c.name;
        EXPECT_EQ(loaded.error().code, *c.refusal) << c.name;
        EXPECT_EQ(loaded.error().message, c.message) << c.name;
        EXPECT_EQ(engine.health().loadedModelPath, std::nullopt) << c.name;
    }
}

TEST(NoltLlmEngine, StopBeforeThePromptIsReadAnswersAnEmptyCancelledGeneration) {
    installModelLibraryLog(false);
    NullDescriptor null;
    Output output(null.get(), null.get());
    Engine engine(output, fixedMemory(64 * GiB, 128 * GiB));
    ASSERT_TRUE(engine.load({testModelPath("chat"), 1024, -1, false, std::nullopt}).has_value());
    // The end of input stops a generation at its first check, which comes before the first
    // prompt chunk; a cancel would be cleared when the generation starts.
    engine.close();
    const auto generation = engine.generate({"System.", "User.", 50, {}, 0, 42}, "1");
    ASSERT_TRUE(generation.has_value());
    EXPECT_EQ(generation->text, "");
    EXPECT_EQ(generation->stats.stopReason, LLMStopReason::cancelled);
    EXPECT_EQ(generation->stats.generatedTokens, 0);
    EXPECT_EQ(generation->stats.generateSeconds, 0);
    EXPECT_GT(generation->stats.promptTokens, 0);
    EXPECT_EQ(generation->stats.peakFootprintBytes, 2);
    EXPECT_EQ(generation->stats.peakResidentBytes, 3);
    EXPECT_FALSE(engine.health().generating);
}

TEST(NoltLlmEngine, SystemReadingsAreBytes) {
    const int64_t physical = SystemMemory::physicalBytes();
    const int64_t available = SystemMemory::availableBytes();
    const SystemMemory::Footprint footprint = SystemMemory::footprint();
    EXPECT_GT(physical, GiB);
    EXPECT_GT(available, 0);
    EXPECT_LE(available, physical);
    EXPECT_GT(footprint.current, 1'000'000);
    EXPECT_GE(footprint.peak, footprint.current);
    // getrusage reports KiB on Linux: scaled, it is close to the resident size (the kernel
    // updates its peak lazily); unscaled it would be a thousand times smaller.
    EXPECT_GT(SystemMemory::peakResidentBytes(), footprint.current / 2);
}

}  // namespace
}  // namespace nolt::test
