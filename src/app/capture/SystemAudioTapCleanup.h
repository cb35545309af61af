// Names the sound-server objects this app creates for a recording (the echo-cancel modules of
// the microphone) and picks out those that earlier runs left behind. A name is the app's
// prefix, the creating process id in decimal, "." and an upper-case UUID; an object whose
// process is gone, or that this process no longer uses, is a leftover. Stateless: any thread.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/UUID.h"

namespace nolt {

namespace SystemAudioTapCleanup {

inline constexpr std::string_view prefix = "app.nolt.Nolt.capture.";

struct Object {
    std::uint32_t id = 0;
    std::string uid;
};

std::string uid(pid_t pid, const UUID& id);
// The ids of the leftovers among `objects`, in their order.
std::vector<std::uint32_t> leftovers(const std::vector<Object>& objects, const std::set<std::string>& activeUIDs,
                                     pid_t currentPID, const std::function<bool(pid_t)>& isAlive);
// Signal 0 reaches the process, or only permission is lacking.
bool isProcessAlive(pid_t pid);

}  // namespace SystemAudioTapCleanup

}  // namespace nolt
