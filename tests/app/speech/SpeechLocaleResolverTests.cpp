// Requested languages against the locales a speech engine supports.
#include <gtest/gtest.h>

#include "app/speech/SpeechLocaleResolver.h"

namespace nolt::test {
namespace {

using SpeechLocaleResolver::Resolution;

// A plain language goes to a usual region, while "auto" or an empty request follows the computer's
// own locale. Only those two may fall back to English.
TEST(SpeechLocaleResolver, PicksTheRequestedThenThePreferredRegion) {
    const std::vector<std::string> english = {"en_AU", "en_GB", "en_US"};
    // In the expected resolution the second text is the chosen locale, or the refused one when
    // unsupported. The third is filled only for a fallback, with the locale that was wanted.
    struct Case {
        std::string requested;
        std::string current;
        std::vector<std::string> supported;
        Resolution expected;
    };
    // Two cases show that list order does not decide: "de" takes de_AT although de_CH comes first,
    // and "pt" takes pt-BR over pt_PT. "en-IN" has no match of its own and takes en_US. With
    // "auto" on sv_SE, the English list gives en_US, but a list of only de_DE gives unsupported.
    const std::vector<Case> cases = {
        {"en", "de_DE", english, {Resolution::Kind::supported, "en_US", {}}},
        {"en-GB", "de_DE", english, {Resolution::Kind::supported, "en_GB", {}}},
        {"en-IN", "de_DE", english, {Resolution::Kind::supported, "en_US", {}}},
        {"fr", "en_US", {"fr_CA", "fr_FR"}, {Resolution::Kind::supported, "fr_FR", {}}},
        {"ja", "en_US", {"ja_JP"}, {Resolution::Kind::supported, "ja_JP", {}}},
        {"de", "en_US", {"de_CH", "de_AT"}, {Resolution::Kind::supported, "de_AT", {}}},
        {"pt", "en_US", {"pt_PT", "pt-BR"}, {Resolution::Kind::supported, "pt-BR", {}}},  // spelled as listed
        {" AUTO ", "en_GB", english, {Resolution::Kind::supported, "en_GB", {}}},
        {"", "en_GB", english, {Resolution::Kind::supported, "en_GB", {}}},
        {"auto", "sv_SE", english, {Resolution::Kind::fellBack, "en_US", "sv_SE"}},
        {"auto", "sv_SE", {"de_DE"}, {Resolution::Kind::unsupported, "sv_SE", {}}},
        {"xx", "en_US", english, {Resolution::Kind::unsupported, "xx", {}}},
        {" sv ", "en_US", english, {Resolution::Kind::unsupported, "sv", {}}},  // no English fallback when asked
        {"en", "en_US", {}, {Resolution::Kind::unsupported, "en", {}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.requested);
        EXPECT_EQ(SpeechLocaleResolver::resolve(test.requested, test.current, test.supported), test.expected);
    }
}

}  // namespace
}  // namespace nolt::test
