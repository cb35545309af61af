#include "core/storage/StorageNotices.h"

#include <fmt/format.h>

namespace nolt::StorageNotices {

std::string restored(std::string_view fileName) {
    return fmt::format("Nolt restored a previous copy of {}. Review recent edits.", fileName);
}

std::string unreadable(std::string_view fileName) {
    return fmt::format("Nolt could not read {}. The original file remains on disk; restore it from a backup.",
                       fileName);
}

}  // namespace nolt::StorageNotices
