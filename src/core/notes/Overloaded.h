// Builds one visitor from several lambdas, for std::visit over the export document's blocks.
#pragma once

namespace nolt {

template <class... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};

}  // namespace nolt
