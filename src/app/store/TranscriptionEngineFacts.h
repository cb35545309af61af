// Which transcription engines this machine has: what the store asks at every load, so that a
// library opened for the first time gets its first transcription choice. This computer's engines
// answer it (LocalAIEngines).
//
// Threads: any thread (the store asks on its loading worker).
#pragma once

#include "app/store/TranscriptionEngines.h"

namespace nolt {

class TranscriptionEngineFacts {
public:
    virtual ~TranscriptionEngineFacts() = default;

    virtual TranscriptionEngines transcriptionEngines() const = 0;
};

}  // namespace nolt
