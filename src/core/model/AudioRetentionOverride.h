// A per-meeting exception to the audio retention policy, the meeting's optional
// `audioRetentionOverride`: one text, stored as a bare JSON string. A present override pins
// the meeting's audio whatever its text; this version writes only "keepForever".
// A plain value: any thread.
#pragma once

#include "core/json/OpenKind.h"

namespace nolt {

struct AudioRetentionOverride : OpenKind<AudioRetentionOverride> {
    using OpenKind::OpenKind;
    static const AudioRetentionOverride keepForever;  // "keepForever"
};

inline const AudioRetentionOverride AudioRetentionOverride::keepForever{"keepForever"};

}  // namespace nolt
