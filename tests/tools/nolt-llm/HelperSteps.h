// The steps most nolt-llm tests take: read the ready line, load a generated model, run one
// generation and collect its token events and its answer.
#pragma once

#include "HelperProcess.h"

#include <optional>
#include <string>
#include <vector>

namespace nolt::test {

// What a generation produced: the texts of its token events in order, and its "done" event
// (none when it was answered with an error, which is then in `error`).
struct Generation {
    std::vector<std::string> tokens;
    std::optional<LLMEventBody::Done> done;
    std::optional<LLMEventBody::Error> error;
    std::vector<LLMEvent> otherEvents;  // events of other requests seen meanwhile

    std::string streamed() const;
};

// Reads the ready event; false (with a test failure) when the first line is something else.
bool expectReady(HelperProcess& helper);

// Sends a load of the named test model and returns its answer.
LLMEvent load(HelperProcess& helper, const std::string& id, const std::string& path, int64_t contextTokens);
// The same, expecting "loaded".
std::optional<LLMLoadedInfo> loadModel(HelperProcess& helper, const std::string& id, std::string_view model,
                                       int64_t contextTokens);

LLMGenerateRequest generateRequest(int64_t maxTokens, std::vector<std::string> stop = {},
                                   std::string user = "Write the notes.");

// Collects the events of generation `id` (already sent) up to its answer.
Generation collect(HelperProcess& helper, const std::string& id);
Generation generate(HelperProcess& helper, const std::string& id, const LLMGenerateRequest& request);

}  // namespace nolt::test
