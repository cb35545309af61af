/*
 * Holds one function pointer; the release store pairs with the acquire load, so run() sees
 * whatever set()'s caller prepared beforehand.
 */
#include "core/base/ThreadStart.h"

#include <atomic>

namespace nolt::ThreadStart {

namespace {

std::atomic<void (*)()> prepared{nullptr};

}  // namespace

void set(void (*prepare)()) { prepared.store(prepare, std::memory_order_release); }

void run() {
    if (void (*prepare)() = prepared.load(std::memory_order_acquire)) prepare();
}

}  // namespace nolt::ThreadStart
