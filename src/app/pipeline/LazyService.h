// A service of the app model made on first use: get() makes it (once) and returns it, existing()
// returns it only when it was made. Code that only asks whether a service is busy reads
// existing(), so that asking never makes a service: one that does not exist is not busy.
// Main thread.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace nolt {

template <class T>
class LazyService {
public:
    using Make = std::function<std::unique_ptr<T>()>;

    LazyService() = default;
    explicit LazyService(Make make) : make_(std::move(make)) {}

    // Null when it cannot be made (no maker given).
    T* get() {
        if (!service_ && make_) service_ = make_();
        return service_.get();
    }
    T* existing() const { return service_.get(); }
    void setMaker(Make make) { make_ = std::move(make); }
    // Whether get() can make it.
    bool hasMaker() const { return static_cast<bool>(make_); }

private:
    Make make_;
    std::unique_ptr<T> service_;
};

}  // namespace nolt
