// This computer's settings as its engines read and change them, in the store: the device
// preferences as they are now, and a speech model that arrived, from the engine comparison, a
// health fix or the recording setup, may become the transcription choice
// (TranscriptionDefaults::afterSpeechModelArrived). A later choice of PocketSphinx stays, as no
// model arrives again.
//
// Threads: main thread. The store must outlive it; it may be made before the store, which is
// asked only once the engines work.
#pragma once

#include "app/pipeline/EngineSettings.h"
#include "app/store/MeetingStore.h"

namespace nolt {

class StoredEngineSettings final : public EngineSettings {
public:
    explicit StoredEngineSettings(MeetingStore& store) : store_(store) {}

    DevicePreferences devicePreferences() const override { return store_.settings().get().device; }
    // Changes the settings only when the arrival changes the choice.
    void speechModelArrived(std::string version) override;

private:
    MeetingStore& store_;
};

}  // namespace nolt
