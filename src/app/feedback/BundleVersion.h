// The version of a copy of Nolt, as shown and compared: its version text and its build, either
// possibly unknown. Plain value.
#pragma once

#include <optional>
#include <string>

namespace nolt {

struct BundleVersion {
    std::optional<std::string> version;
    std::optional<std::string> build;

    // "1.4 (52)"; "?" stands for a missing part: "? (?)".
    std::string display() const { return version.value_or("?") + " (" + build.value_or("?") + ")"; }

    bool operator==(const BundleVersion&) const = default;
};

}  // namespace nolt
