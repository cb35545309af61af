// The remembered audio check: its validity for one build and one pair of devices, its JSON
// form, and how a check's report writes, keeps or removes it in the defaults.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "MemoryDefaults.h"
#include "app/capture/AudioCheckReceipt.h"
#include "core/base/SHA256.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"
#include "core/json/JSONDocument.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

// As long as a real fingerprint, which is 64 hex digits.
const std::string kBuild(64, 'a');
const Timestamp kNow(800'000'000);
const AudioArtifact::Source kMic = AudioArtifact::Source::microphone;
const AudioArtifact::Source kSystem = AudioArtifact::Source::system;

// Uses one text as both id and name, so a test can name a device with a single word.
AudioRoute route(std::string input, std::string output) {
    return AudioRoute{.input = {.id = input, .name = input}, .output = {.id = output, .name = output}};
}
const AudioRoute kRoute = route("mic", "speakers");

AudioCheckReceipt receipt() {
    // 200 days are 17,280,000 seconds, so the receipt is dated 782,720,000, the number in the JSON
    // test below.
    return AudioCheckReceipt{.checkedAt = kNow - 200 * 86400.0,
                             .executableFingerprint = kBuild,
                             .microphoneLevel = 0.1,
                             .systemLevel = 0.2,
                             .routeIdentity = AudioRouteIdentity{"mic", "speakers"}};
}

// A report that passes: both tracks have sound and the devices are the same at start and end. The
// failing case further down changes a single field of it.
CaptureDiagnosticReport passing() {
    auto track = [](AudioArtifact::Source source, double level) {
        return CaptureDiagnosticTrack{
            .source = source, .buffers = 80, .maxLevel = level, .file = "/check/t.m4a", .durationSeconds = 8.0};
    };
    return CaptureDiagnosticReport{
        .tracks = {track(kMic, 0.1), track(kSystem, 0.2)}, .routeAtStart = kRoute, .routeAtEnd = kRoute};
}

std::string encoded(const AudioCheckReceipt& value) {
    JSONWriter writer;
    value.toJSON(writer);
    // finish() uses the writer up, hence the move.
    return std::move(writer).finish().value();
}

TEST(AudioCheckReceipt, CountsOnlyForItsBuildAndDevices) {
    struct Case {
        const char* what;
        AudioCheckReceipt receipt;
        std::string build;
        std::optional<AudioRouteIdentity> route;
        bool valid;
    };
    // Applies one change to a fresh valid receipt, so that a refused case has a single cause.
    auto with = [](auto change) {
        AudioCheckReceipt made = receipt();
        change(made);
        return made;
    };
    const std::optional<AudioRouteIdentity> same = AudioRouteIdentity{"mic", "speakers"};
    // Age does not count: isValid() is not given a time. Both levels need at least 0.002, the
    // limit included. An infinite level would pass such a comparison and has to be refused for
    // itself, and a receipt without a route does not match any devices.
    const Case cases[] = {
        {"200 days old, same build and devices", receipt(), kBuild, same, true},
        {"another build", receipt(), std::string(64, 'b'), same, false},
        {"no current route", receipt(), kBuild, std::nullopt, false},
        {"another output", receipt(), kBuild, AudioRouteIdentity{"mic", "headset"}, false},
        {"no route in the receipt", with([](auto& r) { r.routeIdentity.reset(); }), kBuild, same, false},
        {"levels of exactly 0.002", with([](auto& r) { r.microphoneLevel = r.systemLevel = 0.002; }), kBuild, same,
         true},
        {"a microphone level of 0.0019", with([](auto& r) { r.microphoneLevel = 0.0019; }), kBuild, same, false},
        {"a system level of 0.0019", with([](auto& r) { r.systemLevel = 0.0019; }), kBuild, same, false},
        {"an infinite level", with([](auto& r) { r.systemLevel = INFINITY; }), kBuild, same, false},
        {"a level that is not a number", with([](auto& r) { r.microphoneLevel = NAN; }), kBuild, same, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.receipt.isValid(c.build, c.route), c.valid);
    }
}

TEST(AudioCheckReceipt, JSONKeepsFieldOrderAndNeedsTheFirstFourKeys) {
    // Compared as text, so a changed order of the fields fails as much as a changed value.
    EXPECT_EQ(
        encoded(receipt()),
        R"({"checkedAt":782720000,"executableFingerprint":")" + kBuild +
            R"(","microphoneLevel":0.1,"systemLevel":0.2,"routeIdentity":{"inputUID":"mic","outputUID":"speakers"}})");
    struct Case {
        std::string text;
        bool reads;
    };
    // An unknown key is ignored and a null route reads like a missing one. A route with only one
    // of its two devices, however, makes the whole receipt unreadable instead of just dropping the
    // route.
    const Case cases[] = {
        {R"({"checkedAt":1,"executableFingerprint":"x","microphoneLevel":0.1,"systemLevel":0.2,"extra":true})", true},
        {R"({"checkedAt":1,"executableFingerprint":"x","microphoneLevel":0.1,"systemLevel":0.2,"routeIdentity":null})",
         true},
        {R"({"checkedAt":1,"executableFingerprint":"x","microphoneLevel":0.1})", false},
        {R"({"checkedAt":1,"executableFingerprint":"x","microphoneLevel":0.1,"systemLevel":0.2,"routeIdentity":{"inputUID":"mic"}})",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The parsed document is a temporary that lasts until the end of this statement, long
        // enough for its root to be read.
        EXPECT_EQ(AudioCheckReceipt::fromJSON(JSONDocument::parse(c.text).value().root()).has_value(), c.reads);
    }
}

