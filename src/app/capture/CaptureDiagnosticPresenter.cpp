#include "app/capture/CaptureDiagnosticPresenter.h"

#include <fmt/format.h>

#include <cmath>

#include "app/capture/AudioRouteIdentity.h"
#include "app/capture/SystemAudioEngineName.h"
#include "core/text/CountText.h"
#include "core/text/NumberWords.h"

namespace nolt {

namespace {

using Finding = CaptureDiagnosticTrack::Finding;

constexpr std::string_view kMicrophoneSection = "Microphone";
constexpr std::string_view kOutputSection = "ScreenCapture";
constexpr std::string_view kCallAppSection = "AudioCapture";

std::string level(const std::optional<double>& value) {
    return value ? fmt::format("{:.3f}", *value) : std::string("unavailable");
}

std::string duration(const std::optional<double>& seconds) {
    return seconds && std::isfinite(*seconds) ? fmt::format("{:.1f} s", *seconds) : std::string("no readable duration");
}

std::string_view outputSection(ResolvedSystemAudioEngine engine) {
    return engine == ResolvedSystemAudioEngine::outputMonitor ? kOutputSection : kCallAppSection;
}

}  // namespace

CaptureDiagnosticPresenter::CaptureDiagnosticPresenter(CaptureDiagnosticState state, MeetingCaptureMode mode,
                                                       CaptureDiagnosticFacts facts)
    : state_(std::move(state)), mode_(mode), facts_(std::move(facts)) {}

bool CaptureDiagnosticPresenter::otherDevice() const { return mode_ == MeetingCaptureMode::otherDevice; }

CaptureDiagnosticPresenter::Screen CaptureDiagnosticPresenter::screen() const {
    if (state_.running) return Screen::running;
    if (state_.report) return Screen::result;
    if (state_.error) return Screen::error;
    return Screen::notRun;
}

std::string CaptureDiagnosticPresenter::title() const {
    return otherDevice() ? "Check microphone recording" : "Check both audio tracks";
}

std::string CaptureDiagnosticPresenter::description() const {
    const std::string length = NumberWords::words(state_.checkSeconds);
    if (otherDevice()) {
        return "Play a voice on the other device and check that this computer's microphone captures it. The " + length +
               "-second test stays in a private temporary folder and is never added to a meeting.";
    }
    return "Speak and play sound from another app during the " + length +
           "-second test. Nolt saves the test only in a private temporary folder; it is never sent to an AI provider "
           "or added to a meeting.";
}

std::vector<std::string> CaptureDiagnosticPresenter::routeLines() const {
    const AudioRoute& route = state_.route;
    return {"Input: " + (route.input.id.empty() ? std::string("No input selected") : route.input.name),
            "Output: " + (route.output.id.empty() ? std::string("No output selected") : route.output.name),
            state_.routeAdvice};
}

std::optional<std::string> CaptureDiagnosticPresenter::countdown() const {
    if (!state_.running) return std::nullopt;
    return "Recording test… " + std::to_string(state_.secondsRemaining) + "s left";
}

std::optional<std::string> CaptureDiagnosticPresenter::startButton() const {
    if (state_.running) return std::nullopt;
    return state_.report || state_.error ? "Run check again" : "Start audio check";
}

std::optional<CaptureDiagnosticPresenter::Instructions> CaptureDiagnosticPresenter::instructions() const {
    if (screen() != Screen::notRun) return std::nullopt;
    Instructions shown;
    if (state_.receipt) shown.lastPassedAt = state_.receipt->checkedAt;
    shown.speak = "Speak into the microphone you use for calls.";
    shown.play = otherDevice() ? "Play a voice through the other device near this computer."
                               : "Play a short sound in another app on this computer.";
    shown.after = otherDevice() ? "Listen to the saved microphone test afterward. Quiet system audio on this computer "
                                  "is expected."
                                : "Keep both going until the timer finishes. Nolt will show a separate result for "
                                  "each track.";
    return shown;
}

std::optional<std::string> CaptureDiagnosticPresenter::liveCounts() const {
    if (!state_.running || !state_.health) return std::nullopt;
    return fmt::format("Mic: {} buffers · System: {} buffers", state_.health->microphoneBuffers,
                       state_.health->systemBuffers);
}

bool CaptureDiagnosticPresenter::opensInputSettings(std::string_view section) { return section == kMicrophoneSection; }

CaptureDiagnosticPresenter::SettingsButton CaptureDiagnosticPresenter::settingsButton(std::string_view section) {
    if (opensInputSettings(section)) return {"Open sound input settings", std::string(section)};
    return {"Open sound output settings", std::string(section)};
}

std::optional<CaptureDiagnosticPresenter::Card> CaptureDiagnosticPresenter::startErrorCard() const {
    if (!state_.error) return std::nullopt;
    if (facts_.soundServerReachable) {
        return Card{"Capture could not start", *state_.error,
                    "Check the output device in the sound settings. If you just restarted the sound server, quit and "
                    "reopen Nolt before retrying.",
                    settingsButton(kOutputSection)};
    }
    return Card{"Capture could not start", *state_.error,
                "Start the sound server (PipeWire or PulseAudio), return here, and retry.",
                settingsButton(kMicrophoneSection)};
}

CaptureDiagnosticPresenter::TrackRow CaptureDiagnosticPresenter::trackRow(const CaptureDiagnosticTrack& track) const {
    const bool microphone = track.source == AudioArtifact::Source::microphone;
    const bool informational = otherDevice() && track.source == AudioArtifact::Source::system;
    const Finding finding = track.finding();
    TrackRow row;
    row.source = track.source;
    row.title = microphone ? "Microphone" : "System audio";
    if (informational) {
        row.symbol = "info.circle";
        row.tone = StatusTone::secondary;
    } else if (finding == Finding::signal) {
        row.symbol = "checkmark.circle.fill";
        row.tone = StatusTone::green;
    } else {
        row.symbol = "exclamationmark.circle";
        row.tone = StatusTone::orange;
    }
    if (track.file) row.playButton = state_.playingSource == track.source ? "Stop playback" : "Play recording";
    row.status = informational
                     ? "Quiet system audio on this computer is expected when the call plays on another device."
                     : std::string(sentence(finding));
    if (!informational) {
        row.advice = track.recovery();
        const bool settings =
            finding == Finding::noSamples ||
            (track.source == AudioArtifact::Source::system &&
             track.engine == ResolvedSystemAudioEngine::applicationAudio && finding == Finding::silent);
        if (row.advice && settings) {
            row.settings = settingsButton(microphone ? kMicrophoneSection : outputSection(track.engine));
        }
    }
    row.measurement = fmt::format("{} buffers · Peak level {} · {}", track.buffers, level(track.maxLevel),
                                  duration(track.durationSeconds));
    return row;
}

std::optional<CaptureDiagnosticPresenter::ReportSection> CaptureDiagnosticPresenter::report() const {
    if (!state_.report) return std::nullopt;
    const CaptureDiagnosticReport& report = *state_.report;
    ReportSection section;
    // Unlike the pass rules, a route that was unknown at the start and known at the end shows the card.
    if (report.routeChangedDuringCheck ||
        AudioRouteIdentity::of(report.routeAtStart) != AudioRouteIdentity::of(report.routeAtEnd)) {
        section.routeCard = Card{"Audio devices changed during the check",
                                 "The microphone or output route changed while Nolt was recording the test.",
                                 "Settle the headset and call-app devices, then run the check again.", std::nullopt};
    }
    if (report.fallbackNotice) {
        section.engineLine = *report.fallbackNotice;
        section.engineLineIsNotice = true;
    } else {
        section.engineLine = "System audio engine: " + std::string(displayName(report.engine));
    }
    section.summary.passed = otherDevice() ? report.microphonePassed() : report.passed();
    section.summary.text = !section.summary.passed ? "Follow the steps below, then run the check again"
                           : otherDevice()         ? "Microphone captured sound"
                                                   : "Both tracks captured sound";
    for (const CaptureDiagnosticTrack& track : report.tracks) section.tracks.push_back(trackRow(track));
    if (report.droppedBuffers >= 1) {
        section.droppedCard = Card{"Some audio could not be saved",
                                   CountText::counted(report.droppedBuffers, "audio buffer") +
                                       (report.droppedBuffers == 1 ? " was" : " were") + " dropped.",
                                   "Close other demanding apps and retry. If this repeats, copy the technical details "
                                   "below.",
                                   std::nullopt};
    }
    if (report.streamError) {
        section.streamCard = Card{"Capture stopped early", *report.streamError,
                                  "Check that the sound server is running, reconnect any audio device that changed, "
                                  "then retry.",
                                  settingsButton(outputSection(report.engine))};
    }
    return section;
}

std::optional<std::string> CaptureDiagnosticPresenter::copyButton(bool copied) const {
    const bool needed = state_.error || (state_.report && !state_.report->passed());
    if (!needed) return std::nullopt;
    return copied ? "Technical details copied" : "Copy technical details";
}

std::string CaptureDiagnosticPresenter::technicalDetails() const {
    const std::optional<CaptureDiagnosticReport>& report = state_.report;
    std::vector<std::string> lines;
    lines.emplace_back("Nolt audio check");
    lines.push_back("System: " + facts_.systemVersion);
    lines.push_back(std::string("Sound server: ") + (facts_.soundServerReachable ? "reachable" : "not reachable"));
    std::string engine =
        "System audio engine: " + std::string(displayName(report ? report->engine : state_.systemAudioEngine));
    if (report && report->fallbackNotice) engine += " (" + *report->fallbackNotice + ")";
    lines.push_back(std::move(engine));
    lines.push_back("Call app audio probe: " + facts_.probeVerdict.value_or("not run"));
    if (report) {
        for (const CaptureDiagnosticTrack& track : report->tracks) {
            lines.push_back(fmt::format("{}: {}, {} buffers, level {}, duration {}", track.source.rawValue,
                                        name(track.finding()), track.buffers, level(track.maxLevel),
                                        duration(track.durationSeconds)));
        }
    } else {
        lines.emplace_back("No track report");
    }
    lines.push_back("Dropped buffers: " + std::to_string(report ? report->droppedBuffers : 0));
    lines.push_back("Start error: " + state_.error.value_or("none"));
    lines.push_back("Stream error: " + (report && report->streamError ? *report->streamError : std::string("none")));
    return fmt::format("{}", fmt::join(lines, "\n"));
}

}  // namespace nolt
