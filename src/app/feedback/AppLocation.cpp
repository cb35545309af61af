/*
 * Sorts a path into a kind by its prefix and derives from the kind whether the copy needs moving.
 * classify calls kindOf for the running path and, when an original is given, again for that path;
 * the second result then decides about moving, ejecting and trashing. The volume probe is the one
 * outside source.
 */
#include "app/feedback/AppLocation.h"

namespace nolt {

namespace {
// The callers' child starts with "/", which marks the end of the home folder's name: with home
// "/home/u", the path "/home/u2/Downloads/x" leaves "2/Downloads/x" and does not match.
bool below(std::string_view path, std::string_view folder, std::string_view child) {
    return path.starts_with(folder) && path.substr(folder.size()).starts_with(child);
}
}  // namespace

ConstantText AppLocation::caseName(Kind kind) {
    switch (kind) {
        case Kind::applications: return "applications";
        case Kind::userApplications: return "userApplications";
        case Kind::translocated: return "translocated";
        case Kind::diskImage: return "diskImage";
        case Kind::downloads: return "downloads";
        case Kind::desktop: return "desktop";
        case Kind::other: return "other";
    }
    return "other";
}

AppLocation::Kind AppLocation::kindOf(std::string_view path, std::string_view home, const VolumeProbe& volume) {
    if (home.size() > 1 && home.ends_with('/')) home.remove_suffix(1);
    if (path.starts_with("/tmp/.mount_")) return Kind::translocated;
    if (path.starts_with("/media/") || path.starts_with("/run/media/")) {
        // The probe is tested first because calling an empty std::function throws. Without a mount
        // point the answer is other at once, and the home rules below are not tried.
        return volume && volume(path) ? Kind::diskImage : Kind::other;
    }
    if (path.starts_with("/opt/") || path.starts_with("/usr/")) return Kind::applications;
    if (below(path, home, "/Applications/") || below(path, home, "/.local/")) return Kind::userApplications;
    if (below(path, home, "/Downloads/")) return Kind::downloads;
    if (below(path, home, "/Desktop/")) return Kind::desktop;
    return Kind::other;
}

AppLocation AppLocation::classify(std::string_view bundlePath, std::optional<std::string_view> original,
                                  std::string_view home, const VolumeProbe& volume) {
    const Kind bundleKind = kindOf(bundlePath, home, volume);
    const bool translocated = original.has_value();
    const std::string_view path = translocated ? *original : bundlePath;
    const Kind effective = translocated ? kindOf(*original, home, volume) : bundleKind;
    AppLocation location;
    location.kind = translocated ? Kind::translocated : bundleKind;
    location.originalPath = std::string(path);
    location.originalKind = effective;
    switch (effective) {
        case Kind::applications:
        case Kind::userApplications: break;
        // Reached when the effective path is itself a temporary mount, as when no original is
        // given; originalPath then holds the mount's path.
        case Kind::translocated: location.needsMove = true; break;
        case Kind::diskImage:
            location.needsMove = true;
            if (volume) location.volumeToEject = volume(path);
            break;
        case Kind::downloads:
        case Kind::desktop:
            location.needsMove = true;
            location.trashOriginal = true;
            break;
        // A plain copy in an unlisted place stays where it is, but a packed program there that
        // runs through its mount needs the move.
        case Kind::other: location.needsMove = translocated || bundleKind == Kind::translocated; break;
    }
    return location;
}

}  // namespace nolt
