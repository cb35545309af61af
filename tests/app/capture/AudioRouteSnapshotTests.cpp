/*
 * Checks how an audio route becomes the advice shown to the user and the identity used to compare
 * routes. AudioRouteSnapshot::of turns a route into a snapshot, from which routeAdvice() builds
 * the text and identity() takes the two device ids. Names shape the advice and count in snapshot
 * equality, but not in the identity. The identity is also written to JSON and read back, where
 * both ids must be present as strings.
 */
#include "app/capture/AudioRouteSnapshot.h"

#include <gtest/gtest.h>

#include "core/json/JSONDocument.h"

namespace nolt {
namespace {

const std::string matchAdvice =
    "Match this input to your call app's microphone setting. Its own device choice can differ from the system "
    "default.";

TEST(AudioRouteSnapshot, devicesIdentityAndAdvice) {
    struct Case {
        AudioRoute route;
        bool hasIdentity;
        std::string advice;
    };
    // Device names in the expected text stand between U+2068 and U+2069, which isolate their
    // writing direction from the sentence. The phrase for a missing input carries no such marks.
    const std::string airPodsOut = ", but Nolt's input is ";
    const std::string airPodsTail =
        ". This may be intentional. Speak into the microphone you expect to use, then play back the saved mic check.";
    // An empty id means no device, even when a name is given: the first row names its input "Mic"
    // but expects "No input selected" and no identity. The headset is recognised by name, in
    // either letter case and inside a longer name, as the third row shows. A headset used just for
    // input, as in the fourth, gets the general advice.
    const Case cases[] = {
        {{{"", "Mic"}, {"bt.sink", "Anna's AirPods"}},
         false,
         "Sound is going to \u2068Anna's AirPods\u2069" + airPodsOut + "No input selected" + airPodsTail},
        {{{"alsa.mic", "Built-in Microphone"}, {"bt.sink", "AirPods Pro"}},
         true,
         "Sound is going to \u2068AirPods Pro\u2069" + airPodsOut + "\u2068Built-in Microphone\u2069" + airPodsTail},
        {{{"bt.source", "AIRPODS input"}, {"bt.sink", "my airpods"}},
         true,
         "Your headset is selected for input and output. Speak into it and play call audio during the saved-audio "
         "check."},
        {{{"bt.source", "AirPods"}, {"speakers", "Speakers"}}, true, matchAdvice},
        {{{"alsa.mic", "Mic"}, {"", ""}}, false, matchAdvice},
    };
    for (const Case& c : cases) {
        const AudioRouteSnapshot snapshot = AudioRouteSnapshot::of(c.route);
        EXPECT_EQ(snapshot.identity().has_value(), c.hasIdentity);
        EXPECT_EQ(snapshot.routeAdvice(), c.advice);
    }
    // The input keeps its id "mic" while its name changes, so the snapshots differ but the
    // identities match.
    const auto renamed = AudioRouteSnapshot::of({{"mic", "Old"}, {"out", "Speakers"}});
    const auto same = AudioRouteSnapshot::of({{"mic", "New"}, {"out", "Speakers"}});
    EXPECT_NE(renamed, same);
    EXPECT_EQ(renamed.identity(), same.identity());
    // A device with an id but an empty name counts as selected and gets a substitute name.
    EXPECT_EQ(AudioRouteSnapshot::of({{"mic", ""}, {}}).input->name, "Unknown device");
}

TEST(AudioRouteSnapshot, identityJSONNeedsBothKeys) {
    JSONWriter writer;
    AudioRouteIdentity{"mic", "out"}.toJSON(writer);
    const std::string text = *std::move(writer).finish();
    EXPECT_EQ(text, R"({"inputUID":"mic","outputUID":"out"})");
    EXPECT_EQ(AudioRouteIdentity::fromJSON(JSONDocument::parse(text)->root()), (AudioRouteIdentity{"mic", "out"}));
    // A missing key and a value of the wrong type both give no identity, rather than one with an
    // empty id.
    EXPECT_FALSE(AudioRouteIdentity::fromJSON(JSONDocument::parse(R"({"inputUID":"mic"})")->root()));
    EXPECT_FALSE(AudioRouteIdentity::fromJSON(JSONDocument::parse(R"({"inputUID":"mic","outputUID":3})")->root()));
}

}  // namespace
}  // namespace nolt
