// Must not compile in the clang build: it reads a member guarded by a mutex without holding it.
// Checked by the test core.base.analysis.unguarded_read (tests/CMakeLists.txt).
#include "core/base/MutexLock.h"

namespace nolt {

struct Counter {
    Mutex mutex;
    int count GUARDED_BY(mutex) = 0;

    int read() { return count; }
};

int readCounter() {
    Counter counter;
    return counter.read();
}

}  // namespace nolt
