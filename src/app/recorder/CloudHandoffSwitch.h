// Whether cloud handoff is on: what local handoff asks before it gives a paired recorder the
// cloud keys. The cloud side answers it (RecorderCloudCenter); the app's services answer for
// it while it is made on first use (CloudHandoffState).
//
// Threads: main thread.
#pragma once

namespace nolt {

class CloudHandoffSwitch {
public:
    virtual ~CloudHandoffSwitch() = default;

    virtual bool cloudHandoffOn() = 0;

    // What a center holds until the app's services answer: off.
    static CloudHandoffSwitch& off() {
        struct Off final : CloudHandoffSwitch {
            bool cloudHandoffOn() override { return false; }
        };
        static Off off;
        return off;
    }
};

}  // namespace nolt
