/*
 * Checks the manifest and receipt records as values in memory: they are built, encoded to JSON
 * text and decoded again, and no file is touched. sampleWatchManifest makes a manifest that
 * validates; the tests send it through a round trip or spoil it in one respect and look at the
 * error. Key order, left-out optional keys and the lack of line breaks are compared as text, so a
 * change to the encoding shows up here even when decoding still works.
 */
#include "handoff/WatchTransferManifest.h"
#include "handoff/WatchTransferReceipt.h"

#include "HandoffFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace nolt {
namespace {

using Kind = WatchTransferFile::Kind;

// With ended set, the recording lasts 30 seconds from test::kStart, and that is the span markers
// are measured against.
std::string watchSidecarBytes(const UUID& id, CaptureSidecar::DeviceKind kind, bool ended) {
    CaptureSidecar sidecar = CaptureSidecar::make(id, kind, "Ada's Watch", "1.4 (210)", test::kStart, "Europe/Berlin",
                                                  CaptureSidecar::AudioDescription::adtsMono());
    if (ended) sidecar.endedAt = test::kStart + 30;
    return *sidecar.encoded();
}

// The result passes validate(): the sidecar is a finished watch recording, the marker at 4.5 lies
// inside its 30 seconds, and the segments run from 0001 without a gap. Each call draws a new
// capture ID, which the sidecar and the segments must share.
WatchTransferManifest sampleWatchManifest(bool consent) {
    WatchTransferManifest manifest;
    manifest.captureID = UUID::random();
    manifest.sidecar = watchSidecarBytes(manifest.captureID, CaptureSidecar::DeviceKind::watch, true);
    const CaptureMarker markers[] = {{4.5, "Decision", CaptureMarker::Source::watch}};
    manifest.markers = *CaptureMarker::encode(markers);
    if (consent)
        manifest.consent = *HandoffConsent{.status = "verbalConsent", .statusChangedAt = test::kStart}.encoded();
    // The name doubles as the contents, so the two segments have the same length but different
    // digests.
    for (const char* name : {"0001.aac", "0002.aac"}) {
        manifest.segments.push_back(*WatchTransferFile::make(manifest.captureID, Kind::segment, name, name));
    }
    return manifest;
}

TEST(WatchTransferManifestTest, EncodesSortedWithoutAbsentConsentAndDecodesBackEqual) {
    for (bool consent : {false, true}) {
        const WatchTransferManifest manifest = sampleWatchManifest(consent);
        ASSERT_TRUE(manifest.validate());
        const std::string bytes = *manifest.encoded();
        // find gives npos for a missing key, so the key must be there in the round with consent
        // and gone in the other.
        EXPECT_EQ(bytes.find("consent") != std::string::npos, consent) << bytes;
        EXPECT_EQ(bytes.find("null"), std::string::npos);
        // Keys stand in alphabetical order. A fixed order matters because the sender's state
        // identifies a manifest by the SHA-256 of these bytes.
        EXPECT_LT(bytes.find("\"captureID\""), bytes.find("\"markers\""));
        EXPECT_LT(bytes.find("\"markers\""), bytes.find("\"schemaVersion\":1,\"segments\""));
        EXPECT_LT(bytes.find("\"segments\""), bytes.find("\"sidecar\""));
        EXPECT_EQ(bytes.find('\n'), std::string::npos);
        EXPECT_EQ(*WatchTransferManifest::decode(bytes), manifest);
    }
}

TEST(WatchTransferManifestTest, ValidationRefusesWhatTheWatchCannotHandOver) {
    const HandoffError invalidPacket = WatchTransferError::invalidPacket;
    struct Case {
        const char* what;
        std::function<void(WatchTransferManifest&)> change;
        std::optional<HandoffError> expected;  // none: a decoder's own error
    };
    // Three outcomes are told apart: invalidCapture for no segments, a gap or a late marker; no
    // fixed value for markers, consent or a sidecar that do not decode; invalidPacket for the
    // rest.
    const std::vector<Case> cases = {
        {"a phone recording",
         [](WatchTransferManifest& m) {
             // Built with the manifest's own capture ID, so the device kind is the only thing
             // wrong.
             m.sidecar = watchSidecarBytes(m.captureID, CaptureSidecar::DeviceKind::iphone, true);
         },
         invalidPacket},
        {"a recording still running",
         [](WatchTransferManifest& m) {
             m.sidecar = watchSidecarBytes(m.captureID, CaptureSidecar::DeviceKind::watch, false);
         },
         invalidPacket},
        {"another capture's sidecar", [](WatchTransferManifest& m) { m.captureID = UUID::random(); }, invalidPacket},
        {"schema version 2", [](WatchTransferManifest& m) { m.schemaVersion = 2; }, invalidPacket},
        {"two segments of one name", [](WatchTransferManifest& m) { m.segments[1].name = "0001.aac"; }, invalidPacket},
        // What the computer would refuse from the phone is refused here already.
        {"no segments", [](WatchTransferManifest& m) { m.segments.clear(); }, WatchTransferError::invalidCapture},
        {"a gap in the numbers", [](WatchTransferManifest& m) { m.segments[1].name = "0003.aac"; },
         WatchTransferError::invalidCapture},
        {"a marker after the end",
         [](WatchTransferManifest& m) {
             // The recording is 30 seconds long, so a marker at 90 lies 60 seconds past its end.
             const CaptureMarker late[] = {{90, "Late", CaptureMarker::Source::watch}};
             m.markers = *CaptureMarker::encode(late);
         },
         WatchTransferError::invalidCapture},
        {"a segment of another capture", [](WatchTransferManifest& m) { m.segments[0].captureID = UUID::random(); },
         invalidPacket},
        {"a manifest listed as a segment",
         [](WatchTransferManifest& m) {
             // The name changes along with the kind, so what remains wrong is the file's place
             // among the segments.
             m.segments[0].kind = Kind::manifest;
             m.segments[0].name = "manifest.json";
         },
         invalidPacket},
        {"an invalid descriptor", [](WatchTransferManifest& m) { m.segments[1].name = "4097.aac"; }, invalidPacket},
        {"markers that are no array", [](WatchTransferManifest& m) { m.markers = "{}"; }, std::nullopt},
        {"unreadable consent", [](WatchTransferManifest& m) { m.consent = "[1]"; }, std::nullopt},
        {"an unreadable sidecar", [](WatchTransferManifest& m) { m.sidecar = "{"; }, std::nullopt},
    };
    for (const Case& c : cases) {
        // A new manifest for each case keeps the changes from adding up.
        WatchTransferManifest manifest = sampleWatchManifest(true);
        c.change(manifest);
        const auto valid = manifest.validate();
        ASSERT_FALSE(valid) << c.what;
        if (c.expected) {
            EXPECT_EQ(valid.error(), *c.expected) << c.what;
        } else {
            // The decoder's error has to come through validate() as it is, not turned into a
            // WatchTransferError.
            EXPECT_FALSE(std::holds_alternative<WatchTransferError>(valid.error())) << c.what;
        }
    }
    WatchTransferManifest unsorted = sampleWatchManifest(false);
    // The list now reads 0002, 0001 and must still pass, so the check for gaps cannot go by
    // position.
    std::swap(unsorted.segments[0], unsorted.segments[1]);
    EXPECT_TRUE(unsorted.validate()) << "the order of the list is the receiver's business";
}

TEST(WatchTransferReceiptTest, TheCompletionDigestIsWrittenOnlyWhenPresent) {
    const UUID id = UUID::random();
    // The contents "audio" are five bytes long, hence the byteCount of 5 expected below.
    const WatchTransferFile file = *WatchTransferFile::make(id, Kind::segment, "0003.aac", "audio");
    const WatchTransferReceipt plain = WatchTransferReceipt::make(file, std::nullopt);
    EXPECT_EQ(plain.schemaVersion, 1);
    const std::string plainBytes = *plain.encoded();
    EXPECT_EQ(plainBytes.find("completedManifestSHA256"), std::string::npos) << plainBytes;
    EXPECT_EQ(*WatchTransferReceipt::decode(plainBytes), plain);

    const WatchTransferReceipt completed = WatchTransferReceipt::make(file, std::string(64, 'a'));
    const std::string bytes = *completed.encoded();
    // rfind with position 0 can match only at the front, so a result of 0 means the text begins
    // with this prefix.
    EXPECT_EQ(
        bytes.rfind("{\"completedManifestSHA256\":\"" + std::string(64, 'a') + "\",\"file\":{\"byteCount\":5,", 0), 0u)
        << bytes;
    EXPECT_EQ(*WatchTransferReceipt::decode(bytes), completed);

    // substr(1) drops the opening brace, so the null digest becomes the first key. The encoder
    // leaves an absent digest out, but the decoder must also read null as absent.
    const std::string withNull = "{\"completedManifestSHA256\":null," + plainBytes.substr(1);
    EXPECT_EQ(*WatchTransferReceipt::decode(withNull), plain);
    EXPECT_FALSE(WatchTransferReceipt::decode("{\"schemaVersion\":1}"));
    std::string otherKind = plainBytes;
    // "segment" with its quotes is 9 characters. The text stays well-formed JSON, and only the
    // unknown kind can be refused.
    otherKind.replace(otherKind.find("\"segment\""), 9, "\"picture\"");
    EXPECT_FALSE(WatchTransferReceipt::decode(otherKind));
}

}  // namespace
}  // namespace nolt
