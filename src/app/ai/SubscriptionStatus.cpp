/*
 * Asks a subscription tool's own command line whether someone is signed in, and turns the answer
 * into a state and wording for the person. check() finds the command, runs its status arguments
 * and passes the output to map(), which picks a reader by provider: Claude's output is read as
 * JSON, Codex's as plain text. The state then goes to headline() and guidance(), which word it for
 * display. No result is kept between calls; the two product descriptions are constants that the
 * calls share.
 */
#include "app/ai/SubscriptionStatus.h"

#include "core/json/JSONDocument.h"
#include "core/text/CaseMapping.h"
#include "core/text/Whitespace.h"

namespace nolt {
namespace {

using State = SubscriptionState;

// The ways of signing in that bill something other than a subscription, as people call them.
std::string readableMethod(std::string_view method) {
    // The phrases carry their article because headline() puts them straight after "signed in
    // with". An unlisted method passes through as it stands, so "sso" would read "signed in with
    // sso, not a subscription".
    if (method == "api_key" || method == "apiKey" || method == "console") return "an API key";
    if (method == "bedrock" || method == "vertex" || method == "foundry") return "a cloud account";
    return std::string(method);
}

// Both sides are folded, so callers can write the phrase in its natural case.
bool containsCaseless(const std::string& text, std::string_view phrase) {
    return CaseMapping::caseFolded(text).find(CaseMapping::caseFolded(phrase)) != std::string::npos;
}

// A readable JSON object outranks the exit code: a run that exits with 1 but prints an object is
// still judged by its fields.
State mapClaude(const SubscriptionProduct& product, const std::string& path,
                const SubscriptionClient::CLIOutput& output) {
    auto document = JSONDocument::parse(output.output);
    std::optional<JSONObject> object;
    if (document) {
        if (auto root = document->root().object()) object = *root;
    }
    if (!object) {
        // Without an object the exit code decides. Exit 1 with empty output counts as signed out,
        // while exit 0 with unreadable text is Unknown, because the tool claimed success but said
        // nothing usable.
        if (output.exitCode != 0) return {State::SignedOut{path}};
        return {State::Unknown{product.name + " gave an unexpected status. Try updating it."}};
    }
    const std::optional<JSONElement> loggedIn = object->find("loggedIn");
    // Anything but a JSON true means signed out: a missing field, false, or the string "true". The
    // kind is tested first because value() is then taken without another check.
    if (!loggedIn || loggedIn->kind() != JSONKind::boolean || !loggedIn->boolean().value())
        return {State::SignedOut{path}};
    const std::optional<JSONElement> method = object->find("authMethod");
    const std::string_view methodText =
        method && method->kind() == JSONKind::string ? method->string().value() : std::string_view();
    // A missing or non-string plan does not undo the sign-in. The plan stays none and the headline
    // leaves it out.
    if (methodText == SubscriptionClient::claudeSubscriptionSignIn) {
        const std::optional<JSONElement> type = object->find("subscriptionType");
        std::optional<std::string> plan;
        if (type && type->kind() == JSONKind::string) plan = std::string(type->string().value());
        return {State::SignedIn{path, SubscriptionStatusMapper::planName(plan)}};
    }
    // A missing, non-string or empty method ends here. Passed on to readableMethod() it would
    // leave a gap in the headline after "signed in with".
    if (methodText.empty()) return {State::WrongSignIn{path, "another method"}};
    return {State::WrongSignIn{path, readableMethod(methodText)}};
}

// Judges by wording alone and ignores the exit code. "Logged in using an API key" gives
// WrongSignIn; "Not logged in" contains "logged in" but no "API key", so it gives SignedOut.
State mapCodex(const std::string& path, const SubscriptionClient::CLIOutput& output) {
    // The two streams are joined so that the wording is found whichever one the tool prints it on.
    const std::string text = output.output + output.errorOutput;
    if (containsCaseless(text, "Logged in using ChatGPT")) return {State::SignedIn{path, std::nullopt}};
    if (containsCaseless(text, "API key") && containsCaseless(text, "logged in")) {
        return {State::WrongSignIn{path, "an API key"}};
    }
    return {State::SignedOut{path}};
}

}  // namespace

// The static is built once, on the first call and safely across threads, and the reference stays
// valid while the program runs. The designated initialisers must keep the order of the struct's
// members.
const SubscriptionProduct& SubscriptionProduct::claude() {
    static const SubscriptionProduct product{.provider = AIProvider::claudeSubscription,
                                             .name = "Claude Code",
                                             .command = "claude",
                                             .statusArguments = {"auth", "status"},
                                             .signInCommand = "claude auth login",
                                             .installCommand = "curl -fsSL https://claude.ai/install.sh | bash",
                                             .installPage = "https://docs.anthropic.com/en/docs/claude-code/setup",
                                             .company = "Anthropic"};
    return product;
}

const SubscriptionProduct& SubscriptionProduct::codex() {
    static const SubscriptionProduct product{.provider = AIProvider::codexSubscription,
                                             .name = "Codex (ChatGPT)",
                                             .command = "codex",
                                             .statusArguments = {"login", "status"},
                                             .signInCommand = "codex login",
                                             .installCommand = "npm install -g @openai/codex",
                                             .installPage = "https://developers.openai.com/codex/cli",
                                             .company = "OpenAI"};
    return product;
}

// Gives copies, Claude first, so a caller can change its list without touching the shared
// constants.
std::vector<SubscriptionProduct> SubscriptionProduct::all() { return {claude(), codex()}; }

// The visitor has one overload per alternative and no catch-all, so a new state does not compile
// until it is worded here. The result has no full stop; callers add their own punctuation.
std::string SubscriptionProduct::headline(const SubscriptionState& state) const {
    struct Visitor {
        std::string operator()(const State::SignedOut&) const { return " — installed, not signed in"; }
        std::string operator()(const State::WrongSignIn& s) const {
            return " — signed in with " + s.method + ", not a subscription";
        }
        std::string operator()(const State::SignedIn& s) const {
            return s.plan ? " — signed in with " + *s.plan : " — signed in";
        }
        std::string operator()(const State::Unknown&) const { return " — couldn't check"; }
        std::string operator()(const State::Checking&) const { return " — checking…"; }
        std::string operator()(const State::NotInstalled&) const { return " — not installed"; }
    };
    return name + std::visit(Visitor{}, state.value);
}

// The sign-in sentences end in a colon because they lead into a command that is not part of the
// returned text. SignedIn and Checking match no branch and give none.
std::optional<std::string> SubscriptionProduct::guidance(const SubscriptionState& state) const {
    if (std::holds_alternative<State::SignedOut>(state.value)) {
        return provider == AIProvider::claudeSubscription
                   ? "Run this in a terminal and sign in with your Claude account:"
                   : "Run this in a terminal and sign in with your ChatGPT account:";
    }
    if (std::holds_alternative<State::WrongSignIn>(state.value)) {
        return "Nolt only uses a subscription sign-in, so an API key is never billed by surprise. Sign in again with "
               "your plan:";
    }
    // The stored sentence needs its own full stop, since another sentence is appended to it:
    // "Claude Code gave an unexpected status. Try updating it. Choose Check again."
    if (const auto* unknown = std::get_if<State::Unknown>(&state.value))
        return unknown->sentence + " Choose Check again.";
    if (std::holds_alternative<State::NotInstalled>(state.value)) {
        return "Install it in a terminal, sign in, then choose Check again.";
    }
    return std::nullopt;
}

namespace SubscriptionStatusMapper {

// The product and the override are taken by value so that they live in the coroutine's frame
// across the co_await. The client is a reference and must outlive the task.
Task<SubscriptionState> check(SubscriptionClient& client, SubscriptionProduct product, std::string override) {
    auto executable = client.resolve(product.command, override);
    if (!executable) co_return State{State::NotInstalled{}};
    auto output = co_await client.run(*executable, product.name, product.statusArguments, std::nullopt,
                                      SubscriptionClient::statusTimeout);
    if (!output) co_return State{State::Unknown{output.error().message()}};
    // The failure argument is none because a failed run has already returned above.
    co_return map(product, executable->string(), *output, std::nullopt);
}

// The order of the tests sets the priority: no executable beats a failure, and a failure beats any
// output given with it. Every provider other than the Claude subscription is read as Codex.
SubscriptionState map(const SubscriptionProduct& product, const std::optional<std::string>& executable,
                      const std::optional<SubscriptionClient::CLIOutput>& output,
                      const std::optional<std::string>& failure) {
    if (!executable) return {State::NotInstalled{}};
    if (failure) return {State::Unknown{*failure}};
    if (!output) return {State::Unknown{product.name + " didn't report its sign-in status."}};
    if (product.provider == AIProvider::claudeSubscription) return mapClaude(product, *executable, *output);
    return mapCodex(*executable, *output);
}

std::optional<std::string> planName(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    // Lower-casing comes before the comparisons, so "MAX" and " max " both give "Max".
    const std::string plan = CaseMapping::lowercased(Whitespace::trimmed(*text, Whitespace::Set::horizontal));
    if (plan.empty()) return std::nullopt;
    if (plan == "pro") return "Pro";
    if (plan == "max") return "Max";
    if (plan == "team") return "Team";
    if (plan == "enterprise") return "Enterprise";
    std::string words;
    // Cases each space-separated word and puts the spaces back. With "max plus" the first pass
    // takes the 3 characters before the space and moves start to 4; the second finds no space, so
    // substr runs to the end of the text, and the loop stops.
    for (std::size_t start = 0;;) {
        const std::size_t space = plan.find(' ', start);
        words += CaseMapping::nameCased(std::string_view(plan).substr(start, space - start));
        if (space == std::string::npos) break;
        words += ' ';
        start = space + 1;
    }
    return words;
}

}  // namespace SubscriptionStatusMapper

}  // namespace nolt
