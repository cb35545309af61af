// The local handoff's refusals that the capture bundle code raises or passes on, each with the
// sentence shown to the person. A plain value: any thread.
#pragma once

#include <string>

namespace nolt {

enum class LocalHandoffError {
    invalidMessage,  // a handoff or archive that does not pass its checks
    incomplete,      // recording files missing, or a recording that has not ended
    storageFull,     // too little free space to store the recording safely
};

std::string message(LocalHandoffError error);

}  // namespace nolt
