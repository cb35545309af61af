// An Ollama model download as a person reads it: the whole model's size and share across its
// layers, and the service's statuses in plain words.
#include <gtest/gtest.h>

#include <vector>

#include "app/writers/OllamaPullProgress.h"

namespace nolt::test {
namespace {

OllamaPullLine layer(std::string digest, std::int64_t total, std::int64_t completed) {
    return {.status = "pulling " + digest.substr(7, 12), .digest = digest, .total = total, .completed = completed};
}

TEST(OllamaPullProgress, TheLayersAddUpToTheWholeModel) {
    const std::string weights = "sha256:aaaaaaaaaaaaaaaa";
    const std::string licence = "sha256:bbbbbbbbbbbbbbbb";
    const struct {
        OllamaPullLine line;
        std::string text;
        std::optional<double> fraction;
    } steps[] = {
        {{.status = "pulling manifest"}, "Downloading\u2026", std::nullopt},
        {layer(weights, 4'000'000'000, 0), "Downloading\u2026 0.0 GB of 4.0 GB (0%)", 0.0},
        {layer(weights, 4'000'000'000, 1'100'000'000), "Downloading\u2026 1.1 GB of 4.0 GB (27%)", 0.275},
        {layer(weights, 4'000'000'000, 4'000'000'000), "Downloading\u2026 4.0 GB of 4.0 GB (100%)", 1.0},
        // A small layer joins the total rather than starting the bar again.
        {layer(licence, 1'000'000'000, 500'000'000), "Downloading\u2026 4.5 GB of 5.0 GB (90%)", 0.9},
        // More than the total counts as the total.
        {layer(licence, 1'000'000'000, 1'200'000'000), "Downloading\u2026 5.0 GB of 5.0 GB (100%)", 1.0},
        {{.status = "verifying sha256 digest"}, "Checking the download\u2026", 1.0},
        {{.status = "writing manifest"}, "Saving\u2026", 1.0},
        {{.status = "success"}, "Downloaded", 1.0},
    };
    OllamaPullProgress progress;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.line.status);
        progress.add(step.line);
        EXPECT_EQ(progress.text(), step.text);
        EXPECT_EQ(progress.fraction(), step.fraction);
    }
}

TEST(OllamaPullProgress, ALayerWithoutADigestOrATotal) {
    OllamaPullProgress progress;
    // The service's status names the layer when the line has no digest.
    progress.add({.status = "pulling 1a2b", .total = 8'000'000'000, .completed = 2'000'000'000});
    progress.add({.status = "pulling 1a2b", .total = 8'000'000'000, .completed = 4'000'000'000});
    EXPECT_EQ(progress.text(), "Downloading\u2026 4.0 GB of 8.0 GB (50%)");
    // A total of 0 says only the status and keeps the share known so far.
    progress.add({.status = "pulling 3c4d", .total = 0, .completed = 0});
    EXPECT_EQ(progress.text(), "Downloading\u2026");
    EXPECT_EQ(progress.fraction(), 0.5);
}

TEST(OllamaPullProgress, PullStatusesInPlainWords) {
    EXPECT_EQ(OllamaPullProgress::plainStatus("pulling manifest"), "Downloading\u2026");
    EXPECT_EQ(OllamaPullProgress::plainStatus("Pulling manifest"), "Pulling manifest");
    EXPECT_EQ(OllamaPullProgress::plainStatus("success"), "Downloaded");
    EXPECT_EQ(OllamaPullProgress::plainStatus("ünknown"), "Ünknown");
}

}  // namespace
}  // namespace nolt::test
