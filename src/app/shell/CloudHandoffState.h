// Whether cloud handoff is on, for local handoff, read from the cloud side the app model makes on
// first use (asking makes it, as the Devices tab would).
//
// Threads: main thread. The app model must outlive it.
#pragma once

#include "app/pipeline/LazyService.h"
#include "app/recorder/CloudHandoffSwitch.h"
#include "app/recorder/RecorderCloudCenter.h"

namespace nolt {

class CloudHandoffState final : public CloudHandoffSwitch {
public:
    explicit CloudHandoffState(LazyService<RecorderCloudCenter>& cloud) : cloud_(cloud) {}

    bool cloudHandoffOn() override {
        RecorderCloudCenter* cloud = cloud_.get();
        return cloud != nullptr && cloud->cloudHandoffOn();
    }

private:
    LazyService<RecorderCloudCenter>& cloud_;
};

}  // namespace nolt
