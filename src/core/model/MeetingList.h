// A list of shared meetings, as the app's store publishes it: each meeting is shared and never
// changed in place, so publishing a new list after one edit copies pointers, not meetings, and
// telling it apart from the list before compares pointers, not contents. Iterating, indexing and
// front() give `const Meeting&`, so readers (the core's briefs and histories among them) take it
// like a list of meetings without copying one.
//
// Two lists are equal when they hold the same meeting objects in the same order (an edit
// always makes a new object). Copies share one immutable array of entries, so handing the
// store's list of thousands to a view or a worker at every keystroke copies one pointer.
// A plain value; the meetings and the array it shares are immutable, so copies may be read on
// any thread.
#pragma once

#include "core/base/UUID.h"
#include "core/model/Meeting.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace nolt {

class MeetingList {
public:
    using Entry = std::shared_ptr<const Meeting>;

    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Meeting;
        using difference_type = std::ptrdiff_t;
        using pointer = const Meeting*;
        using reference = const Meeting&;

        Iterator() = default;
        explicit Iterator(std::vector<Entry>::const_iterator at) : at_(at) {}
        const Meeting& operator*() const { return **at_; }
        const Meeting* operator->() const { return at_->get(); }
        const Meeting& operator[](difference_type n) const { return *at_[n]; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator was = *this;
            ++at_;
            return was;
        }
        Iterator& operator--() {
            --at_;
            return *this;
        }
        Iterator operator--(int) {
            Iterator was = *this;
            --at_;
            return was;
        }
        Iterator& operator+=(difference_type n) {
            at_ += n;
            return *this;
        }
        Iterator& operator-=(difference_type n) {
            at_ -= n;
            return *this;
        }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.at_ - b.at_; }
        friend bool operator==(const Iterator&, const Iterator&) = default;
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.at_ <=> b.at_; }

    private:
        std::vector<Entry>::const_iterator at_;
    };

    MeetingList() = default;
    explicit MeetingList(std::vector<Entry> entries)
        : entries_(std::make_shared<const std::vector<Entry>>(std::move(entries))) {}
    // Shares a copy of each meeting.
    static MeetingList of(std::vector<Meeting> meetings);

    Iterator begin() const { return Iterator(entries().begin()); }
    Iterator end() const { return Iterator(entries().end()); }
    std::size_t size() const { return entries().size(); }
    bool empty() const { return entries().empty(); }
    const Meeting& operator[](std::size_t index) const { return *entries()[index]; }
    const Meeting& front() const { return *entries().front(); }
    const std::vector<Entry>& entries() const { return entries_ ? *entries_ : none(); }
    // Whether both are copies of one list: then they are equal without a look at the entries.
    bool sharesEntriesWith(const MeetingList& other) const { return entries_ == other.entries_; }

    // The index of the first meeting with `id`.
    std::optional<std::size_t> indexOf(const UUID& id) const;
    // The first meeting with `id`; null when there is none. Valid while this list lives.
    const Meeting* find(const UUID& id) const;

    bool operator==(const MeetingList& other) const { return sharesEntriesWith(other) || entries() == other.entries(); }

private:
    static const std::vector<Entry>& none();

    // None for a list made empty.
    std::shared_ptr<const std::vector<Entry>> entries_;
};

}  // namespace nolt
