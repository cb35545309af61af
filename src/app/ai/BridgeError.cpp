/*
 * Turns each kind of failure into the sentence shown to the person. The factories fill in only the
 * field their kind needs, and message() reads that field back according to `kind`, so a kind and
 * its field have to be set together. limitText() supplies the time limit's wording for the
 * timed-out sentence.
 */
#include "app/ai/BridgeError.h"

#include "app/ai/SubscriptionClient.h"

#include <cmath>

#include "core/text/CountText.h"
#include "core/text/NumberWords.h"

namespace nolt {

BridgeError BridgeError::failed(std::string name, std::int32_t exitCode) {
    BridgeError error = of(Kind::failed, std::move(name));
    error.exitCode = exitCode;
    return error;
}

BridgeError BridgeError::timedOut(std::string name, double limitSeconds) {
    BridgeError error = of(Kind::timedOut, std::move(name));
    error.limitSeconds = limitSeconds;
    return error;
}

std::string BridgeError::limitText() const {
    // Rounds to whole seconds and never goes below 1, so a limit of 0 reads as a second and not as
    // zero minutes. For example, 59.6 becomes 60 and is told in minutes, 300 is five minutes, and
    // 90 stays in seconds because it is not a multiple of 60.
    const auto seconds = static_cast<std::int64_t>(std::max(1.0, std::round(limitSeconds)));
    if (seconds % 60 == 0) {
        const int minutes = static_cast<int>(seconds / 60);
        return NumberWords::words(minutes) + " " + CountText::noun(minutes, "minute");
    }
    return CountText::counted(seconds, "second");
}

std::string BridgeError::message() const {
    switch (kind) {
        case Kind::missingCLI: return "Install the official " + name + " CLI or set its path in Settings.";
        case Kind::wrongAuthentication:
            return "Sign in to the official " + name + " CLI with your subscription, then try again.";
        case Kind::timedOut: return name + " did not finish within " + limitText() + ".";
        case Kind::failed:
            return name + " exited with code " + std::to_string(exitCode) +
                   ". Check your subscription login and usage limits.";
        case Kind::invalidOutput: return name + " returned an unreadable result. Try updating its CLI.";
        case Kind::promptTooLong:
            return "The instructions are too long to hand to " + name + " (its limit is " +
                   std::to_string(SubscriptionClient::argumentLimitKiB) + " KB). Shorten them, then try again.";
        case Kind::stopped: return name + " was stopped.";
        // of() leaves `fileError` and `launchError` unset, so these two kinds each need a sentence
        // of their own to fall back on.
        case Kind::workingFolder: return fileError ? fileError->message() : "Nolt could not make a working folder.";
        case Kind::launch: return launchError ? launchError->message() : "Nolt could not start " + name + ".";
    }
    return {};
}

}  // namespace nolt
