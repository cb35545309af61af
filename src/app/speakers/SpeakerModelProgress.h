// The texts that describe preparing a speaker engine's model, shown by the speaker settings
// row and by Find speakers while it prepares its engine. Every text that runs on ends with the
// one ellipsis character. Pure functions: any thread.
#pragma once

#include <string>
#include <string_view>

#include "app/speech/SpeakerEngine.h"

namespace nolt::SpeakerModelProgress {

// "the speaker model", "the LS-EEND speaker model", …
std::string modelName(SpeakerEngine engine);
// "Downloading the speaker model (about 21 MB, one time)…"
std::string downloadingMessage(SpeakerEngine engine);
// "Loading the speaker model…", for a model already on disk.
std::string loadingMessage(SpeakerEngine engine);
std::string failureMessage(SpeakerEngine engine, std::string_view reason);

}  // namespace nolt::SpeakerModelProgress
