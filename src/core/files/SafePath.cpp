#include "core/files/SafePath.h"

#include <vector>

#include "core/files/FileStatus.h"
#include "core/files/FileSystem.h"

namespace nolt::SafePath {

std::optional<std::filesystem::path> join(const std::filesystem::path& base, std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::vector<std::string_view> steps;
    std::size_t start = 0;
    while (true) {
        std::size_t end = relative.find('/', start);
        std::string_view step = relative.substr(start, end == std::string_view::npos ? end : end - start);
        if (step.empty()) return std::nullopt;
        if (step == "..") {
            if (steps.empty()) return std::nullopt;
            steps.pop_back();
        } else if (step != ".") {
            steps.push_back(step);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (steps.empty()) return std::nullopt;
    std::filesystem::path joined = base;
    for (std::string_view step : steps) joined /= step;
    return joined;
}

std::optional<std::filesystem::path> joinInside(FileSystem& files, const std::filesystem::path& base,
                                                std::string_view relative) {
    std::optional<std::filesystem::path> joined = join(base, relative);
    if (!joined) return std::nullopt;
    std::filesystem::path step = base;
    for (const std::filesystem::path& name : joined->lexically_relative(base)) {
        step /= name;
        const std::expected<FileStatus, FileError> status = files.linkStatus(step);
        if (!status) {
            if (status.error().notFound()) return joined;
            return std::nullopt;
        }
        if (!status->isSymbolicLink()) continue;
        const std::expected<bool, FileError> inside = resolvesInside(files, base, step);
        if (!inside || !*inside) return std::nullopt;
    }
    return joined;
}

[[nodiscard]] std::expected<bool, FileError> resolvesInside(FileSystem& files, const std::filesystem::path& base,
                                                            const std::filesystem::path& path) {
    auto resolvedBase = files.resolve(base);
    if (!resolvedBase) return std::unexpected(resolvedBase.error());
    auto resolvedPath = files.resolve(path);
    if (!resolvedPath) return std::unexpected(resolvedPath.error());
    std::string prefix = resolvedBase->string();
    if (!prefix.ends_with('/')) prefix.push_back('/');
    const std::string& candidate = resolvedPath->string();
    return candidate.size() > prefix.size() && candidate.starts_with(prefix);
}

}  // namespace nolt::SafePath
