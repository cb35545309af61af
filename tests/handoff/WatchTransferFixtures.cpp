/*
 * Builds a watch recording on disk in the order a recorder would: the constructor creates the
 * bundle with its markers and optional consent, addSegment adds audio, and finish sets the end
 * time. A copy of each segment's bytes stays in memory for comparison.
 */
#include "WatchTransferFixtures.h"

#include "HandoffFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace nolt::test {

namespace {

CaptureBundle createWatchBundle(FileSystem& files, const std::filesystem::path& captures, const UUID& id) {
    const CaptureSidecar sidecar =
        CaptureSidecar::make(id, CaptureSidecar::DeviceKind::watch, "Ada's Watch", "1.4 (210)", kStart, "Europe/Berlin",
                             CaptureSidecar::AudioDescription::adtsMono());
    auto bundle = CaptureBundle::create(captures, sidecar, files);
    if (!bundle) {
        // ADD_FAILURE doesn't stop the function, and without a bundle there is nothing to return,
        // hence the abort.
        ADD_FAILURE() << handoffMessage(bundle.error());
        std::abort();
    }
    return *bundle;
}

}  // namespace

// bundle_ is created from id_, so id_ has to stay declared before it.
WatchRecording::WatchRecording(FileSystem& files, const std::filesystem::path& captures, bool consent)
    : id_(UUID::random()), bundle_(createWatchBundle(files, captures, id_)) {
    EXPECT_TRUE(bundle_.writeMarkers({{4.5, "Decision", CaptureMarker::Source::watch}}));
    if (consent) {
        EXPECT_TRUE(bundle_.writeConsent(HandoffConsent{.status = "verbalConsent", .statusChangedAt = kStart + 2}));
    }
}

void WatchRecording::addSegment(std::size_t size, std::uint32_t seed) {
    std::string bytes(size, '\0');
    // The standard fixes the output of mt19937, so equal size and seed give equal bytes on each
    // run.
    std::mt19937 random(seed);
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    // The recorder counts its own segments: the sender deletes acknowledged ones while it records.
    const std::string name = CaptureBundle::segmentFileName(static_cast<int>(segments_.size()) + 1);
    writeFile(bundle_.segmentsDirectory() / name, bytes);
    // The bytes are moved away here, so the file has to be written first.
    segments_[name] = std::move(bytes);
}

void WatchRecording::finish() {
    auto sidecar = bundle_.readSidecar();
    ASSERT_TRUE(sidecar);
    // Two segments, for example, end the recording at kStart + 30.
    sidecar->endedAt = kStart + 10.0 * static_cast<double>(segments_.size() + 1);
    ASSERT_TRUE(bundle_.writeSidecar(*sidecar));
}

}  // namespace nolt::test
