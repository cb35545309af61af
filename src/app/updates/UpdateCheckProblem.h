// What went wrong with an update check, in the few kinds the person is told about, and how it
// is told: an alert only for a check the person started, nothing for an automatic one. Refusals
// of the updater's own gate and "no update is available" are not problems. Pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/updates/UpdateError.h"

namespace nolt {

enum class UpdateCheckProblem { cannotConnect, notPublished, feedUnreadable, notVerified, other };

namespace UpdateCheckProblems {

struct Alert {
    std::string title;
    std::string message;
    bool operator==(const Alert&) const = default;
};
struct Silent {
    bool operator==(const Silent&) const = default;
};
using Presentation = std::variant<Alert, Silent>;

// The case name, also the text form in console lines: "cannotConnect", ...
std::string_view caseName(UpdateCheckProblem problem);

// The error and the errors it came from, outermost first, at most 8.
std::vector<const UpdateError*> errorChain(const UpdateError& error);
// Three digits in parentheses at the very end of the description (white space after them
// allowed): that number; otherwise none.
std::optional<int> httpStatus(const UpdateError& error);
std::optional<UpdateCheckProblem> classify(const UpdateError& error);
// `host` is the update feed's host name, named by the connection alert.
Presentation presentation(UpdateCheckProblem problem, bool userInitiated, std::string_view host);

}  // namespace UpdateCheckProblems

}  // namespace nolt
