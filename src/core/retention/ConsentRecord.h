// The meeting's recording-consent record (status, note and markers), the meeting's
// optional `consent`.
//
// Held verbatim (VerbatimRecord.h) until its own subsystem gives it its real form in place,
// with the same fromJSON, toJSON and equality, so that the meeting carries it through a read
// and a write unchanged. Nothing in the meeting reads its fields.
// A plain value: any thread.
#pragma once

#include "core/json/VerbatimRecord.h"

namespace nolt {

struct ConsentRecord : VerbatimRecord<ConsentRecord> {};

}  // namespace nolt
