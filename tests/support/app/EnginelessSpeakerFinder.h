// A speaker finder over the parts' store and model that has no engine to run: for views that
// only read what it tells of a meeting. Main thread, as the views it serves.
#pragma once

#include <memory>

#include "app/speakers/SpeakerFinder.h"
#include "support/app/AppModelParts.h"

namespace nolt::test {

inline std::unique_ptr<SpeakerFinder> enginelessSpeakerFinder(AppModelParts& parts) {
    return std::make_unique<SpeakerFinder>(SpeakerFinder::Services{.loop = parts.loop,
                                                                   .store = *parts.store,
                                                                   .recordingFiles = *parts.fileWatch,
                                                                   .audio = parts.audioFiles,
                                                                   .model = *parts.model,
                                                                   .engines = [](SpeakerEngine) { return nullptr; }});
}

}  // namespace nolt::test
