// A service whose work a quit or an update restart must wait for (the library question being
// written, imports in progress): the app model asks it only whether it works now.
// Main thread.
#pragma once

namespace nolt {

class BackgroundWork {
public:
    virtual ~BackgroundWork() = default;
    virtual bool working() const = 0;
};

}  // namespace nolt