TEST(AudioCheckStore, APassedCheckIsRememberedAndReadBackForTheSameDevices) {
    test::MemoryDefaults defaults;
    // The levels checked below are the maxLevel values of the two tracks in the report.
    const std::optional<AudioCheckReceipt> made = AudioCheckStore::remember(defaults, passing(), kBuild, kRoute, kNow);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->checkedAt, kNow);
    EXPECT_EQ(made->microphoneLevel, 0.1);
    EXPECT_EQ(made->systemLevel, 0.2);
    EXPECT_EQ(made->routeIdentity, (AudioRouteIdentity{"mic", "speakers"}));
    EXPECT_EQ(defaults.get<std::string>("lastSuccessfulAudioCheck"), encoded(*made));
    EXPECT_EQ(AudioCheckStore::recall(defaults, kBuild, kRoute), made);

    // Other devices or another build: no receipt, but it stays stored for when they return.
    EXPECT_EQ(AudioCheckStore::recall(defaults, kBuild, route("mic", "headset")), std::nullopt);
    EXPECT_EQ(AudioCheckStore::recall(defaults, std::string(64, 'b'), kRoute), std::nullopt);
    EXPECT_EQ(AudioCheckStore::recall(defaults, std::nullopt, kRoute), std::nullopt);
    // Asked once more after the three misses, to show that none of them removed the stored
    // receipt.
    EXPECT_EQ(AudioCheckStore::recall(defaults, kBuild, kRoute), made);
}

TEST(AudioCheckStore, WhatAReportDoesToTheStoredReceipt) {
    struct Case {
        const char* what;
        CaptureDiagnosticReport report;
        std::optional<std::string> build;
        // The devices at the moment of remembering, apart from the two routes that the report
        // itself holds.
        AudioRoute current;
        bool made;
        // Only looked at when no new receipt is made.
        bool earlierKept;
    };
    auto with = [](auto change) {
        CaptureDiagnosticReport report = passing();
        change(report);
        return report;
    };
    // A failed check proves the earlier receipt wrong and removes it. A check that passed but
    // cannot be tied to a known build and to the devices it ran with says nothing about the
    // earlier one, so that stays.
    const Case cases[] = {
        {"passes", passing(), kBuild, kRoute, true, false},
        {"fails: removed", with([](auto& r) { r.droppedBuffers = 1; }), kBuild, kRoute, false, false},
        {"route changed after the check: kept", passing(), kBuild, route("mic", "headset"), false, true},
        {"no output now: kept", passing(), kBuild, route("mic", ""), false, true},
        {"unknown build: kept", passing(), std::nullopt, kRoute, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::MemoryDefaults defaults;
        // Only a marker and no readable receipt, which is enough to see whether the stored text
        // was touched.
        defaults.set("lastSuccessfulAudioCheck", std::string("earlier"));
        EXPECT_EQ(AudioCheckStore::remember(defaults, c.report, c.build, c.current, kNow).has_value(), c.made);
        const std::optional<std::string> stored = defaults.get<std::string>("lastSuccessfulAudioCheck");
        if (c.made) {
            EXPECT_NE(stored, "earlier");
        } else {
            EXPECT_EQ(stored == "earlier", c.earlierKept);
            // Together with the line before this demands that a receipt which is not kept is gone,
            // not replaced by something else.
            EXPECT_EQ(stored.has_value(), c.earlierKept);
        }
    }
}

TEST(AudioCheckStore, AStoredValueThatIsNotAReceiptIsNoReceiptAndStays) {
    test::MemoryDefaults defaults;
    defaults.set("lastSuccessfulAudioCheck", std::string("not json"));
    EXPECT_EQ(AudioCheckStore::recall(defaults, kBuild, kRoute), std::nullopt);
    // A value of another type, where the one before was text that does not parse. Both read as no
    // receipt.
    defaults.set("lastSuccessfulAudioCheck", std::int64_t{7});
    EXPECT_EQ(AudioCheckStore::recall(defaults, kBuild, kRoute), std::nullopt);
    EXPECT_EQ(defaults.get<std::int64_t>("lastSuccessfulAudioCheck"), 7);
}

TEST(AudioCheckStore, TheExecutableFingerprintIsTheHashOfTheRunningProgram) {
    PosixFileSystem files;
    // Held as a reference, so that its address can be compared below.
    const std::optional<std::string>& fingerprint = AudioCheckStore::currentExecutableFingerprint(files);
    ASSERT_TRUE(fingerprint.has_value());
    EXPECT_EQ(fingerprint->size(), 64U);
    // On Linux /proc/self/exe leads to the program that is running, here the test itself.
    EXPECT_EQ(*fingerprint, SHA256::hex(SHA256::digest(test::readFile("/proc/self/exe"))));
    // The same address on a second call shows that the result is kept and handed out again.
    EXPECT_EQ(&AudioCheckStore::currentExecutableFingerprint(files), &fingerprint);
    EXPECT_EQ(AudioCheckStore::fingerprint(files, "/nonexistent/nolt"), std::nullopt);
    // A program that cannot be read to its end has no fingerprint, not the hash of a part.
    FaultInjectingFileSystem failing(files);
    // The first read succeeds and the second fails, so a part of the program has already been read
    // when the error comes.
    failing.failNth(FileOperation::read, 2, EIO);
    EXPECT_EQ(AudioCheckStore::fingerprint(failing, "/proc/self/exe"), std::nullopt);
    // The same path without the injected error gives the full fingerprint, so the empty result
    // above came from the failed read alone.
    EXPECT_EQ(AudioCheckStore::fingerprint(files, "/proc/self/exe"), fingerprint);
}

}  // namespace
}  // namespace nolt
