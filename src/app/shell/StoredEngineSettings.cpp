/*
 * Edits a copy of the settings and hands it to the store only if it differs from what is there.
 */
#include "app/shell/StoredEngineSettings.h"

#include "app/speech/TranscriptionDefaults.h"

namespace nolt {

void StoredEngineSettings::speechModelArrived(std::string version) {
    AppSettings settings = store_.settings().get();
    settings.device = TranscriptionDefaults::afterSpeechModelArrived(std::move(settings.device), version);
    if (settings != store_.settings().get()) store_.setSettings(std::move(settings));
}

}  // namespace nolt
