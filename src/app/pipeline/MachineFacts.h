// What the pipeline reads of this machine without asking anyone: whether the microphone and the
// sound of the speakers may be recorded, the system's version (a remembered recording choice
// names the one it was made on), and whether the key store holds a provider's key. The shell
// answers it over the sound server, the system and the key store (SystemMachineFacts).
//
// Threads: main thread.
#pragma once

#include <string>

#include "core/async/Task.h"
#include "core/model/AIProvider.h"

namespace nolt {

class MachineFacts {
public:
    virtual ~MachineFacts() = default;

    virtual bool microphoneAuthorized() const = 0;
    virtual bool outputMonitorAllowed() const = 0;
    virtual std::string osVersion() const = 0;
    // Whether a key that is not blank is stored for `provider`.
    virtual Task<bool> hasAPIKey(AIProvider provider) = 0;
};

}  // namespace nolt
