// A module the sound server has loaded: its index, its name ("module-echo-cancel") and the
// argument text it was loaded with. A plain value.
#pragma once

#include <cstdint>
#include <string>

namespace nolt {

struct AudioModule {
    std::uint32_t index = 0;
    std::string name;
    std::string argument;

    bool operator==(const AudioModule&) const = default;
};

}  // namespace nolt
