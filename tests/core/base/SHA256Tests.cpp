/*
 * Compares SHA256 digests with fixed values, and checks that a text fed in pieces hashes like the
 * whole.
 */
#include "core/base/SHA256.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

TEST(SHA256, OneShotDigestsMatchKnownVectors) {
    EXPECT_EQ(SHA256::hexDigest(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(SHA256::hexDigest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(SHA256::hexDigest(std::string_view("\0", 1)),
              "6e340b9cffb37a989ca544e6bb780a2c78901d3fb33738768511a30617afa01d");
}

TEST(SHA256, IncrementalHashingEqualsOneShotAndStartsOverAfterFinish) {
    std::string million(1'000'000, 'a');
    SHA256 hasher;
    // 4099 is no multiple of SHA-256's 64-byte block, so pieces end at shifting places within a
    // block; the 244th and last piece has 3,943 bytes.
    for (std::size_t at = 0; at < million.size(); at += 4099) {
        hasher.update(std::string_view(million).substr(at, 4099));
    }
    SHA256::Digest digest = hasher.finish();
    EXPECT_EQ(SHA256::hex(digest), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    EXPECT_EQ(digest, SHA256::digest(million));

    // Nothing resets the hasher here: finish() itself must leave it ready for a new text.
    hasher.update("abc");
    EXPECT_EQ(hasher.finish(), SHA256::digest("abc"));
}

}  // namespace
}  // namespace nolt
