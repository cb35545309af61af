/*
 * Builds the facade over the preparation, which is declared first and so is constructed before it
 * and destroyed after it.
 */
#include "app/calendar/qt/MeetingPreparationParts.h"

#include "app/calendar/qt/MeetingPreparationFacade.h"

namespace nolt {

MeetingPreparationParts::MeetingPreparationParts(MeetingPreparation::Services needs)
    : preparation_(std::move(needs)), facade_(std::make_unique<MeetingPreparationFacade>(preparation_)) {}

MeetingPreparationParts::~MeetingPreparationParts() = default;

}  // namespace nolt
