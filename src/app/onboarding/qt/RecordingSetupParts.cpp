/*
 * Builds the page model, then the facade that refers to it; page_ must stay declared first so it
 * is destroyed last.
 */
#include "app/onboarding/qt/RecordingSetupParts.h"

#include "app/onboarding/RecordingSetupPageModel.h"
#include "app/onboarding/qt/RecordingSetupPageFacade.h"

namespace nolt {

RecordingSetupParts::RecordingSetupParts(Needs needs)
    : page_(std::make_unique<RecordingSetupPageModel>(needs.model, needs.loop, needs.recordingDefaults,
                                                      needs.speechModels)),
      facade_(std::make_unique<RecordingSetupPageFacade>(*page_, needs.desktop)) {}

// Defined here, where both types held by unique_ptr are complete.
RecordingSetupParts::~RecordingSetupParts() = default;

}  // namespace nolt
