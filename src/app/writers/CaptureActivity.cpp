#include "app/writers/CaptureActivity.h"

#include <mutex>

namespace nolt::CaptureActivity {

namespace {

std::mutex lock;
bool recording = false;

}  // namespace

bool state() {
    std::lock_guard guard(lock);
    return recording;
}

void setState(bool value) {
    std::lock_guard guard(lock);
    recording = value;
}

}  // namespace nolt::CaptureActivity
