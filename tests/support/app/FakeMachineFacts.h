// This machine's facts as a test sets them: the microphone is authorized (`microphone`) and the
// speakers' sound allowed, the system's version is `version`, and the key store holds a key for
// the providers named in `keys` (none at first). One thread (the caller's).
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "app/pipeline/MachineFacts.h"

namespace nolt::test {

class FakeMachineFacts final : public MachineFacts {
public:
    bool microphone = true;
    std::string version = "12.5.0";
    std::set<std::string_view> keys;

    bool microphoneAuthorized() const override { return microphone; }
    bool outputMonitorAllowed() const override { return true; }
    std::string osVersion() const override { return version; }
    Task<bool> hasAPIKey(AIProvider provider) override { co_return keys.contains(provider.id()); }
};

}  // namespace nolt::test
