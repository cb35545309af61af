// What the note writer's fallback question needs to know of this computer's writers: what it
// may offer now, and how a built-in writer model is named. The pipeline asks it; the local
// engines answer it (LocalAIEngines).
//
// Threads: main thread.
#pragma once

#include <string>

#include "app/ai/WriterFallback.h"
#include "core/async/Task.h"

namespace nolt {

class LocalWriterFacts {
public:
    virtual ~LocalWriterFacts() = default;

    // The Ollama service's models and the downloaded built-in writer models.
    virtual Task<WriterFallbackEnvironment> fallbackEnvironment() = 0;
    // The built-in writer model's display name; the id itself when unknown.
    virtual std::string builtInWriterName(const std::string& id) const = 0;
};

}  // namespace nolt
