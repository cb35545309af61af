// Where a benchmark keeps the fixtures it makes once: "fixtures/<name>" beside the build
// tree's bin folder, created when missing. Any thread.
#pragma once

#include <filesystem>
#include <string_view>

namespace nolt::bench {

inline std::filesystem::path fixtureFolder(std::string_view name) {
    const std::filesystem::path folder =
        std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "fixtures" / name;
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace nolt::bench
