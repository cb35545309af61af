/*
 * Keeps one process-wide count that each function reads or changes under the same lock.
 */
#include "app/writers/WriterActivity.h"

#include "core/base/MutexLock.h"

namespace nolt::WriterActivity {

namespace {

Mutex lock;
int64_t count GUARDED_BY(lock) = 0;

}  // namespace

int64_t running() {
    MutexLock guard(lock);
    return count;
}

void increase() {
    MutexLock guard(lock);
    ++count;
}

void decrease() {
    MutexLock guard(lock);
    // A surplus decrease leaves 0, so the next increase still gives 1.
    if (count > 0) --count;
}

}  // namespace nolt::WriterActivity
