// A failure of the network itself under a local handoff connection (a refused or reset
// connection, an unreachable address), passed on unchanged rather than turned into one of the
// handoff's own cases. A plain value: any thread.
#pragma once

#include <string>
#include <string_view>

namespace nolt {

struct NetworkError {
    std::string_view operation;  // "connect", "send", "receive", ...: a literal
    int errorNumber = 0;         // the system's errno

    std::string message() const;

    friend bool operator==(const NetworkError&, const NetworkError&) = default;
};

}  // namespace nolt
