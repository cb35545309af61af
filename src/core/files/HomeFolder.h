// The user's home folder: $HOME when it is set and not empty, else the password database's
// entry for this user, else "/". Read on every call; any thread.
#pragma once

#include <filesystem>

namespace nolt {

std::filesystem::path homeFolder();

// Where programs keep their configuration: $XDG_CONFIG_HOME when it holds an absolute path, else
// ".config" in the home folder. Read on every call; any thread.
std::filesystem::path configFolder();

}  // namespace nolt
