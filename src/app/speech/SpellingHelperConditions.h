// What the spelling helper's row asks of this computer and the app besides its setting: whether
// the model file of a whisper.cpp version ("v2", "v3") is here now, and whether a recording
// runs (then no download starts). The Settings window's parts answer it over this computer's
// engines and the app model.
//
// Threads: main thread.
#pragma once

#include <string>

namespace nolt {

class SpellingHelperConditions {
public:
    virtual ~SpellingHelperConditions() = default;

    virtual bool modelPresent(const std::string& version) const = 0;
    virtual bool recording() const = 0;
};

}  // namespace nolt
