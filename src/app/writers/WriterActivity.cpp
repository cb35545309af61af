#include "app/writers/WriterActivity.h"

#include <mutex>

namespace nolt::WriterActivity {

namespace {

std::mutex lock;
int64_t count = 0;

}  // namespace

int64_t running() {
    std::lock_guard guard(lock);
    return count;
}

void increase() {
    std::lock_guard guard(lock);
    ++count;
}

void decrease() {
    std::lock_guard guard(lock);
    if (count > 0) --count;
}

}  // namespace nolt::WriterActivity
