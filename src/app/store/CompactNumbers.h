// A list of unsigned 32-bit numbers held in two bytes each while every one of them is under
// 65,536, as the places, postings and text offsets of nearly every meeting's prepared search
// document are, and in four bytes otherwise. The one rule by which that document keeps its
// numbers small: a reader gets every number back whole either way.
//
// A plain value, never changed once made; read from any thread.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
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
        const void* data() const { return units_; }
        // Calls `visit` with each number, in order; the width is looked at once, not per number.
        template <class Visit>
        void forEach(Visit&& visit) const {
            if (!wide_) {
                for (std::size_t at = 0; at < count_; ++at) visit(std::uint32_t{units_[at]});
                return;
            }
            for (std::size_t at = 0; at < count_; ++at) visit(wideAt(units_, at));
        }

    private:
        friend class CompactNumbers;
        Run(const std::uint16_t* units, std::size_t count, bool wide) : units_(units), count_(count), wide_(wide) {}
        const std::uint16_t* units_ = nullptr;
        std::size_t count_ = 0;
        bool wide_ = false;
    };

    CompactNumbers() = default;
    explicit CompactNumbers(std::span<const std::uint32_t> values);

    std::size_t size() const { return wide_ ? units_.size() / 2 : units_.size(); }
    // Whether the numbers are held in two bytes each.
    bool narrow() const { return !wide_; }
    std::uint32_t operator[](std::size_t at) const { return wide_ ? wideAt(units_.data(), at) : units_[at]; }
    // Where number `at` is held, for reading it from memory ahead of use.
    const void* address(std::size_t at) const { return &units_[wide_ ? 2 * at : at]; }
    // The `count` numbers from `from` on.
    Run run(std::size_t from, std::size_t count) const {
        return {units_.data() + (wide_ ? 2 * from : from), count, wide_};
    }

private:
    // A wide number lies in two units, in the machine's own order, four-byte aligned.
    static std::uint32_t wideAt(const std::uint16_t* units, std::size_t at) {
        std::uint32_t value;
        std::memcpy(&value, units + 2 * at, sizeof value);
        return value;
    }

    std::vector<std::uint16_t> units_;
    bool wide_ = false;
};

}  // namespace nolt
