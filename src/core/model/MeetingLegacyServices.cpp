/*
 * Binds transcript rendering to TranscriptTimeline and statement extraction to EvidenceReview, in
 * a bundle whose two functions hold no captured state of their own.
 */
#include "core/model/MeetingLegacyServices.h"

#include "core/notes/EvidenceReview.h"
#include "core/transcript/TranscriptTimeline.h"
#include "core/model/TranscriptionRecord.h"

namespace nolt {

MeetingLegacyServices MeetingLegacyServices::standard() {
    MeetingLegacyServices services;
    services.renderTranscript = [](const Meeting& meeting, const std::vector<TranscriptionRecord>& records) {
        return TranscriptTimeline::render(meeting, records);
    };
    services.evidenceClaims = EvidenceReview::claims;
    return services;
}

}  // namespace nolt
