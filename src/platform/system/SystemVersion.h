// The operating system's version as a remembered recording setup compares it: major, minor and
// patch joined by full stops ("12.0.0"), from the VERSION_ID of os-release (its missing parts
// are 0), and its name for people to read. The kernel's version is left out on purpose: a
// kernel update must not send the person through the recording setup again. Without a
// readable VERSION_ID the version is "0.0.0".
//
// Pure functions over text, and one read of the file: any thread.
#pragma once

#include <string>
#include <string_view>

namespace nolt::SystemVersion {

// The version that an os-release text names.
std::string fromOSRelease(std::string_view text);

// The system's name with its version as an os-release text gives it for people to read
// (PRETTY_NAME, "Debian GNU/Linux 12 (bookworm)"); "Linux" without one.
std::string nameFromOSRelease(std::string_view text);

// This system's: "/etc/os-release", else "/usr/lib/os-release".
std::string current();
std::string currentName();

}  // namespace nolt::SystemVersion
