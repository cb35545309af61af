// The user's home folder: $HOME when it is set and not empty, else the password database's
// entry for this user, else "/". Read on every call; any thread.
#pragma once

#include <filesystem>

namespace nolt {

std::filesystem::path homeFolder();

}  // namespace nolt
