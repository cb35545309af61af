// A value held once and shared by every copy, for a plain record of which there are many (the
// rows of a list of hundreds of thousands of passages) and whose part is alike in many of them
// or present in few: each copy holds a pointer instead of the value. Copies compare by the value
// they share (the same object first), so records holding one compare as if they held the value.
// Empty, and false, when made without a value.
//
// The value is never changed once made: any thread may read, copy and compare copies.
#pragma once

#include <memory>
#include <utility>

namespace nolt {

template <class T>
class SharedValue {
public:
    SharedValue() = default;
    explicit SharedValue(T value) : value_(std::make_shared<const T>(std::move(value))) {}

    explicit operator bool() const { return value_ != nullptr; }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return value_.get(); }

    bool operator==(const SharedValue& other) const {
        return value_ == other.value_ || (value_ && other.value_ && *value_ == *other.value_);
    }

private:
    std::shared_ptr<const T> value_;
};

}  // namespace nolt
