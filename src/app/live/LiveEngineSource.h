// Where the live transcript gets its engine for a recording: asked once per recording with its
// language identifier ("auto" or one), it answers a new engine, or none where this computer has
// no live recognizer. The app's answers weigh the speech models on this computer
// (LocalAIEngines); the platform's own recognizer answers as one too.
//
// Threads: the main thread.
#pragma once

#include <memory>
#include <string_view>

#include "app/live/LiveTranscriptEngine.h"

namespace nolt {

class LiveEngineSource {
public:
    virtual ~LiveEngineSource() = default;

    virtual std::unique_ptr<LiveTranscriptEngine> make(std::string_view locale) = 0;
};

}  // namespace nolt
