// Where updates come from: whether the feed's address and key turn updates on, and the addresses
// made from the feed's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings/UpdateAvailability.h"
#include "app/settings/UpdateSettings.h"

namespace nolt {
namespace {

TEST(UpdateAvailability, onlyAnHTTPSFeedWithAWellFormedKeyTurnsUpdatesOn) {
    // Sixty-four characters of 'a' pass as a key, while 63 of them, or 64 of 'g', do not: both the
    // length and the character set count.
    const std::string key(64, 'a');
    EXPECT_TRUE(UpdateAvailability::of({"https://updates.example.com/nolt/feed.json", key}).isOn());
    // Plain HTTP is accepted here for a loopback address, while the same scheme with a named host
    // is among the refused rows below.
    EXPECT_TRUE(UpdateAvailability::of({"http://127.0.0.1:8080/feed.json", key}).isOn());
    for (const UpdateSettings& off : std::vector<UpdateSettings>{
             {"", ""},
             {"https://updates.example.com/feed.json", ""},
             {"https://updates.example.com/feed.json", "  "},
             {"https://updates.example.com/feed.json", std::string(63, 'a')},
             {"https://updates.example.com/feed.json", std::string(64, 'g')},
             {"http://updates.example.com/feed.json", key},
             {"ftp://updates.example.com/feed.json", key},
             {"https:///feed.json", key},
             {"updates.example.com/feed.json", key},
         }) {
        const UpdateAvailability availability = UpdateAvailability::of(off);
        EXPECT_FALSE(availability.isOn()) << off.feedURL << " " << off.publicKey;
        // The reason is the same text whichever part is at fault, so it does not tell a bad key
        // from a bad address.
        EXPECT_EQ(availability.offReason(),
                  "Updates are off until ~/.config/Nolt names an update feed and its public signing key.");
    }
}

TEST(UpdateSettings, hostAndSignatureAddresses) {
    EXPECT_EQ(UpdateSettings::hostOf("https://user@updates.example.com:8443/a/feed.json?x=1"), "updates.example.com");
    // The brackets are dropped, and the colons inside them must not be taken for the start of the
    // port.
    EXPECT_EQ(UpdateSettings::hostOf("http://[::1]:80/feed"), "::1");
    EXPECT_EQ(UpdateSettings::hostOf("nothing"), "");
    EXPECT_EQ(UpdateSettings::signatureURL("https://u.example.com/feed.json"), "https://u.example.com/feed.json.sig");
    // The suffix belongs to the path, before the query. Added at the very end it would turn the
    // query into c=beta.sig and ask for the feed itself.
    EXPECT_EQ(UpdateSettings::signatureURL("https://u.example.com/feed.json?c=beta"),
              "https://u.example.com/feed.json.sig?c=beta");
}

}  // namespace
}  // namespace nolt
