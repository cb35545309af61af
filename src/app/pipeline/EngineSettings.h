// What this computer's engines ask of its settings: the device preferences as they are now (the
// vocabulary boost, the subscription tools' paths), and the word that a speech model file
// ("v2" or "v3") was downloaded and checked, whoever asked for it, which may make it the
// transcription choice. The app's services answer it over the store (StoredEngineSettings).
//
// Threads: main thread (the loop's).
#pragma once

#include <string>

#include "app/store/DevicePreferences.h"

namespace nolt {

class EngineSettings {
public:
    virtual ~EngineSettings() = default;

    virtual DevicePreferences devicePreferences() const = 0;
    virtual void speechModelArrived(std::string version) = 0;
};

}  // namespace nolt
