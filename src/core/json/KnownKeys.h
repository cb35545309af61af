// The set of keys that a record reads itself (its legacy keys included), handed to the
// unknown-field rules of RecordCoding.h so that none of them is ever kept as unknown, and so
// that a kept unknown key never repeats one of the record's own keys in its output. A hash set
// over views: the texts must outlive the set, so records build theirs from string literals,
// once, in a function-local static. Read-only after construction: any thread.
#pragma once

#include <initializer_list>
#include <string_view>
#include <unordered_set>

namespace nolt {

class KnownKeys {
public:
    KnownKeys(std::initializer_list<std::string_view> keys) : keys_(keys) {}
    // `base`'s keys and `more`: for a record whose keys are another set's and a few of its own.
    KnownKeys(const KnownKeys& base, std::initializer_list<std::string_view> more) : keys_(base.keys_) {
        keys_.insert(more.begin(), more.end());
    }

    // The empty set: every key of an object is unknown.
    static const KnownKeys& none() {
        static const KnownKeys empty{};
        return empty;
    }

    // Exact, case-sensitive comparison.
    bool contains(std::string_view key) const { return keys_.contains(key); }
    std::size_t size() const { return keys_.size(); }

private:
    std::unordered_set<std::string_view> keys_;
};

}  // namespace nolt
