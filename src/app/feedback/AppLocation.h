// Where a copy of Nolt lies, in the kinds that decide whether moving it would help, with the
// places of this system: programs installed for everyone (/opt, /usr), programs of the person
// (~/Applications, ~/.local), a read-only temporary mount that runs a packed program in place
// (an AppImage's /tmp/.mount_ folder), a removable disk or image (/media, /run/media), the
// Downloads folder, the Desktop, or elsewhere. Pure apart from the volume probe it is given.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/diagnostics/ConstantText.h"

namespace nolt {

struct AppLocation {
    enum class Kind { applications, userApplications, translocated, diskImage, downloads, desktop, other };
    // The mount point of the removable disk or image that holds a path, or none.
    using VolumeProbe = std::function<std::optional<std::string>(std::string_view path)>;

    Kind kind = Kind::other;
    std::string originalPath;
    Kind originalKind = Kind::other;
    bool needsMove = false;
    std::optional<std::string> volumeToEject;
    bool trashOriginal = false;

    // The stored and logged name: "applications", "userApplications", ...
    static ConstantText caseName(Kind kind);
    // The first matching rule decides; tests are exact, case-sensitive tests on the path as
    // given; one trailing "/" of `home` is ignored.
    static Kind kindOf(std::string_view path, std::string_view home, const VolumeProbe& volume);
    // `original` is the packed program's own path when the running copy is a temporary mount of
    // it.
    static AppLocation classify(std::string_view bundlePath, std::optional<std::string_view> original,
                                std::string_view home, const VolumeProbe& volume);

    bool operator==(const AppLocation&) const = default;
};

}  // namespace nolt
