// The meeting detail pane's faces over the app model's real parts in a scratch library, as the
// facade tests build them for each test: open() makes them, close() ends them in the order that
// keeps every part's users from outliving it.
//
// Header-only; one thread (the caller's), which owns the loop.
#pragma once

#include <memory>

#include "app/detail/qt/DetailFacades.h"
#include "support/app/AppModelParts.h"
#include "support/app/DetailParts.h"

namespace nolt::test {

struct DetailFacadeParts {
    // False when the store did not load.
    bool open() {
        parts = std::make_unique<AppModelParts>();
        if (!parts->open()) return false;
        window = std::make_unique<MainWindowState>();
        detail = std::make_unique<DetailParts>(*parts, *window);
        facades = std::make_unique<DetailFacades>(detail->services(), parts->services.posix, "en_US");
        return true;
    }
    void close() {
        facades.reset();
        detail.reset();
        window.reset();
        parts.reset();
    }

    std::unique_ptr<AppModelParts> parts;
    std::unique_ptr<MainWindowState> window;
    std::unique_ptr<DetailParts> detail;
    std::unique_ptr<DetailFacades> facades;
};

}  // namespace nolt::test
