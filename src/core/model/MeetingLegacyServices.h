// What reading a version 1 meeting document needs from other subsystems: the merged transcript
// of transcription records (to rebuild the generated transcript) and the statements of AI notes
// (to fill the statement copies of evidence links). Handed to the meeting reader so that the
// core data model does not depend on those subsystems.
//
// The library's reading supplies the system's own (MeetingReading.h in storage). Empty functions
// give nothing: no rebuilt transcript, no statement copies. Copyable; the functions must be
// safe to call from the reading thread.
#pragma once

#include "core/model/EvidenceClaim.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

class Meeting;
struct TranscriptionRecord;

// The statements of a notes text, in order.
using EvidenceClaimsFunction = std::function<std::vector<EvidenceClaim>(std::string_view notes)>;
// The merged transcript text of `records` of `meeting`, in meeting-time order.
using TranscriptRenderFunction =
    std::function<std::string(const Meeting& meeting, const std::vector<TranscriptionRecord>& records)>;

struct MeetingLegacyServices {
    TranscriptRenderFunction renderTranscript;
    EvidenceClaimsFunction evidenceClaims;
};

}  // namespace nolt
