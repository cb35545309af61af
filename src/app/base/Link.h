// A lower area's way to an interface a higher area implements, set by the composition: until
// then it points at the interface's stand-in, so a caller always has something to call and
// NotBuiltList can tell an unwired link. Main thread (set, reset and calls); the target must
// outlive the link or be reset first.
#pragma once

namespace nolt {

template <class Interface>
class Link {
public:
    explicit Link(Interface& standIn) : standIn_(&standIn), target_(&standIn) {}

    void set(Interface& target) { target_ = &target; }
    // Back to the stand-in.
    void reset() { target_ = standIn_; }
    bool wired() const { return target_ != standIn_; }

    Interface& operator*() const { return *target_; }
    Interface* operator->() const { return target_; }

private:
    Interface* standIn_;
    Interface* target_;
};

}  // namespace nolt
