// A record read from a whole text that the reading took; without one, whether the text was a
// document of a newer version, which this build must not replace. Plain value; any thread.
#pragma once

#include <optional>

namespace nolt {

template <class Record>
struct TakenRecord {
    std::optional<Record> record;
    bool newerVersion = false;
};

}  // namespace nolt
