// The rules behind putting Nolt where it belongs: how an installed build compares with an
// incoming one (also the updater's rule for "newer"), the question asked before an installed
// copy is replaced, and the launch check's verdict. On Linux the desktop installs programs
// from packages or the person keeps them where they like, so the launch check never needs to
// move anything: it answers `notNeeded` and asks nothing. Pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/feedback/BundleVersion.h"

namespace nolt::AppPlacement {

enum class BuildComparison { incomingNewer, sameBuild, installedNewer, unknown };
enum class SkipReason { notNeeded, suppressed, busy, debugBuild };

struct ReplacePrompt {
    std::string messageText;
    std::string informativeText;
    // In order; the first is the default.
    std::vector<std::string> buttons;
    bool isDowngrade = false;
    bool operator==(const ReplacePrompt&) const = default;
};

// Runs of digits compare as numbers ("1.2.10" follows "1.2.9", "100" follows "99"), other
// characters by their bytes. A missing or empty build is `unknown`.
BuildComparison compareBuilds(const std::optional<std::string>& installed, const std::optional<std::string>& incoming);

// `folder` holds the installed copy; `home` is abbreviated to "~" in it.
ReplacePrompt replacePrompt(std::string_view folder, std::string_view home, const BundleVersion& installed,
                            const BundleVersion& incoming);

// Why the launch check asks nothing on this system.
constexpr SkipReason launchCheck() { return SkipReason::notNeeded; }

}  // namespace nolt::AppPlacement
