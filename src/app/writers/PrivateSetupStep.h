// One step of the private AI setup: what it does (its kind, with the values it needs), the
// line shown for it, and where it stands. A step's identifier is its kind's name, so a list
// of steps keeps each row while titles and states change; a plan holds at most one step of
// each kind. A plain value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/model/ModelChoice.h"

namespace nolt {

struct PrivateSetupStep {
    struct Kind {
        enum class Case {
            transcription,         // load the neural transcription model of `choice`, downloading it when needed
            systemSpeechAnalyzer,  // the platform speech analyzer's model
            writerRuntime,         // check that the local Ollama service is installed and running
            writerModel,           // download `name` (an Ollama tag) through the service
            embeddedModel,         // download and check the built-in writer's model `name` (its engine id)
            verify,                // write a short test note with `choice`
        };
        Case kind = Case::verify;
        ModelChoice choice;
        std::string name;
        // Gigabytes to download, for the title.
        double downloadGB = 0;

        bool operator==(const Kind&) const = default;
    };

    struct State {
        enum class Case { pending, running, done, failed, needsAction };
        Case kind = Case::pending;
        // What happens now (running), the outcome (done), the error's sentence (failed), what
        // the person must do (needsAction).
        std::string text;
        // For running: how much is done, from 0 to 1, when known.
        std::optional<double> fraction;

        static State pending() { return {}; }
        static State running(std::string text, std::optional<double> fraction = std::nullopt) {
            return {Case::running, std::move(text), fraction};
        }
        static State done(std::string text) { return {Case::done, std::move(text), std::nullopt}; }
        static State failed(std::string text) { return {Case::failed, std::move(text), std::nullopt}; }
        static State needsAction(std::string text) { return {Case::needsAction, std::move(text), std::nullopt}; }

        bool operator==(const State&) const = default;
    };

    Kind kind;
    std::string title;
    State state;

    // "transcription", "appleSpeech", "writerRuntime", "writerModel", "embeddedModel" or "verify".
    std::string_view id() const;

    bool operator==(const PrivateSetupStep&) const = default;
};

}  // namespace nolt
