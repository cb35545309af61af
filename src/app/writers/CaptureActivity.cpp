/*
 * Keeps one process-wide recording flag that setState writes and state reads, both under the same
 * mutex.
 */
#include "app/writers/CaptureActivity.h"

#include "core/base/MutexLock.h"

namespace nolt::CaptureActivity {

namespace {

Mutex lock;
bool recording GUARDED_BY(lock) = false;

}  // namespace

bool state() {
    MutexLock guard(lock);
    return recording;
}

void setState(bool value) {
    MutexLock guard(lock);
    recording = value;
}

}  // namespace nolt::CaptureActivity
