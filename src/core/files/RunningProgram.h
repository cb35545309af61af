// The program file of this process, as the kernel names it in "/proc/self/exe", read through
// the FileSystem it is given. Any thread.
#pragma once

#include <filesystem>
#include <optional>

namespace nolt {

class FileSystem;

// None when the link cannot be read.
std::optional<std::filesystem::path> runningProgram(FileSystem& files);

}  // namespace nolt
