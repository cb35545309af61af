// A term fix learned from a passage edit, kept in the meeting's `termCorrections` list.
//
// A stand-in until the transcript model gives it its real form in place, with the same
// fromJSON, toJSON and equality: the `canonical` spelling, plus every other member kept
// verbatim (CanonicalTermRecord.h). A plain value: any thread.
#pragma once

#include "core/transcript/CanonicalTermRecord.h"

namespace nolt {

struct MeetingTermCorrection : CanonicalTermRecord<MeetingTermCorrection> {};

}  // namespace nolt
