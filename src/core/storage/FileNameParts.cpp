#include "core/storage/FileNameParts.h"

namespace nolt::FileNameParts {

std::vector<std::string_view> pieces(std::string_view path) {
    std::vector<std::string_view> found;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) {
            found.push_back(path.substr(start));
            return found;
        }
        found.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
}

std::string_view lastComponent(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view extension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        return {};
    }
    return name.substr(dot + 1);
}

}  // namespace nolt::FileNameParts
