// The hardware profile from Linux's facts, the recommendation table's resource format, and
// the compiled-in table's tiers.
#include <gtest/gtest.h>

#include "app/speech/ModelRecommendations.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"

namespace nolt::test {
namespace {

using Architecture = HardwareProfile::Architecture;

HardwareProfile profile(Architecture architecture, double memoryGB) {
    HardwareProfile made;
    made.architecture = architecture;
    made.memoryGB = memoryGB;
    return made;
}

TEST(HardwareProfile, IsMadeFromLinuxFacts) {
    // Memory is counted in binary units and disk in decimal ones: 34,359,738,368 / 2^30 is 32,
    // while 512,000,000,000 / 10^9 is 512. The second processor block has another model name,
    // which shows that the first one is used.
    HardwareFacts x86{
        "x86_64", 34359738368, 512'000'000'000,
        "processor\t: 0\nvendor_id\t: AuthenticAMD\nmodel name\t: AMD Ryzen 7 7840U w/ Radeon 780M Graphics\n"
        "flags\t\t: fpu sse2 avx avx2 fma\n\nprocessor\t: 1\nmodel name\t: other\n",
        16};
    const HardwareProfile desktop = HardwareProfile::from(x86);
    // `intel` stands for x86-64 as a whole: the machine name "x86_64" decides, and the vendor in
    // the processor text does not matter.
    EXPECT_EQ(desktop.architecture, Architecture::intel);
    EXPECT_DOUBLE_EQ(desktop.memoryGB, 32.0);
    EXPECT_EQ(desktop.chipName, "AMD Ryzen 7 7840U w/ Radeon 780M Graphics");
    EXPECT_EQ(desktop.freeDiskGB, 512.0);
    EXPECT_EQ(desktop.processorCount, 16u);
    EXPECT_EQ(desktop.cpuFeatures, (std::set<std::string>{"fpu", "sse2", "avx", "avx2", "fma"}));
    EXPECT_EQ(desktop.summary(), "AMD Ryzen 7 7840U w/ Radeon 780M Graphics, 32 GB");

    // Linux lists the features under "Features" on ARM and under "flags" on x86. This text has no
    // model name, so the name stays empty and the summary falls back to the architecture.
    HardwareFacts arm{"aarch64", 8589934592, std::nullopt, "processor\t: 0\nFeatures\t: fp asimd aes\n", 4};
    const HardwareProfile board = HardwareProfile::from(arm);
    EXPECT_EQ(board.architecture, Architecture::arm64);
    EXPECT_EQ(board.chipName, "");
    EXPECT_FALSE(board.freeDiskGB.has_value());
    EXPECT_TRUE(board.cpuFeatures.contains("asimd"));
    EXPECT_EQ(board.summary(), "64-bit ARM, 8 GB");

    PosixFileSystem files;
    // Reads the machine the test runs on, so no exact values can be expected, just that there is
    // memory, a processor, a feature list and a known free space.
    const HardwareProfile here = HardwareProfile::current(files);
    EXPECT_GT(here.memoryGB, 0);
    EXPECT_GT(here.processorCount, 0u);
    EXPECT_FALSE(here.cpuFeatures.empty());
    EXPECT_TRUE(here.freeDiskGB.has_value());

    // The free space is the volume's as the file system reports it; readings that fail leave
    // their facts empty instead of failing the profile.
    FaultInjectingFileSystem faulty(files);
    faulty.reportAvailableSpace(2'500'000'000);
    EXPECT_EQ(HardwareProfile::current(faulty).freeDiskGB, 2.5);
    // Status and open calls now fail from the first one on, although a free space is still set.
    // Disk, features and name come out empty, while the memory equals the earlier reading, so it
    // does not depend on these two operations.
    faulty.failFrom(FileOperation::status, 1, EIO);
    faulty.failFrom(FileOperation::open, 1, EIO);
    const HardwareProfile blind = HardwareProfile::current(faulty);
    EXPECT_FALSE(blind.freeDiskGB.has_value());
    EXPECT_TRUE(blind.cpuFeatures.empty());
    EXPECT_EQ(blind.chipName, "");
    EXPECT_EQ(blind.memoryGB, here.memoryGB);
}

TEST(HardwareProfile, SummarisesNameAndMemory) {
    struct Case {
        std::string chip;
        Architecture architecture;
        double memoryGB;
        std::string summary;
    };
    // Blanks around the name and its leading vendor word are dropped, and the memory is rounded to
    // whole GB: 15.5 becomes 16 and 15.49 becomes 15. An empty name gives way to the architecture.
    const std::vector<Case> cases = {
        {"Apple M2 Pro", Architecture::arm64, 15.5, "M2 Pro, 16 GB"},
        {"  Apple M1 ", Architecture::arm64, 15.49, "M1, 15 GB"},
        {"", Architecture::arm64, 8, "64-bit ARM, 8 GB"},
        {"", Architecture::intel, 16, "x86-64, 16 GB"},
    };
    for (const Case& test : cases) {
        HardwareProfile made = profile(test.architecture, test.memoryGB);
        made.chipName = test.chip;
        EXPECT_EQ(made.summary(), test.summary);
    }
}

TEST(ModelRecommendations, EveryComputerMatchesOneCompiledInTier) {
    const ModelRecommendations& table = ModelRecommendations::compiledIn();
    struct Case {
        Architecture architecture;
        double memoryGB;
        std::string tier;
    };
    // Several sizes lie between the ones the tiers are named after: on ARM, 12 GB already belongs
    // to the 16 GB tier, 36 still to the 32 GB one, and 44 to the top one. An x86-64 machine with
    // 4 GB gets the 8 GB tier, so it is not left without a match.
    const std::vector<Case> cases = {
        {Architecture::arm64, 8, "arm64-8gb"},         {Architecture::arm64, 12, "arm64-16gb"},
        {Architecture::arm64, 18, "arm64-16gb"},       {Architecture::arm64, 24, "arm64-24gb"},
        {Architecture::arm64, 36, "arm64-32gb"},       {Architecture::arm64, 44, "arm64-48gb-plus"},
        {Architecture::arm64, 128, "arm64-48gb-plus"}, {Architecture::intel, 4, "x86-64-8gb"},
        {Architecture::intel, 16, "x86-64-16gb"},      {Architecture::intel, 24, "x86-64-24gb"},
        {Architecture::intel, 32, "x86-64-32gb"},      {Architecture::intel, 64, "x86-64-48gb-plus"},
    };
    for (const Case& test : cases) {
        const ModelRecommendations::Tier* tier = table.tier(profile(test.architecture, test.memoryGB));
        ASSERT_NE(tier, nullptr);
        EXPECT_EQ(tier->id, test.tier) << test.memoryGB;
    }
    EXPECT_EQ(table.vettedOllamaTags(),
              (std::set<std::string>{"gemma4:e2b-it-qat", "gpt-oss:20b", "qwen3.6:35b-a3b", "qwen3.5:9b"}));
    std::vector<std::string> ids;
    for (const auto& engine : table.embeddedWriters()) ids.push_back(engine.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"gemma4-e2b-it-qat", "gpt-oss-20b", "qwen3.5-9b", "qwen3.6-35b-a3b"}));
    // The size is above 2^32, about 4.29 billion, so it needs a 64-bit field. at() throws if the
    // id is unknown.
    EXPECT_EQ(table.writers.at("qwen3.6-35b-a3b").gguf->sizeBytes, 22134528992);
}

// "short-digest", "slash", "http" and "empty" each break one rule and are otherwise valid, so a
// refusal can be put down to that rule: the digest's length, a folder in the file name, plain
// http, a size of 0. "published" has no digest at all, which is allowed, unlike a malformed one.
constexpr const char* kResource = R"({
  "engines": {
    "asr": {"whisper": {"display_name": "Whisper", "download_gb": 0.2}, "not_recommended": {}, "bad": 3},
    "writer": {
      "plain": {},
      "good": {"ollama_tag": "good:1", "resident_gb": {"8k": 3.5, "32k": 5.25, "note": "x"},
               "gguf": {"url": "https://models.example/good.gguf", "sha256": "ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789",
                        "size_bytes": 100, "file": "good.gguf"}},
      "short-digest": {"gguf": {"url": "https://m.example/a.gguf", "sha256": "abc", "size_bytes": 1, "file": "a.gguf"}},
      "slash": {"gguf": {"url": "https://m.example/a.gguf", "sha256": "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef", "size_bytes": 1, "file": "x/a.gguf"}},
      "http": {"gguf": {"url": "http://m.example/a.gguf", "sha256": "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef", "size_bytes": 1, "file": "a.gguf"}},
      "empty": {"gguf": {"url": "https://m.example/a.gguf", "sha256": "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef", "size_bytes": 0, "file": "a.gguf"}},
      "published": {"gguf": {"url": "https://m.example/org/p/resolve/main/p.gguf", "size_bytes": 7, "file": "p.gguf"}},
      "flat": {"resident_gb": 4},
      "not_recommended": {}
    }
  },
  "tiers": [
    {"id": "any-arm", "match": {"arch": "arm64"}, "asr": {"batch": "whisper"},
     "writer": {"default": "good", "fallbacks": ["plain"], "num_ctx": 4096, "macos15_override": {"optional": "good"}},
     "user_message": "Hello."},
    {"id": "x86-big", "match": {"arch": "x86_64", "ram_gb_min": 32}, "asr": {"batch": "whisper"}, "writer": {},
     "user_message": "Big."}
  ]
})";

