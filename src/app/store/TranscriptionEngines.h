// Which transcription engines this machine has when it opens a library for the first time: the
// local speech model files of versions "v2" and "v3" (complete, or an earlier download that
// needs an update), and whether a system speech analyzer is available. The first transcription
// choice of a machine follows from it (defaultChoice). A plain value: any thread.
#pragma once

#include "core/model/ModelChoice.h"

namespace nolt {

struct TranscriptionEngines {
    bool v2Present = false;
    bool v3Present = false;
    bool analyzerAvailable = false;

    // The system analyzer while no local model is present; the "v2" model while only it is
    // present; the "v3" model while its files are there; and with nothing at all, the system
    // speech recognizer, which this platform serves locally, so that a fresh machine sends
    // nothing away.
    ModelChoice defaultChoice() const {
        if (analyzerAvailable && !v2Present && !v3Present) return ModelChoice(AIProvider::systemSpeechAnalyzer, "auto");
        if (v2Present && !v3Present) return ModelChoice(AIProvider::whisper, "v2");
        if (v3Present) return ModelChoice(AIProvider::whisper, "v3");
        return ModelChoice(AIProvider::onDevice, "auto");
    }

    bool operator==(const TranscriptionEngines&) const = default;
};

}  // namespace nolt
