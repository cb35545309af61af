/*
 * Builds the common test steps from HelperProcess: each sends a request, reads up to its answer
 * and sorts what came. loadModel rests on load, and generate on collect. Events read here are gone
 * from the helper, so steps must follow the order in which answers arrive.
 */
#include "HelperSteps.h"

#include <gtest/gtest.h>

namespace nolt::test {

std::string Generation::streamed() const {
    std::string text;
    for (const std::string& token : tokens) {
        text += token;
    }
    return text;
}

// Consumes the first event, so it has to run before other reads; otherwise the ready event would
// turn up among the events of the first request.
bool expectReady(HelperProcess& helper) {
    const std::optional<LLMEvent> ready = helper.nextEvent();
    const bool isReady = ready && std::holds_alternative<LLMEventBody::Ready>(ready->body.value);
    EXPECT_TRUE(isReady) << "no ready event; standard error: " << helper.standardError();
    return isReady;
}

LLMEvent load(HelperProcess& helper, const std::string& id, const std::string& path, int64_t contextTokens) {
    helper.send(request(id, LLMLoadRequest{path, contextTokens, -1, false, std::nullopt}));
    std::vector<LLMEvent> events = helper.eventsUntilAnswer(id);
    // After a time-out this is just the last event seen, or a default one if there was none, so
    // callers must check its type as loadModel does.
    return events.empty() ? LLMEvent{} : events.back();
}

std::optional<LLMLoadedInfo> loadModel(HelperProcess& helper, const std::string& id, std::string_view model,
                                       int64_t contextTokens) {
    const LLMEvent answer = load(helper, id, testModelPath(model), contextTokens);
    if (const auto* loaded = std::get_if<LLMLoadedInfo>(&answer.body.value)) {
        return *loaded;
    }
    ADD_FAILURE() << "the load of " << model
                  << " was not answered with loaded; standard error: " << helper.standardError();
    return std::nullopt;
}

LLMGenerateRequest generateRequest(int64_t maxTokens, std::vector<std::string> stop, std::string user) {
    return LLMGenerateRequest{"You write meeting notes.", std::move(user), maxTokens, std::move(stop), 0, 42};
}

Generation collect(HelperProcess& helper, const std::string& id) {
    Generation generation;
    for (const LLMEvent& event : helper.eventsUntilAnswer(id)) {
        // The id is checked first, so the done or error of another request is never taken for this
        // one. A token of "1", a health answer to "h" and the done of "1" give one token, one
        // other event and `done`. If no answer comes, `done` and `error` both stay empty.
        if (event.id != id) {
            generation.otherEvents.push_back(event);
        } else if (const auto* token = std::get_if<LLMEventBody::Token>(&event.body.value)) {
            EXPECT_FALSE(token->text.empty()) << "a token event without text";
            generation.tokens.push_back(token->text);
        } else if (const auto* done = std::get_if<LLMEventBody::Done>(&event.body.value)) {
            generation.done = *done;
        } else if (const auto* error = std::get_if<LLMEventBody::Error>(&event.body.value)) {
            generation.error = *error;
        } else {
            // A generation may be answered only by done or error; another kind of event under its
            // id fails the test.
            ADD_FAILURE() << "generation " << id << " answered with " << event.body.name();
        }
    }
    return generation;
}

Generation generate(HelperProcess& helper, const std::string& id, const LLMGenerateRequest& generateRequest) {
    helper.send(request(id, generateRequest));
    return collect(helper, id);
}

}  // namespace nolt::test
