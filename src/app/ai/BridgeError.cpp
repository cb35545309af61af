#include "app/ai/BridgeError.h"

#include "app/ai/SubscriptionClient.h"

namespace nolt {

BridgeError BridgeError::failed(std::string name, std::int32_t exitCode) {
    BridgeError error = of(Kind::failed, std::move(name));
    error.exitCode = exitCode;
    return error;
}

std::string BridgeError::message() const {
    switch (kind) {
        case Kind::missingCLI: return "Install the official " + name + " CLI or set its path in Settings.";
        case Kind::wrongAuthentication:
            return "Sign in to the official " + name + " CLI with your subscription, then try again.";
        case Kind::timedOut: return name + " did not finish within " + SubscriptionClient::noteLimitText() + ".";
        case Kind::failed:
            return name + " exited with code " + std::to_string(exitCode) +
                   ". Check your subscription login and usage limits.";
        case Kind::invalidOutput: return name + " returned an unreadable result. Try updating its CLI.";
        case Kind::promptTooLong:
            return "The instructions are too long to hand to " + name + " (its limit is " +
                   std::to_string(SubscriptionClient::argumentLimitKiB) + " KB). Shorten them, then try again.";
        case Kind::stopped: return name + " was stopped.";
        case Kind::workingFolder: return fileError ? fileError->message() : "Nolt could not make a working folder.";
        case Kind::launch: return launchError ? launchError->message() : "Nolt could not start " + name + ".";
    }
    return {};
}

}  // namespace nolt
