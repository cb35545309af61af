// The app's audio retention over the store, model and prompts of AppModelParts, on its loop
// and workers: its alerts go to `alert` (which must outlive it) and its daily schedule counts `bootSeconds`.
//
// Header-only; the parts' thread.
#pragma once

#include <functional>
#include <memory>

#include "app/cost/AudioRetention.h"
#include "support/app/AppModelParts.h"

namespace nolt::test {

inline std::unique_ptr<AudioRetention> retentionOver(AppModelParts& parts, AlertSink& alert,
                                                     std::function<double()> bootSeconds) {
    return std::make_unique<AudioRetention>(AudioRetention::Services{.loop = parts.loop,
                                                                     .workers = parts.services.workers,
                                                                     .store = *parts.store,
                                                                     .files = parts.services.files,
                                                                     .model = *parts.model,
                                                                     .prompts = parts.prompts,
                                                                     .alert = alert,
                                                                     .bootSeconds = std::move(bootSeconds)});
}

}  // namespace nolt::test
