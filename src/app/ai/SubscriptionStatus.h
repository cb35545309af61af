// Whether each subscription tool is installed and signed in, and with what, for the AI setup
// and its health check: the two tools as data (SubscriptionProduct), the states of one check
// (SubscriptionState), the check and the reading of a tool's status output
// (SubscriptionStatusMapper), and the headline and guidance shown for each state. A check runs
// the tool through SubscriptionClient: the same search, runner and output.
//
// Values and pure functions are usable from any thread; check() is a Task (see
// SubscriptionClient for its thread).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/ai/SubscriptionClient.h"
#include "core/async/Task.h"
#include "core/model/AIProvider.h"

namespace nolt {

struct SubscriptionState {
    struct SignedOut {
        std::string path;
        bool operator==(const SignedOut&) const = default;
    };
    struct WrongSignIn {
        std::string path;
        std::string method;
        bool operator==(const WrongSignIn&) const = default;
    };
    struct SignedIn {
        std::string path;
        std::optional<std::string> plan;
        bool operator==(const SignedIn&) const = default;
    };
    struct Unknown {
        std::string sentence;
        bool operator==(const Unknown&) const = default;
    };
    struct Checking {
        bool operator==(const Checking&) const = default;
    };
    struct NotInstalled {
        bool operator==(const NotInstalled&) const = default;
    };

    std::variant<SignedOut, WrongSignIn, SignedIn, Unknown, Checking, NotInstalled> value;

    bool operator==(const SubscriptionState&) const = default;
};

struct SubscriptionProduct {
    AIProvider provider;
    std::string name;
    std::string command;
    std::vector<std::string> statusArguments;
    std::string signInCommand;
    std::string installCommand;
    std::string installPage;
    std::string company;

    static const SubscriptionProduct& claude();
    static const SubscriptionProduct& codex();
    static std::vector<SubscriptionProduct> all();

    // "<name> — signed in with Max", "<name> — checking…", ...
    std::string headline(const SubscriptionState& state) const;
    // What to do next; none when nothing is to be done.
    std::optional<std::string> guidance(const SubscriptionState& state) const;

    bool operator==(const SubscriptionProduct&) const = default;
};

namespace SubscriptionStatusMapper {

// Finds and asks the tool; never fails (a missing tool is notInstalled, a run that cannot start
// or does not end within 15 s is unknown with its sentence).
Task<SubscriptionState> check(SubscriptionClient& client, SubscriptionProduct product, std::string override);

SubscriptionState map(const SubscriptionProduct& product, const std::optional<std::string>& executable,
                      const std::optional<SubscriptionClient::CLIOutput>& output,
                      const std::optional<std::string>& failure);

// "max" gives "Max", " plus " gives "Plus"; blank or absent gives none.
std::optional<std::string> planName(const std::optional<std::string>& text);

}  // namespace SubscriptionStatusMapper

}  // namespace nolt
