#include "core/files/RunningProgram.h"

#include "core/files/FileSystem.h"

namespace nolt {

std::optional<std::filesystem::path> runningProgram(FileSystem& files) {
    std::expected<std::filesystem::path, FileError> program = files.readLink("/proc/self/exe");
    if (!program) return std::nullopt;
    return std::move(*program);
}

}  // namespace nolt
