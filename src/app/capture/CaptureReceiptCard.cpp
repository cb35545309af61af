/*
 * Turns a finished run's receipt and a running track's health into the symbols, tones and lines a
 * view draws. In the card, hasDetails() decides whether there is a section to open and expanded()
 * whether it is open; the button and details() consult both. The track status reads the health
 * once, in its constructor, so its later answers all describe that one moment.
 */
#include "app/capture/CaptureReceiptCard.h"

#include <algorithm>
#include <cmath>

namespace nolt {

using Status = CaptureReceipt::Status;
using TrackState = CaptureHealth::TrackState;

// Names the same six fields that details() turns into lines. A field added to only one of the two
// would leave its line without a button, or a button that opens an empty section.
bool CaptureReceiptCard::hasDetails() const {
    return !receipt_.gaps.empty() || !receipt_.pauses.empty() || !receipt_.warnings.empty() || receipt_.nextStep ||
           receipt_.engineNote || receipt_.contextNote;
}

// A stored false keeps even a failed receipt closed, since value_or() asks whether a choice
// exists, not what it is.
bool CaptureReceiptCard::expanded() const { return expanded_.value_or(receipt_.status != Status::complete); }

std::optional<std::string_view> CaptureReceiptCard::detailsButton() const {
    if (!hasDetails()) return std::nullopt;
    return expanded() ? "Hide details" : "Details";
}

std::string_view CaptureReceiptCard::symbol() const {
    switch (receipt_.status) {
        case Status::complete: return "checkmark.circle";
        case Status::review: return "exclamationmark.triangle";
        case Status::failed: return "xmark.octagon";
        case Status::interrupted: return "bolt.horizontal.circle";
    }
    // Reached only by a status value without a case above.
    return "checkmark.circle";
}

StatusTone CaptureReceiptCard::tone() const {
    switch (receipt_.status) {
        case Status::complete: return StatusTone::green;
        case Status::failed: return StatusTone::red;
        case Status::review:
        case Status::interrupted: return StatusTone::orange;
    }
    return StatusTone::green;
}

double CaptureReceiptCard::tintOpacity() const { return receipt_.status == Status::complete ? 0.06 : 0.1; }

std::vector<CaptureReceiptCard::Detail> CaptureReceiptCard::details() const {
    std::vector<Detail> lines;
    if (!expanded() || !hasDetails()) return lines;
    if (receipt_.contextNote) lines.push_back({"info.circle", *receipt_.contextNote, Style::secondary, true});
    for (const std::string& gap : receipt_.gaps) lines.push_back({"waveform.slash", gap, std::nullopt, false});
    for (const std::string& pause : receipt_.pauses) lines.push_back({"pause.circle", pause, Style::secondary, false});
    for (const std::string& warning : receipt_.warnings)
        lines.push_back({std::nullopt, warning, Style::secondary, true});
    if (receipt_.engineNote) lines.push_back({"info.circle", *receipt_.engineNote, Style::secondary, true});
    if (receipt_.nextStep) lines.push_back({"arrow.right.circle", *receipt_.nextStep, Style::emphasised, true});
    return lines;
}

// source_ is declared first and takes the moved argument, so the other two initialisers must read
// source_ and not the moved-from parameter; the order of the members matters here.
CaptureTrackStatus::CaptureTrackStatus(AudioArtifact::Source source, const CaptureHealth& health, Timestamp now)
    : source_(std::move(source)), state_(health.trackState(source_, now)),
      level_(source_ == AudioArtifact::Source::microphone ? health.microphoneLevel : health.systemLevel) {}

StatusTone CaptureTrackStatus::tone() const {
    switch (state_) {
        case TrackState::arriving: return StatusTone::green;
        case TrackState::quiet: return StatusTone::yellow;
        case TrackState::notArriving: return StatusTone::red;
        case TrackState::notRecorded: return StatusTone::orange;
        case TrackState::starting:
        case TrackState::paused: return StatusTone::secondary;
    }
    return StatusTone::secondary;
}

std::string CaptureTrackStatus::text() const {
    return CaptureReceipt::name(source_) + " " + std::string(CaptureHealth::label(state_));
}

std::optional<double> CaptureTrackStatus::meter() const {
    // A known level of zero still gives a meter, an empty one.
    if (!level_ || state_ == TrackState::notArriving || state_ == TrackState::paused) return std::nullopt;
    return meterValue(*level_);
}

std::string CaptureTrackStatus::help() const {
    const std::string track = source_ == AudioArtifact::Source::microphone ? "Microphone" : "System audio";
    return track + " " + std::string(CaptureHealth::label(state_)) +
           ": based on audio buffers reaching Nolt, not transcription or AI.";
}

double CaptureTrackStatus::meterValue(double level) {
    // A level of 0.1 is −20 dB, and (−20 + 60) / 60 fills about 0.67 of the meter. The floor of
    // 0.0001, −80 dB, keeps zero out of the logarithm and is then clamped to 0.
    return std::clamp((20 * std::log10(std::max(level, 0.0001)) + 60) / 60, 0.0, 1.0);
}

}  // namespace nolt
