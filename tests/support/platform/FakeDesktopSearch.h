// A desktop's search that keeps the provider the app offers it, for the test to search with as
// the desktop would, and counts its withdrawals. The provider it holds is the one offered now.
//
// Header-only; main thread.
#pragma once

#include "platform/search/DesktopSearch.h"

namespace nolt::test {

// What the desktop's search was offered; kept by the test, so it outlives the fake.
struct DesktopSearchLog {
    SearchProvider* offered = nullptr;
    int withdrawals = 0;
};

class FakeDesktopSearch final : public DesktopSearch {
public:
    explicit FakeDesktopSearch(DesktopSearchLog& log) : log_(log) {}

    bool publish(SearchProvider& provider) override {
        log_.offered = &provider;
        return true;
    }
    void withdraw() override {
        if (!log_.offered) return;
        log_.offered = nullptr;
        ++log_.withdrawals;
    }

private:
    DesktopSearchLog& log_;
};

}  // namespace nolt::test
