// The stored speaker analysis of one recording, kept in the meeting's `speakerAnalyses`
// list.
//
// Held verbatim (VerbatimRecord.h) until its own subsystem gives it its real form in place,
// with the same fromJSON, toJSON and equality, so that the meeting's lossy list carries every
// element through a read and a write unchanged. Nothing in the meeting reads its fields.
// A plain value: any thread.
#pragma once

#include "core/json/VerbatimRecord.h"

namespace nolt {

struct SpeakerAnalysis : VerbatimRecord<SpeakerAnalysis> {};

}  // namespace nolt
