// A read-only view of one JSON list inside a parsed JSONDocument: its elements in order.
// Valid only while the document lives; copying a view is free. Callers that read elements as
// records count positions themselves and report a failure with JSONError::within(index).
// Iterate a named view (`const JSONArray list = *element.array();`): a range-for over
// `*element.array()` iterates a temporary that is already destroyed.
// Any thread, as long as the document lives.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONSentinelIterator.h"

#include <cstddef>

namespace nolt {

class JSONArray {
public:
    // Iterates to std::default_sentinel (range-for does this).
    class Iterator : public JSONSentinelIterator<Iterator> {
    public:
        using value_type = JSONElement;

        Iterator() noexcept = default;
        JSONElement operator*() const noexcept { return JSONElement(tape_, position_); }

    private:
        friend class JSONArray;
        friend class JSONSentinelIterator<Iterator>;
        Iterator(const JSONTape* tape, std::uint64_t position, std::uint64_t end) noexcept
            : JSONSentinelIterator(tape, position, end) {}
        void advance() noexcept { position_ = tape_->after(position_); }
    };

    // For the reader's own views: `position` is the list's "[" on a parsed document's tape.
    JSONArray(const JSONTape* tape, std::uint64_t position) noexcept : tape_(tape), position_(position) {}

    Iterator begin() const noexcept { return Iterator(tape_, position_ + 1, tape_->after(position_) - 1); }
    std::default_sentinel_t end() const noexcept { return {}; }
    std::size_t size() const noexcept;
    bool empty() const noexcept { return begin() == end(); }

private:
    const JSONTape* tape_;
    std::uint64_t position_;
};

inline std::size_t JSONArray::size() const noexcept {
    const std::uint32_t count = tape_->count(position_);
    return count != JSONTape::kSaturatedCount ? count : countToEnd(begin());
}

}  // namespace nolt
