/*
 * Turns permission states into their printed texts and back, and derives the four access states
 * from a sound route and the last probe result. FeedbackAccess::read needs the route from its
 * caller but fetches the probe's answer itself, through systemAudioOnly. It yields only allowed,
 * not granted or unknown.
 */
#include "app/feedback/FeedbackPermission.h"

#include <array>
#include <utility>

#include "app/capture/SystemAudioPermissionProbe.h"

namespace nolt::FeedbackPermissions {

namespace {

// Both directions search this one table, so each text must stay unique: parse returns the first
// match.
constexpr std::array<std::pair<FeedbackPermission, std::string_view>, 6> kTexts{{
    {FeedbackPermission::allowed, "allowed"},
    {FeedbackPermission::denied, "denied"},
    {FeedbackPermission::restricted, "restricted"},
    {FeedbackPermission::notAsked, "not asked yet"},
    {FeedbackPermission::notGranted, "not granted"},
    {FeedbackPermission::unknown, "unknown"},
}};

}  // namespace

std::string_view text(FeedbackPermission permission) {
    for (const auto& [each, name] : kTexts) {
        if (each == permission) return name;
    }
    return "unknown";
}

// The match is exact, case included: "not granted" parses, "Not granted" gives none.
std::optional<FeedbackPermission> parse(std::string_view text) {
    for (const auto& [each, name] : kTexts) {
        if (name == text) return each;
    }
    return std::nullopt;
}

FeedbackPermission systemAudioOnly() {
    const std::optional<SystemAudioPermissionProbe::Result> last = SystemAudioPermissionProbe::lastResult();
    if (!last) return FeedbackPermission::unknown;
    switch (last->verdict) {
        case SystemAudioPermissionProbe::Verdict::granted: return FeedbackPermission::allowed;
        case SystemAudioPermissionProbe::Verdict::notGranted: return FeedbackPermission::notGranted;
        // Neither verdict settles the question, so both read as unknown rather than as a refusal.
        case SystemAudioPermissionProbe::Verdict::noCallbacks:
        case SystemAudioPermissionProbe::Verdict::pending: return FeedbackPermission::unknown;
    }
    return FeedbackPermission::unknown;
}

}  // namespace nolt::FeedbackPermissions

namespace nolt {

FeedbackAccess FeedbackAccess::read(const AudioRouteSnapshot& route) {
    // A route with an input but no output gives microphone allowed and system audio unknown.
    return FeedbackAccess{.microphone = route.input ? FeedbackPermission::allowed : FeedbackPermission::unknown,
                          .systemAudio = route.output ? FeedbackPermission::allowed : FeedbackPermission::unknown,
                          .speech = FeedbackPermission::allowed,
                          .systemAudioOnly = FeedbackPermissions::systemAudioOnly()};
}

}  // namespace nolt
