/*
 * Turns an update error into one of a few problems, and the problem into an alert or silence.
 * classify() looks at the outermost error's domain first and searches the chain of causes only for
 * framework errors. An empty result from it means there is nothing to report, which differs from
 * `other`. presentation() then decides from the problem and from who started the check.
 */
#include "app/updates/UpdateCheckProblem.h"

namespace nolt::UpdateCheckProblems {

namespace {
constexpr std::size_t maxChain = 8;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string_view caseName(UpdateCheckProblem problem) {
    switch (problem) {
        case UpdateCheckProblem::cannotConnect: return "cannotConnect";
        case UpdateCheckProblem::notPublished: return "notPublished";
        case UpdateCheckProblem::feedUnreadable: return "feedUnreadable";
        case UpdateCheckProblem::notVerified: return "notVerified";
        case UpdateCheckProblem::other: return "other";
    }
    return "other";
}

// The pointers refer to `error` and the causes it owns, so they are valid only while `error`
// lives. The result holds at least `error` itself, and causes beyond the limit are left out.
std::vector<const UpdateError*> errorChain(const UpdateError& error) {
    std::vector<const UpdateError*> chain{&error};
    while (chain.size() < maxChain && chain.back()->underlying) chain.push_back(chain.back()->underlying.get());
    return chain;
}

std::optional<int> httpStatus(const UpdateError& error) {
    std::string_view text = error.description;
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    // The shortest match is five characters, such as "(404)"; this test also keeps the substr()
    // below in range.
    if (text.size() < 5 || text.back() != ')') return std::nullopt;
    const std::string_view inside = text.substr(text.size() - 5, 5);
    // Exactly three digits count: "Not found (404)" gives 404, while "(99)" and "(1404)" give
    // none.
    if (inside[0] != '(' || !isDigit(inside[1]) || !isDigit(inside[2]) || !isDigit(inside[3])) return std::nullopt;
    return (inside[1] - '0') * 100 + (inside[2] - '0') * 10 + (inside[3] - '0');
}

std::optional<UpdateCheckProblem> classify(const UpdateError& error) {
    using Domain = UpdateError::Domain;
    // Only the outermost domain is tested here; an updater error deeper in the chain does not
    // silence the problem.
    if (error.domain == Domain::updater) return std::nullopt;
    if (error.domain == Domain::network) return UpdateCheckProblem::cannotConnect;
    if (error.domain != Domain::framework) return UpdateCheckProblem::other;
    const std::vector<const UpdateError*> chain = errorChain(error);
    for (const UpdateError* link : chain) {
        // Covers unpackFailed, signatureFailed and validationFailed, so it relies on those codes
        // staying next to each other, 3000 to 3002. It runs before the outer code is read: a
        // downloadFailed caused by a validationFailed is reported as notVerified, not as a
        // connection problem.
        if (link->domain == Domain::framework && link->code >= UpdateError::unpackFailed &&
            link->code <= UpdateError::validationFailed) {
            return UpdateCheckProblem::notVerified;
        }
    }
    if (error.code == UpdateError::feedUnreadable) return UpdateCheckProblem::feedUnreadable;
    if (error.code == UpdateError::noUpdate) return std::nullopt;
    if (error.code == UpdateError::feedLoadFailed || error.code == UpdateError::downloadFailed) {
        for (const UpdateError* link : chain) {
            const std::optional<int> status = httpStatus(*link);
            // The outermost error that carries a status decides; errors without one are passed
            // over.
            if (!status) continue;
            if (*status == 403 || *status == 404 || *status == 410) return UpdateCheckProblem::notPublished;
            // Any other status ends the search as well: a 500 gives cannotConnect even if a deeper
            // error says 404.
            return UpdateCheckProblem::cannotConnect;
        }
        return UpdateCheckProblem::cannotConnect;
    }
    // installFailed ends here, as do unknown framework codes.
    return UpdateCheckProblem::other;
}

Presentation presentation(UpdateCheckProblem problem, bool userInitiated, std::string_view host) {
    // Comes before the switch, so an automatic check stays silent for each kind of problem.
    if (!userInitiated) return Silent{};
    switch (problem) {
        case UpdateCheckProblem::cannotConnect:
            return Alert{"Couldn't reach " + std::string(host), "Check your connection and try again."};
        case UpdateCheckProblem::notPublished:
            return Alert{"No updates are published yet", "You have the latest version of Nolt."};
        case UpdateCheckProblem::feedUnreadable:
            return Alert{"Couldn't read the update list",
                         "If this Wi-Fi network needs you to sign in, sign in and try again."};
        case UpdateCheckProblem::notVerified:
            return Alert{"The update couldn't be verified", "Nolt didn't install it. Try again later."};
        case UpdateCheckProblem::other: return Alert{"Couldn't check for updates", "Try again later."};
    }
    return Silent{};
}

}  // namespace nolt::UpdateCheckProblems
