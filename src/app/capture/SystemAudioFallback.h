// Which fallback a running recording is on: the standard recorder took over from the failed
// per-application engine, or neither worked and only the microphone records. Its notice is the
// sentence shown while and after recording. A plain value: any thread.
#pragma once

#include <optional>
#include <string>

#include "app/capture/SystemAudioTapFailure.h"

namespace nolt {

struct SystemAudioFallback {
    // Why the standard recorder could not take over: it failed with this text, or it was not
    // allowed (the plan had none, or the sound server offers no output to record).
    struct StandardEngineProblem {
        std::optional<std::string> failed;  // none: not permitted

        static StandardEngineProblem failedWith(std::string message) { return {std::move(message)}; }
        static StandardEngineProblem notPermitted() { return {}; }
        bool operator==(const StandardEngineProblem&) const = default;
    };

    enum class Kind { standardEngine, microphoneOnly };

    Kind kind = Kind::standardEngine;
    SystemAudioTapFailure tap;
    StandardEngineProblem standard;  // microphoneOnly only

    static SystemAudioFallback standardEngine(SystemAudioTapFailure tap) { return {Kind::standardEngine, tap, {}}; }
    static SystemAudioFallback microphoneOnly(SystemAudioTapFailure tap, StandardEngineProblem standard) {
        return {Kind::microphoneOnly, tap, std::move(standard)};
    }

    std::string notice() const;
    // Why system audio is not recorded; none for the standard-engine fallback.
    std::optional<std::string> systemAudioReason() const;

    bool operator==(const SystemAudioFallback&) const = default;
};

}  // namespace nolt
