// The state of one API key field in the AI setup: what the last check of a pasted key found,
// or where the field stands (not checked, checking, saved). message() is the sentence shown
// under the field. A plain value.
#pragma once

#include <string>

namespace nolt {

struct APIKeyState {
    // How long a key check waits for the provider's answer, which the timed-out sentence states.
    static constexpr int answerSeconds = 10;

    enum class Kind {
        valid,          // `modelCount` models are listed for the key
        invalid,        // the provider refused the key: `reason`
        networkError,   // the provider could not be reached: `reason`
        providerError,  // the provider answered with a failure of its own: `reason`
        empty,
        unchecked,
        checking,
        rateLimited,
        timedOut,
        saved,
    };

    Kind kind = Kind::unchecked;
    int modelCount = 0;
    std::string reason;

    static APIKeyState of(Kind kind) { return APIKeyState{kind, 0, {}}; }
    static APIKeyState valid(int modelCount) { return APIKeyState{Kind::valid, modelCount, {}}; }
    static APIKeyState withReason(Kind kind, std::string reason) { return APIKeyState{kind, 0, std::move(reason)}; }

    std::string message() const;

    bool operator==(const APIKeyState&) const = default;
};

}  // namespace nolt
