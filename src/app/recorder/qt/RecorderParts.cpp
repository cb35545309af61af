/*
 * Makes one facade for each center given and owns it; for a null center the accessor returns null.
 */
#include "app/recorder/qt/RecorderParts.h"

#include "app/recorder/qt/RecorderCloudFacade.h"
#include "app/recorder/qt/RecorderDevicesFacade.h"

namespace nolt {

RecorderParts::RecorderParts(Needs needs) {
    if (needs.devices) devices_ = std::make_unique<RecorderDevicesFacade>(*needs.devices);
    if (needs.cloud) cloud_ = std::make_unique<RecorderCloudFacade>(*needs.cloud);
}

// Defined here because deleting the facades needs their complete types, which the header only
// declares.
RecorderParts::~RecorderParts() = default;

}  // namespace nolt
