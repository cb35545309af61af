// Builds one visitor from several lambdas, for std::visit over a variant (the export document's
// blocks, the handoff messages).
#pragma once

namespace nolt {

template <class... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};
// Spelled out for clang 16, which does not deduce an aggregate's arguments by itself.
template <class... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

}  // namespace nolt
