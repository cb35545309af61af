/*
 * Answers what each sample is called, which files it uses and what its run is given and scored on.
 * The switches have no default; the empty value after each is reached only by a number outside the
 * enum.
 */
#include "app/speech/SpeechBenchmarkFixture.h"

namespace nolt {

namespace {

// Built on first use and shared by vocabulary() and keyPhrases(), so the names handed to the
// engine are the same ones looked for in its text.
const std::vector<std::string>& syntheticPeople() {
    static const std::vector<std::string> people{"Nora Bennett", "Owen Harper"};
    return people;
}

}  // namespace

std::string_view SpeechBenchmarkFixture::title() const {
    switch (value_) {
        case synthetic: return "Synthetic meeting (97 seconds)";
        case amiMeeting: return "AMI human meeting (120 seconds)";
        case amiLeveled: return "AMI meeting, level adjusted";
        case amiHeadset: return "AMI meeting, one headset";
    }
    return {};
}

std::string_view SpeechBenchmarkFixture::recordingName() const {
    switch (value_) {
        case synthetic: return "synthetic-launch-meeting";
        case amiMeeting: return "ami-es2002a-75-195";
        case amiLeveled: return "ami-es2002a-75-195-leveled";
        case amiHeadset: return "ami-es2002a-speaker-b-75-195";
    }
    return {};
}

std::string_view SpeechBenchmarkFixture::referenceName() const {
    switch (value_) {
        case synthetic: return "synthetic-launch-meeting";
        // Levelling changes the loudness and not the words, so both recordings are scored against
        // one text.
        case amiMeeting:
        case amiLeveled: return "ami-es2002a-75-195";
        case amiHeadset: return "ami-es2002a-speaker-b-75-195";
    }
    return {};
}

std::vector<std::string> SpeechBenchmarkFixture::vocabulary() const {
    return value_ == synthetic ? syntheticPeople() : std::vector<std::string>{};
}

std::vector<std::string> SpeechBenchmarkFixture::keyPhrases() const {
    switch (value_) {
        // The two names come first, then three more phrases, five in all. The list is copied, so
        // the insert leaves the shared one as it is.
        case synthetic: {
            std::vector<std::string> phrases = syntheticPeople();
            phrases.insert(phrases.end(), {"Tuesday", "Wednesday", "forty two thousand dollars"});
            return phrases;
        }
        case amiMeeting:
        case amiLeveled: return {"Laura", "Marco", "Hannah", "remote control", "marketing", "industrial designer"};
        case amiHeadset: return {"remote control", "three different stages", "whiteboard", "favourite animal"};
    }
    return {};
}

}  // namespace nolt
