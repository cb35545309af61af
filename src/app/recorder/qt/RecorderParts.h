// The Settings window's Devices tab in the running app: the paired recorders over the recorder
// devices center and the encrypted cloud handoff section over the recorder cloud center.
//
// Threads: the main thread. Everything in Needs must outlive the parts.
#pragma once

#include <memory>

namespace nolt {

class RecorderCloudCenter;
class RecorderCloudFacade;
class RecorderDevicesCenter;
class RecorderDevicesFacade;

class RecorderParts {
public:
    struct Needs {
        // Either may be null: its face is then not made.
        RecorderDevicesCenter* devices = nullptr;
        RecorderCloudCenter* cloud = nullptr;
    };

    explicit RecorderParts(Needs needs);
    ~RecorderParts();
    RecorderParts(const RecorderParts&) = delete;
    RecorderParts& operator=(const RecorderParts&) = delete;

    RecorderDevicesFacade* devices() { return devices_.get(); }
    RecorderCloudFacade* cloud() { return cloud_.get(); }

private:
    std::unique_ptr<RecorderDevicesFacade> devices_;
    std::unique_ptr<RecorderCloudFacade> cloud_;
};

}  // namespace nolt
