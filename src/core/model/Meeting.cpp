/*
 * Creates meetings and keeps their linked fields consistent when one of them changes: a preset or
 * note template with its kept raw value, the tags with their normal form, the edited transcript
 * with the generated one, and evidence links with the statements they confirm.
 */
#include "core/model/Meeting.h"

#include "core/base/SystemClock.h"
#include "core/model/MeetingTags.h"

#include <array>

namespace nolt {

namespace {

// In the order of the State enumerators, since both conversions use the position: "ready" is index
// 2, State::ready.
constexpr std::array<std::string_view, 5> kStateTexts = {"draft", "recording", "ready", "processing", "failed"};

}  // namespace

std::string_view Meeting::stateText(State state) { return kStateTexts[static_cast<std::size_t>(state)]; }

std::optional<Meeting::State> Meeting::stateFromText(std::string_view text) {
    for (std::size_t index = 0; index < kStateTexts.size(); ++index) {
        if (kStateTexts[index] == text) {
            return static_cast<State>(index);
        }
    }
    return std::nullopt;
}

Meeting::Meeting() : Meeting(SystemClock().now()) {}

Meeting::Meeting(Timestamp createdAt) : id(UUID::random()), createdAt(createdAt) {}

// Draws no random identifier and reads no clock, unlike the public constructors.
Meeting::Meeting(Uninitialized) {}

void Meeting::setMeetingTemplate(MeetingTemplate preset) {
    template_ = preset;
    unknownTemplate_.reset();
}

void Meeting::setNoteTemplate(std::optional<NoteTemplate> noteTemplate) {
    noteTemplate_ = std::move(noteTemplate);
    unreadableNoteTemplate_.reset();
}

void Meeting::setTags(const std::vector<std::string>& tags) { tags_ = MeetingTags::normalize(tags); }

void Meeting::setTranscriptUserEdited(bool edited) {
    if (!edited) {
        transcriptEdits.reset();
    } else if (!transcriptEdits) {
        // Starts as a copy, so later changes to the generated text no longer show through
        // transcript().
        transcriptEdits = generatedTranscript;
    }
}

void Meeting::snapshotEvidenceClaims(const EvidenceClaimsFunction& claims) {
    bool missing = false;
    for (const EvidenceLink& link : evidenceLinks) {
        missing = missing || !link.claimText;
    }
    if (!missing || !claims) {
        return;
    }
    const std::vector<EvidenceClaim> statements = claims(enhancedNotes);
    for (EvidenceLink& link : evidenceLinks) {
        if (link.claimText) {
            continue;
        }
        for (const EvidenceClaim& statement : statements) {
            // The first statement with the key wins. A link without a match keeps no text and is
            // tried again on the next call.
            if (statement.key == link.claimKey) {
                link.claimText = statement.text;
                link.claimKind = std::string(EvidenceClaim::rawValue(statement.kind));
                break;
            }
        }
    }
}

}  // namespace nolt
