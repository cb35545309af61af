/*
 * Builds voice keys by plain concatenation; voice() extends the prefix from voicesOf(), so the two
 * cannot drift apart.
 */
#include "core/speakers/SpeakerVoice.h"

#include "core/text/CaseMapping.h"
#include "core/text/Whitespace.h"

namespace nolt::SpeakerVoice {

std::string voicesOf(const UUID& artifact) {
    std::string key(voicePrefix);
    key += artifact.text();
    key += ':';
    return key;
}

std::string voice(const UUID& artifact, std::string_view speaker) {
    std::string key = voicesOf(artifact);
    key += speaker;
    return key;
}

std::string track(std::string_view label) {
    std::string key(trackPrefix);
    // Labels differing only in case or outer spaces share a key: " Room A " gives "track:room a".
    key += CaseMapping::lowercased(Whitespace::trimmed(label));
    return key;
}

}  // namespace nolt::SpeakerVoice
