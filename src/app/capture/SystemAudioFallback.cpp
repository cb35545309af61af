/*
 * Words the notice for a running fallback. The standard-engine case uses the tap failure's own
 * notice, and the microphone-only case joins the tap's reason with why the standard recorder did
 * not take over.
 */
#include "app/capture/SystemAudioFallback.h"

namespace nolt {
namespace {

// The message without its leading and trailing periods and spaces.
std::string trimmedMessage(const std::string& message) {
    // The text goes inside brackets in mid-sentence, so " No output. " becomes "No output"; a
    // message of only periods and spaces becomes empty.
    const auto isTrim = [](char c) { return c == '.' || c == ' '; };
    std::size_t begin = 0;
    std::size_t end = message.size();
    while (begin < end && isTrim(message[begin])) ++begin;
    while (end > begin && isTrim(message[end - 1])) --end;
    return message.substr(begin, end - begin);
}

}  // namespace

std::optional<std::string> SystemAudioFallback::systemAudioReason() const {
    if (kind == Kind::standardEngine) return std::nullopt;
    std::string reason(tap.reasonPhrase());
    if (standard.failed)
        return reason + ", and the standard recorder could not start (" + trimmedMessage(*standard.failed) + ")";
    return reason + ", and the sound server offers no output for Nolt to record either";
}

std::string SystemAudioFallback::notice() const {
    if (kind == Kind::standardEngine) return tap.fallbackNotice();
    // Dereferencing is sound here because systemAudioReason() is empty only for standardEngine,
    // handled above.
    return "Only your microphone is being recorded. System audio (the other side of a call) is not, because " +
           *systemAudioReason() +
           ". Make sure a sound server (PulseAudio or PipeWire) is running and the call plays through it in the "
           "sound settings, then run Recording setup.";
}

}  // namespace nolt
