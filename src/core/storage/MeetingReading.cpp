#include "core/storage/MeetingReading.h"

#include "core/model/Meeting.h"
#include "core/notes/EvidenceReview.h"
#include "core/transcript/TranscriptTimeline.h"

namespace nolt::MeetingReading {

MeetingLegacyServices legacyServices() {
    MeetingLegacyServices services;
    services.renderTranscript = [](const Meeting& meeting, const std::vector<TranscriptionRecord>& records) {
        return TranscriptTimeline::render(meeting, records);
    };
    services.evidenceClaims = EvidenceReview::claims;
    return services;
}

[[nodiscard]] std::expected<Meeting, JSONError> fromJSON(JSONElement element) {
    return Meeting::fromJSON(element, MeetingDecoding{.legacy = legacyServices()});
}

}  // namespace nolt::MeetingReading
