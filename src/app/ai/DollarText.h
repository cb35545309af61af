// How every cost and budget text writes an amount of US dollars: "$8.40" with two decimals
// whatever the process locale, and "<$0.01" for an amount above 0 that would read as $0.00.
// A plain rule; any thread.
#pragma once

#include <string>

namespace nolt {

struct DollarText {
    static std::string of(double amount);
};

}  // namespace nolt
