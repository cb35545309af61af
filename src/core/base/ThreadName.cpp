/*
 * Strips the application's prefix from a label, cuts the rest to fit and gives it to the calling
 * thread.
 */
#include "core/base/ThreadName.h"

#include <pthread.h>

#include "core/base/BundleIdentifier.h"

namespace nolt {

namespace {

// Linux refuses a longer name outright, hence the cut beforehand.
constexpr std::size_t kThreadNameBytes = 15;

}  // namespace

std::string threadNameForLabel(std::string_view label) {
    std::string prefix = BundleIdentifier::followedBy(".");
    // A label that is nothing but the prefix keeps it.
    if (label.starts_with(prefix) && label.size() > prefix.size()) label.remove_prefix(prefix.size());
    return std::string(label.substr(0, kThreadNameBytes));
}

void nameCurrentThread(std::string_view label) {
    pthread_setname_np(pthread_self(), threadNameForLabel(label).c_str());
}

}  // namespace nolt
