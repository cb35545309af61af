// Whether this computer runs hot, from the kernel's thermal zones under `root` (the sysfs
// class folder, /sys/class/thermal on a real machine): hot when any zone's temperature has
// reached its passive trip point, where the kernel starts slowing the processor down. A
// machine without thermal zones, a zone without a passive trip point and an unreadable or
// malformed value count as not hot, so that guesses are never paused for want of a sensor.
//
// Reads a few small files; any thread.
#pragma once

#include <filesystem>

#include "core/files/FileSystem.h"

namespace nolt::ThermalZones {

inline const std::filesystem::path kSystemRoot = "/sys/class/thermal";

bool anyAtPassiveTrip(FileSystem& files, const std::filesystem::path& root);

}  // namespace nolt::ThermalZones
