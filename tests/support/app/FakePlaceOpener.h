// A way to the places alerts name that keeps each place it was asked to open, as the Settings
// window would show it. Main thread, as the way it stands for.
#pragma once

#include <vector>

#include "app/pipeline/AppPlaceOpener.h"

namespace nolt {

class FakePlaceOpener final : public AppPlaceOpener {
public:
    // In the order asked.
    std::vector<AppPlace> opened;

    void open(AppPlace place) override { opened.push_back(place); }
};

}  // namespace nolt
