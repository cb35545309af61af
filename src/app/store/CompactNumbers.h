// A list of unsigned 32-bit numbers held in two bytes each while every one of them is under
// 65,536, as the places, postings and transcript offsets of nearly every meeting's prepared search
// document are, and in four bytes otherwise. The one rule by which that document keeps its
// numbers small: a reader gets every number back whole either way.
//
// A plain value, never changed once made; read from any thread.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace nolt {

class CompactNumbers {
public:
    // A stretch of the numbers, read as they are held.
    class Run {
    public:
        Run() = default;
        std::size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }
        // Where the stretch is held, for reading it from memory ahead of use.
        const void* data() const { return wide_ ? static_cast<const void*>(wide_) : narrow_; }
        // Calls `visit` with each number, in order; the width is looked at once, not per number.
        template <class Visit>
        void forEach(Visit&& visit) const {
            if (wide_) {
                for (std::size_t at = 0; at < count_; ++at) visit(wide_[at]);
                return;
            }
            for (std::size_t at = 0; at < count_; ++at) visit(std::uint32_t{narrow_[at]});
        }

    private:
        friend class CompactNumbers;
        Run(const std::uint16_t* narrow, const std::uint32_t* wide, std::size_t count)
            : narrow_(narrow), wide_(wide), count_(count) {}
        const std::uint16_t* narrow_ = nullptr;
        const std::uint32_t* wide_ = nullptr;  // set when the numbers are wide
        std::size_t count_ = 0;
    };

    // Whether `value` is held in two bytes.
    static bool fits(std::uint32_t value) { return value <= std::numeric_limits<std::uint16_t>::max(); }

    CompactNumbers() = default;
    // Takes `values` over as they are when one does not fit in two bytes, so that a long
    // meeting's numbers are never held twice.
    explicit CompactNumbers(std::vector<std::uint32_t> values);

    std::size_t size() const { return wide_.empty() ? narrow_.size() : wide_.size(); }
    // Whether the numbers are held in two bytes each.
    bool narrow() const { return wide_.empty(); }
    std::uint32_t operator[](std::size_t at) const { return wide_.empty() ? narrow_[at] : wide_[at]; }
    // The `count` numbers from `from` on.
    Run run(std::size_t from, std::size_t count) const {
        if (wide_.empty()) return {narrow_.data() + from, nullptr, count};
        return {nullptr, wide_.data() + from, count};
    }

private:
    std::vector<std::uint16_t> narrow_;
    std::vector<std::uint32_t> wide_;  // empty while the numbers are narrow
};

}  // namespace nolt
