// The folder choice of the library sidebar: one folder, every meeting, meetings in no live
// folder, or meetings received from a recorder device. A plain value.
#pragma once

#include "core/base/UUID.h"

#include <optional>

namespace nolt {

struct SidebarFolderFilter {
    enum class Kind { folder, all, unfiled, fromDevices };

    Kind kind = Kind::all;
    // With `folder` only.
    std::optional<UUID> folderID;

    static SidebarFolderFilter folder(const UUID& id) { return {Kind::folder, id}; }
    static SidebarFolderFilter all() { return {Kind::all, std::nullopt}; }
    static SidebarFolderFilter unfiled() { return {Kind::unfiled, std::nullopt}; }
    static SidebarFolderFilter fromDevices() { return {Kind::fromDevices, std::nullopt}; }

    bool operator==(const SidebarFolderFilter&) const = default;
};

}  // namespace nolt
