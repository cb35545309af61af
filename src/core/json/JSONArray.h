// A read-only view of one JSON list inside a parsed JSONDocument: its elements in order.
// Valid only while the document lives; copying a view is free. Callers that read elements as
// records count positions themselves and report a failure with JSONError::within(index).
// Any thread, as long as the document lives.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONSentinelIterator.h"

#include <cstddef>

namespace nolt {

class JSONArray {
public:
    // Iterates to std::default_sentinel (range-for does this). The current element is loaded
    // when the iterator moves, so reading it costs nothing.
    class Iterator : public JSONSentinelIterator<Iterator> {
    public:
        using value_type = JSONElement;

        Iterator() noexcept = default;
        JSONElement operator*() const noexcept { return JSONElement(element_, kind_); }

    private:
        friend class JSONArray;
        friend class JSONSentinelIterator<Iterator>;
        Iterator(JSONHandle position, JSONHandle end) noexcept;
        void load() noexcept;
        void advance() noexcept;

        JSONHandle element_;
        JSONKind kind_ = JSONKind::null;
    };

    // For the reader's own sources; a handle comes only from a parsed document.
    explicit JSONArray(JSONHandle handle) noexcept : handle_(handle) {}

    Iterator begin() const noexcept;
    std::default_sentinel_t end() const noexcept { return {}; }
    std::size_t size() const noexcept;
    bool empty() const noexcept { return begin() == end(); }

    JSONHandle handle() const noexcept { return handle_; }

private:
    JSONHandle handle_;
};

}  // namespace nolt
