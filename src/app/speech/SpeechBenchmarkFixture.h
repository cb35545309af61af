// The sample recordings the settings' transcription benchmark can try, with what each run
// passes and scores: the recording's and the reference transcript's resource names, the
// vocabulary handed to the engine and the key phrases looked for in its text. The samples are
// made at build time with speech synthesis (src/app/speech/benchmark), so the names and phrases
// below are the ones spoken there. A plain value: any thread.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

class SpeechBenchmarkFixture {
public:
    // A staged product meeting of two people; a design meeting in a room, the same with its
    // loudness levelled, and one speaker of it on a headset.
    enum Value { synthetic, amiMeeting, amiLeveled, amiHeadset };

    constexpr SpeechBenchmarkFixture(Value value) : value_(value) {}
    // Every sample, in the order the comparison offers them.
    static constexpr std::array<Value, 4> all() { return {synthetic, amiMeeting, amiLeveled, amiHeadset}; }

    constexpr Value value() const { return value_; }
    // The sample's name in the comparison's picker ("Synthetic meeting (97 seconds)").
    std::string_view title() const;
    // The recording's resource name (an "m4a" file).
    std::string_view recordingName() const;
    // The reference transcript's resource name (a "txt" file); amiMeeting and amiLeveled share one.
    std::string_view referenceName() const;
    // The full names of the two people of the synthetic sample; none for the others.
    std::vector<std::string> vocabulary() const;
    std::vector<std::string> keyPhrases() const;

    bool operator==(const SpeechBenchmarkFixture&) const = default;

private:
    Value value_;
};

}  // namespace nolt
