// This machine's transcription engines as a test sets them, the same at every load. Any thread:
// it never changes.
#pragma once

#include "app/store/TranscriptionEngineFacts.h"

namespace nolt::test {

class FixedTranscriptionEngines final : public TranscriptionEngineFacts {
public:
    explicit FixedTranscriptionEngines(TranscriptionEngines engines = {}) : engines_(engines) {}

    TranscriptionEngines transcriptionEngines() const override { return engines_; }

private:
    const TranscriptionEngines engines_;
};

}  // namespace nolt::test
