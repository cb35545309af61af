// What the AI setup asks of this computer's engines: the local plan as things stand (what is
// downloaded or half downloaded, the free disk), whether an ollama program is installed, a
// download fix of the health check carried out (the speech model, an Ollama model, a built-in
// writer model), and the display name of a built-in writer model. This computer's engines
// answer it (LocalAIEngines).
//
// Threads: main thread.
#pragma once

#include <string>

#include "app/aisetup/AIHealthCheck.h"
#include "app/speech/LocalAIPlan.h"
#include "core/async/Task.h"

namespace nolt {

class LocalEngineSetup {
public:
    virtual ~LocalEngineSetup() = default;

    virtual LocalAIPlan localPlan() const = 0;
    virtual bool ollamaInstalled() const = 0;
    // Ends when the download did; its failure shows in the check that follows, not here.
    virtual Task<void> downloadFix(AIHealthFix fix) = 0;
    // Without its note; the id itself when unknown.
    virtual std::string builtInWriterName(const std::string& id) const = 0;
};

}  // namespace nolt
