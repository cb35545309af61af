#include "handoff/NetworkError.h"

#include <cstring>

namespace {

// strerror may share one buffer between threads; the description alone never does.
std::string describe(int errorNumber) {
    const char* text = strerrordesc_np(errorNumber);
    return text != nullptr ? text : "error " + std::to_string(errorNumber);
}

}  // namespace

namespace nolt {

std::string NetworkError::message() const {
    return "The connection to the other device failed (" + std::string(operation) + ": " + describe(errorNumber) + ").";
}

}  // namespace nolt