TEST(ModelRecommendations, ReadsTheResourceFormat) {
    const auto table = ModelRecommendations::parse(kResource);
    ASSERT_TRUE(table.has_value()) << table.error().level;
    EXPECT_EQ(table->speech.size(), 2u);  // "not_recommended" stays among speech engines; "bad" is skipped
    EXPECT_TRUE(table->speech.contains("not_recommended"));
    EXPECT_EQ(table->speech.at("whisper").displayName, "Whisper");
    EXPECT_FALSE(table->writers.contains("not_recommended"));
    const auto& plain = table->writers.at("plain");
    EXPECT_EQ(plain.displayName, "plain");
    EXPECT_EQ(plain.downloadGB, 0);
    const auto& good = table->writers.at("good");
    ASSERT_TRUE(good.gguf.has_value());
    // The resource has this digest in upper case; the table holds it in lower case.
    EXPECT_EQ(good.gguf->sha256, "abcdef0123456789abcdef0123456789abcdef0123456789abcdef0123456789");
    // Of the sizes per context, 3.5 and 5.25, the table keeps 5.25, and the text under "note" is
    // passed over. For "flat", a bare number in place of the object gives no value.
    EXPECT_EQ(good.residentGB, 5.25);
    EXPECT_FALSE(table->writers.at("flat").residentGB.has_value());
    // Without a digest of its own, the download reads it from the host.
    EXPECT_EQ(table->writers.at("published").gguf,
              (GGUFFile{"https://m.example/org/p/resolve/main/p.gguf", "", 7, "p.gguf"}));
    // The engine stays in the table without its file: at() would throw if the whole entry had been
    // dropped.
    for (const char* id : {"short-digest", "slash", "http", "empty"}) EXPECT_FALSE(table->writers.at(id).gguf) << id;
    ASSERT_EQ(table->tiers.size(), 2u);
    EXPECT_EQ(table->tiers[0].writerContextTokens, 4096);
    EXPECT_EQ(table->tiers[0].writerOverride, (ModelRecommendations::WriterOverride{std::nullopt, "good"}));
    EXPECT_EQ(table->tiers[0].writerFallbacks, std::vector<std::string>{"plain"});
    EXPECT_EQ(table->tier(profile(Architecture::arm64, 3))->id, "any-arm");
    EXPECT_EQ(table->tier(profile(Architecture::intel, 32))->id, "x86-big");
    // ram_gb_min is inclusive and the memory is not rounded first: 32 matches and 31.9 does not.
    // With no other x86-64 tier in this table the result is null, which a caller has to check.
    // "any-arm" has no minimum, so 3 GB matches it.
    EXPECT_EQ(table->tier(profile(Architecture::intel, 31.9)), nullptr);
}

