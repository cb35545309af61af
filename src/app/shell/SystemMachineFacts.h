// This machine's facts as the running app reads them: Linux asks no permission for either
// track, so the microphone is there when the sound server has an input and the sound of the
// speakers when it has an output to record; the system's version is the running one's; a key
// is the key store's.
//
// Threads: main thread; the sound server and the key store must outlive it.
#pragma once

#include "app/ai/ProviderKeyStore.h"
#include "app/pipeline/MachineFacts.h"
#include "platform/audio/AudioSystem.h"

namespace nolt {

class SystemMachineFacts final : public MachineFacts {
public:
    SystemMachineFacts(AudioSystem& sound, ProviderKeyStore& keys) : sound_(sound), keys_(keys) {}

    bool microphoneAuthorized() const override;
    bool outputMonitorAllowed() const override;
    std::string osVersion() const override;
    Task<bool> hasAPIKey(AIProvider provider) override;

private:
    AudioSystem& sound_;
    ProviderKeyStore& keys_;
};

}  // namespace nolt
