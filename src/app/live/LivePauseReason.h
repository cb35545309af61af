// Why one source's live transcript paused, with the sentence the person reads inside notices
// and the status line. Two reasons are final (the state machine never retries them): a language
// the engine has no model for, and a missing model. A plain value.
#pragma once

#include <string>

namespace nolt {

struct LivePauseReason {
    enum class Kind {
        unsupportedLanguage,
        recognizerFailed,
        modelMissing,
        fellBehind,
        stalled,
        noResults,
        recognizerStopped
    };

    Kind kind = Kind::recognizerFailed;
    // The language identifier for unsupportedLanguage, the error's description for
    // recognizerFailed; empty otherwise.
    std::string text;

    static LivePauseReason of(Kind kind) { return {kind, {}}; }

    bool isFinal() const { return kind == Kind::unsupportedLanguage || kind == Kind::modelMissing; }
    std::string message() const;
    // The current locale's name of a language identifier, else the identifier itself.
    static std::string languageName(const std::string& identifier);

    bool operator==(const LivePauseReason&) const = default;
};

}  // namespace nolt
