// The one shared state of the system speech analyzer's language model, watched by the live
// transcript, the AI setup, the language pickers and passage repair, and the place those
// screens ask for the model (prepare) or a fresh check (refresh). Linux has no speech
// analyzer: both requests set `state` to unavailable, at once, and nothing is downloaded; the
// AI client then sends the analyzer's transcriptions to the on-device recognizer.
//
// The composition root makes one and hands it to the screens. Threads: the main thread only.
#pragma once

#include <optional>
#include <string>

#include "app/base/Published.h"
#include "app/speech/SystemSpeechModelState.h"

namespace nolt {

class SystemSpeechModel {
public:
    // Whether this system has the speech analyzer: never on Linux.
    static constexpr bool analyzerAvailable() { return false; }

    Published<SystemSpeechModelState> state;
    // The last language notice (a fallback to another language); none on Linux.
    Published<std::optional<std::string>> notice;

    // Asks for the model of `locale` ("auto" or an identifier).
    void prepare(const std::string& locale);
    // Looks again at the model of `locale`.
    void refresh(const std::string& locale);
};

}  // namespace nolt
