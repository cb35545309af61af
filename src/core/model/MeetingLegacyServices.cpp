#include "core/model/MeetingLegacyServices.h"

namespace nolt {

MeetingLegacyServices MeetingLegacyServices::standard() { return {}; }

}  // namespace nolt
