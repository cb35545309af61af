/*
 * Copies the system's current route into a snapshot and words advice from it. of() passes each
 * device through deviceOf(), so an absent device is an empty optional from there on, and
 * identity() and routeAdvice() need only test for that.
 */
#include "app/capture/AudioRouteSnapshot.h"

#include "core/text/OutsideText.h"

#include "core/text/TextFolding.h"

namespace nolt {
namespace {

// The id alone decides whether there is a device; an empty name is merely replaced.
std::optional<AudioRouteSnapshot::Device> deviceOf(const AudioDevice& device) {
    if (device.id.empty()) return std::nullopt;
    return AudioRouteSnapshot::Device{device.id, device.name.empty() ? "Unknown device" : device.name};
}

// Wireless earbuds that people name by their brand: their own microphone is often not the
// input Nolt records.
bool mentionsAirPods(const std::optional<AudioRouteSnapshot::Device>& device) {
    return device && TextFolding::contains(device->name, "airpods", {.diacriticInsensitive = false});
}

constexpr const char* matchAdvice =
    "Match this input to your call app's microphone setting. Its own device choice can differ from the system "
    "default.";

}  // namespace

AudioRouteSnapshot AudioRouteSnapshot::current(const AudioSystem& system) { return of(system.route()); }

AudioRouteSnapshot AudioRouteSnapshot::of(const AudioRoute& route) {
    return {deviceOf(route.input), deviceOf(route.output), route.server};
}

std::optional<AudioRouteIdentity> AudioRouteSnapshot::identity() const {
    if (!input || !output) return std::nullopt;
    return AudioRouteIdentity{input->uid, output->uid};
}

std::string AudioRouteSnapshot::routeAdvice() const {
    // The output decides first: earbuds used only as the input still get the general advice.
    if (!output || !mentionsAirPods(output)) return matchAdvice;
    if (mentionsAirPods(input))
        return "Your headset is selected for input and output. Speak into it and play call audio during the "
               "saved-audio check.";
    // Reached with earbuds as output and another input or none, hence the fallback text. The
    // device names come from outside the app, so both go through OutsideText.
    return "Sound is going to " + OutsideText::isolated(output->name) + ", but Nolt's input is " +
           (input ? OutsideText::isolated(input->name) : std::string("No input selected")) +
           ". This may be intentional. Speak into the microphone you expect to use, then play back the saved mic "
           "check.";
}

}  // namespace nolt
