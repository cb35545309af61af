/*
 * Turns one snapshot of the audio check into the texts, symbols and tones the step shows. The
 * methods are independent reads of the same inputs and can be called in any order. The banner
 * follows the verdict alone, whereas the notices and cards follow the report, so the banner can
 * still state a verdict when there is no report to show.
 */
#include "app/onboarding/AudioCheckStep.h"

#include "app/pipeline/AudioCheck.h"

namespace nolt {

namespace {

constexpr std::string_view kWarning = "exclamationmark.triangle.fill";

}  // namespace

AudioCheckStep::Line AudioCheckStep::banner() const {
    const bool otherDevice = inputs_.mode == MeetingCaptureMode::otherDevice;
    if (const auto* ready = std::get_if<SetupReadiness::Ready>(&inputs_.verdict)) {
        std::string text = otherDevice ? "Ready. Nolt saved audible sound from the microphone"
                                       : "Ready. Nolt saved audible sound from your microphone and from other apps";
        // The date needs both a recorded time and its written form; without either, the sentence
        // simply closes with the full stop added below.
        if (ready->checkedAt && !inputs_.checkedAtText.empty()) text += " on " + inputs_.checkedAtText;
        return {text + ".", "checkmark.circle.fill", Tone::confirmed};
    }
    if (std::holds_alternative<SetupReadiness::NeedsAttention>(inputs_.verdict)) {
        return {"Not ready yet. See what to fix below.", "exclamationmark.circle", Tone::secondary};
    }
    return {otherDevice ? "Not checked yet. Nolt only says Ready after it measures real sound on the microphone track."
                        : "Not checked yet. Nolt only says Ready after it measures real sound on both tracks.",
            "circle.dashed", Tone::secondary};
}

std::optional<std::string> AudioCheckStep::countdown() const {
    // Tests the same flag as runButton() the other way round, so exactly one of the two has a
    // value.
    if (!inputs_.running) return std::nullopt;
    return "Listening… " + std::to_string(inputs_.secondsRemaining) +
           " seconds left. Keep talking and keep the sound playing.";
}

std::optional<std::string> AudioCheckStep::runButton() const {
    if (inputs_.running) return std::nullopt;
    // A failed attempt counts as a run too: an error without a report also changes the label.
    if (inputs_.report || inputs_.error) return "Run the check again";
    return "Start " + std::to_string(AudioCheck::checkSeconds) + "-second check";
}

std::vector<AudioCheckStep::Line> AudioCheckStep::errorLines() const {
    if (!inputs_.error) return {};
    // The second line has an empty symbol because it continues the warning above it.
    return {{"The check could not run: " + *inputs_.error, std::string(kWarning), Tone::caution},
            {"Check your microphone, the sound server, your audio devices and available disk space, then run the "
             "check again.",
             "", Tone::secondary}};
}

std::vector<AudioCheckStep::Line> AudioCheckStep::notices() const {
    std::vector<Line> lines;
    // No report means no notices, not a missing-track warning; that warning needs a report that
    // lists too few tracks.
    if (!inputs_.report) return lines;
    const CaptureDiagnosticReport& report = *inputs_.report;
    if (report.fallbackNotice) lines.push_back({*report.fallbackNotice, "info.circle", Tone::secondary});
    // The conditions from here on are independent, so one report can yield several notices, in
    // this fixed order.
    if (report.droppedBuffers >= 1) {
        lines.push_back({"Some audio could not be saved (" + std::to_string(report.droppedBuffers) +
                             " buffers). Close demanding apps and run the check again.",
                         std::string(kWarning), Tone::caution});
    }
    if (report.streamError) {
        lines.push_back({"Capture stopped early: " + *report.streamError, std::string(kWarning), Tone::caution});
        lines.push_back(
            {"Check the sound server and reconnect any audio device that changed, then retry.", "", Tone::secondary});
    }
    // Only a check of this computer expects two tracks; with another device, a single microphone
    // track is complete.
    if (inputs_.mode == MeetingCaptureMode::thisComputer && report.tracks.size() <= 1) {
        lines.push_back(
            {"The check could not inspect both audio tracks. Run it again.", std::string(kWarning), Tone::caution});
    }
    return lines;
}

std::vector<AudioCheckStep::Card> AudioCheckStep::cards() const {
    std::vector<Card> cards;
    if (!inputs_.report) return cards;
    for (const CaptureDiagnosticTrack& track : inputs_.report->tracks) {
        const bool microphone = track.source == AudioArtifact::Source::microphone;
        // Another device's call is heard through the microphone, so a track of other apps gets no
        // card in that mode.
        if (inputs_.mode == MeetingCaptureMode::otherDevice && !microphone) continue;
        const CaptureDiagnosticTrack::Finding finding = track.finding();
        Card card{.source = track.source,
                  .title = microphone ? "Your microphone" : "Other apps (call audio)",
                  .finding = std::string(sentence(finding)),
                  .good = finding == CaptureDiagnosticTrack::Finding::signal,
                  .recovery = track.recovery()};
        // An empty playingSource equals no source, so every card with a file then says "Play".
        // While one source plays, its card alone says "Stop".
        if (track.file) card.playButton = inputs_.playingSource == track.source ? "Stop" : "Play";
        cards.push_back(std::move(card));
    }
    return cards;
}

}  // namespace nolt
