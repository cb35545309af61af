/*
 * Sends a cloud key through an encoded local message and back, then checks that reading refuses a
 * message of another kind, one with short data and one with none.
 */
#include "handoff/CloudKeyMessage.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

TEST(CloudKeyMessage, CarriesTheKeyAndItsIdAndRefusesAnythingElse) {
    CloudHandoffKey key{*UUID::parse("F1E2D3C4-B5A6-4978-8A9B-0C1D2E3F4A5B"), HandoffKey::generate()};
    const std::string encoded = CloudKeyMessage::make(key).encoded().value();
    EXPECT_NE(encoded.find("\"kind\":\"cloudKey\""), std::string::npos) << encoded;
    const LocalMessage decoded = LocalMessage::decode(encoded).value();
    EXPECT_EQ(decoded.data->size(), 48u);
    EXPECT_EQ(CloudKeyMessage::read(decoded).value(), key);

    LocalMessage otherKind = decoded;
    otherKind.kind = LocalMessage::Kind::ack;
    // Dropping one byte leaves 47 of the 48, so even a message of the right kind has to have the
    // exact length.
    LocalMessage shortData = decoded;
    shortData.data->pop_back();
    LocalMessage noData(LocalMessage::Kind::cloudKey);
    for (const LocalMessage& bad : {otherKind, shortData, noData}) {
        EXPECT_EQ(CloudKeyMessage::read(bad).error(), HandoffError(LocalHandoffError::invalidMessage));
    }
}

}  // namespace
}  // namespace nolt
