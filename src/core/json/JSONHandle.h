// Opaque storage for one of the parser's small position types (an element, an object, a list
// or an iterator over one), so that the reader's public headers need not include the parser's
// very large header. Only the reader's own sources look inside (SimdjsonHandles.h).
// Trivially copyable; valid while the document it points into lives.
#pragma once

#include <cstdint>

namespace nolt {

struct JSONHandle {
    // Two machine words, so that handles travel in registers.
    const void* document = nullptr;
    std::uint64_t position = 0;

    // The same position of the same document.
    friend bool operator==(const JSONHandle&, const JSONHandle&) = default;
};

}  // namespace nolt
