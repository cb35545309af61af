// The consent strip of the recording panel, shown while this meeting records: the disclosure
// reminder ("Copy disclosure", "I've shared it", "Not now") while it is due, copying the
// disclosure, marking the consent moment, and the two answers to an objection, each after its
// confirmation: stop and delete the other side's audio, or stop and discard the whole run. The
// keys are those of the consent menu's dispatch (MeetingDetailActions::consent).
//
// Constants only; any thread.
#pragma once

#include <string_view>

namespace nolt::ConsentRecordingStrip {

inline constexpr std::string_view sharedIt = "sharedIt";
inline constexpr std::string_view notNow = "notNow";
inline constexpr std::string_view stopRemovingOthers = "stopRemovingOthers";
inline constexpr std::string_view stopDiscarding = "stopDiscarding";

}  // namespace nolt::ConsentRecordingStrip
