// This computer's writers as a test sets them: the writer fallback may offer `environment`, and
// the built-in model "gemma" is named "Gemma 4" (any other id names itself). One thread (the
// caller's).
#pragma once

#include <string>

#include "app/pipeline/LocalWriterFacts.h"

namespace nolt::test {

class FakeLocalWriterFacts final : public LocalWriterFacts {
public:
    WriterFallbackEnvironment environment;

    Task<WriterFallbackEnvironment> fallbackEnvironment() override { co_return environment; }
    std::string builtInWriterName(const std::string& id) const override {
        return id == "gemma" ? std::string("Gemma 4") : id;
    }
};

}  // namespace nolt::test
