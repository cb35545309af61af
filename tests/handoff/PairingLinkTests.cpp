/*
 * Checks that a pairing link can be written as a URL and read back unchanged, that damaged links
 * are refused outright, and that a recorder holding a link agrees only with the computer whose key
 * the link carries. The first and third tests start from the text of one fixed link, and the
 * second compares a hand-written variant with that same link. The last test builds a LocalPairing
 * for each side and hands the hellos across, as two devices would.
 */
#include "handoff/PairingLink.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

const Timestamp kLinkNow(800'000'000);
const UUID kLinkComputer = *UUID::parse("0A4F0000-0000-4000-8000-000000000001");
const UUID kLinkRecorder = *UUID::parse("F1C20000-0000-4000-8000-000000000002");
const UUID kLinkPair = *UUID::parse("5B7A9C10-1234-4ABC-8DEF-0123456789AB");

PairingLink sample() {
    PairingLink link{kLinkComputer, kLinkPair, "004217", {}};
    link.key.fill(0xFB);  // "+/v7..." in Base64: a plus, a slash and padding to encode
    return link;
}

TEST(PairingLink, WritesTheLongSchemeWithEveryValuePercentEncoded) {
    const std::string text = sample().text();
    EXPECT_EQ(
        text,
        "nolt-recorder://pair?mac=0A4F0000-0000-4000-8000-000000000001&pair=5B7A9C10-1234-4ABC-8DEF-0123456789AB"
        "&code=004217&key=%2B%2Fv7%2B%2Fv7%2B%2Fv7%2B%2Fv7%2B%2Fv7%2B%2Fv7%2B%2Fv7%2B%2Fv7%2B%2Fv7%2B%2Fv7%2B%2Fs%3D");
    EXPECT_EQ(PairingLink::read(text), sample());
}

TEST(PairingLink, ReadsTheShortSchemeAndARawPlusAsAPlus) {
    // The mac is in lower case, `extra` is an unknown parameter and the key's `=` is unescaped;
    // none of these may change the link that is read.
    const std::string raw =
        "nolt-rec://pair?mac=0a4f0000-0000-4000-8000-000000000001&pair=5B7A9C10-1234-4ABC-8DEF-0123456789AB"
        "&code=004217&extra=1&key=+/v7+/v7+/v7+/v7+/v7+/v7+/v7+/v7+/v7+/v7+/s=";
    EXPECT_EQ(PairingLink::read(raw), sample());
}

TEST(PairingLink, RefusesLinksThatAreNotWhole) {
    const std::string good = sample().text();
    // Changes the first occurrence only. If `from` is not in the link, std::string::replace
    // throws, so a stale case cannot quietly test the good link.
    auto replaced = [&](std::string_view from, std::string_view to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    for (const std::string& text :
         {replaced("nolt-recorder:", "nolt-recorders:"), replaced("://pair?", "://pairs?"),
          replaced("://pair?", "://pair/"), replaced("&code=004217", ""),
          replaced("&code=004217", "&code=004217&code=1"), replaced("mac=0A4F", "mac=XA4F"), replaced("%2Fs%3D", ""),
          replaced("%2Fs%3D", "%2Fs%3"), replaced("%2B%2Fv7", "%2G%2Fv7"), std::string("nolt-recorder:pair"),
          std::string()}) {
        EXPECT_FALSE(PairingLink::read(text)) << text;
    }
}

TEST(PairingLink, TheRecorderRefusesAComputerHelloWhoseKeyIsNotTheLinks) {
    const LocalPairing computer(kLinkComputer, "Desk", kLinkPair, std::nullopt, kLinkNow);
    const PairingLink link = *PairingLink::read(PairingLink::of(computer).text());
    const LocalPairing recorder(kLinkRecorder, "Phone", link.pairID, link.code, kLinkNow);

    const auto agreed = link.agree(recorder, computer.hello(), kLinkNow);
    ASSERT_TRUE(agreed);
    EXPECT_EQ(*agreed, *computer.agreement(recorder.hello(), kLinkNow));

    // Someone on the network who learnt the code answers with a hello of its own.
    const LocalPairing stranger(kLinkComputer, "Desk", kLinkPair, computer.code(), kLinkNow);
    // The stranger shares the device id, pair id and code, so only the key in the link can tell it
    // from the computer.
    EXPECT_EQ(link.agree(recorder, stranger.hello(), kLinkNow).error(),
              HandoffError(LocalHandoffError::invalidMessage));
    PairingHello otherComputer = computer.hello();
    otherComputer.deviceID = *UUID::parse("0A4F0000-0000-4000-8000-000000000009");
    EXPECT_EQ(link.agree(recorder, otherComputer, kLinkNow).error(), HandoffError(LocalHandoffError::invalidMessage));
    // The moment of expiry itself already counts as expired.
    EXPECT_EQ(link.agree(recorder, computer.hello(), recorder.expiresAt()).error(),
              HandoffError(LocalHandoffError::invitationExpired));
}

}  // namespace
}  // namespace nolt
