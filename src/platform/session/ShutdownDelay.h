// While this object lives, the system waits for the app before it shuts down or sleeps (a
// logind delay inhibitor: the descriptor logind handed out). Destroying it closes the last copy
// of the descriptor, which lets the session go on. The descriptor may arrive after the object
// was made (the request is asynchronous); when the object is gone by then, the descriptor is
// closed on arrival. Move-only; main thread.
#pragma once

#include <memory>

#include "core/process/FileDescriptor.h"

namespace nolt {

class ShutdownDelay {
public:
    // Where the guard puts the descriptor once it has one.
    struct Holder {
        FileDescriptor descriptor;
    };

    ShutdownDelay() = default;
    explicit ShutdownDelay(std::shared_ptr<Holder> holder) : holder_(std::move(holder)) {}

    // Whether the system has granted the delay (so far).
    bool held() const { return holder_ && holder_->descriptor.isOpen(); }

private:
    std::shared_ptr<Holder> holder_;
};

}  // namespace nolt
