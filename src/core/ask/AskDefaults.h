// Default values of library ask. Defaults that are not listed are empty values.
// Compile-time constants; any thread.
//
// Not constants: LibraryAsk.factsLock is a new lock; an EvidenceLink made without them gets a
// new random UUID as id and the current time as confirmedAt.
#pragma once

namespace nolt::AskDefaults {

namespace LibraryAskInstantLimits {
inline constexpr int statements = 40;
inline constexpr int mentionMeetings = 12;
inline constexpr int perMeeting = 4;
}  // namespace LibraryAskInstantLimits

namespace LibraryAskRetrievalLimits {
inline constexpr int sources = 10;
inline constexpr int perMeeting = 4;
}  // namespace LibraryAskRetrievalLimits

}  // namespace nolt::AskDefaults