TEST(ModelRecommendations, RefusesMalformedResources) {
    struct Case {
        std::string bytes;
        std::string level;
    };
    // `level` tells where reading stopped. A wrong top-level shape, a missing "writer" table or a
    // tier that is not an object gives "root"; a tier object with an unknown architecture or
    // without "asr" gives "tier".
    const std::vector<Case> cases = {
        {"[]", "root"},
        {R"({"engines": {"asr": {}}, "tiers": []})", "root"},
        {R"({"engines": {"asr": {}, "writer": {}}, "tiers": [1]})", "root"},
        {R"({"engines": {"asr": {}, "writer": {}}, "tiers": [{"id": "t", "match": {"arch": "mips"}, "asr": {"batch": "a"}, "writer": {}, "user_message": "m"}]})",
         "tier"},
        {R"({"engines": {"asr": {}, "writer": {}}, "tiers": [{"id": "t", "match": {"arch": "arm64"}, "writer": {}, "user_message": "m"}]})",
         "tier"},
    };
    for (const Case& test : cases) {
        const auto table = ModelRecommendations::parse(test.bytes);
        ASSERT_FALSE(table.has_value()) << test.bytes;
        EXPECT_EQ(table.error().level, test.level);
    }
    EXPECT_FALSE(ModelRecommendations::parse("{").has_value());
    // The keys must be present, but the tables and the tier list may be empty.
    const auto empty = ModelRecommendations::parse(R"({"engines": {"asr": {}, "writer": {}}, "tiers": []})");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->tiers.empty());
}

}  // namespace
}  // namespace nolt::test
