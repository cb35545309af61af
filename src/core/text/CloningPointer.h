// An owning pointer whose copies are deep copies made with the pointee's clone(), so that
// types holding ICU objects (collators, zones, formatters) are ordinary values. Copying,
// moving and destruction need T complete: holders declare their special members and define
// them as "= default" where T is known. A moved-from pointer is null.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace nolt {

template <typename T>
class CloningPointer {
public:
    CloningPointer() = default;
    explicit CloningPointer(T* owned) : pointer_(owned) {}

    CloningPointer(const CloningPointer& other) : pointer_(other.pointer_ ? other.pointer_->clone() : nullptr) {
        if (other.pointer_ && !pointer_) {
            std::fputs("nolt: out of memory copying an ICU object\n", stderr);
            std::abort();
        }
    }
    CloningPointer& operator=(const CloningPointer& other) {
        if (this != &other) {
            CloningPointer copy(other);
            pointer_ = std::move(copy.pointer_);
        }
        return *this;
    }
    CloningPointer(CloningPointer&&) noexcept = default;
    CloningPointer& operator=(CloningPointer&&) noexcept = default;
    ~CloningPointer() = default;

    T* get() const { return pointer_.get(); }
    T* operator->() const { return pointer_.get(); }
    T& operator*() const { return *pointer_; }
    explicit operator bool() const { return static_cast<bool>(pointer_); }

private:
    std::unique_ptr<T> pointer_;
};

}  // namespace nolt
