// Default values of the capture records and segment files. Enumeration defaults are given as
// the case's stored text. Defaults that are not listed are empty values (CaptureHealth's
// timeline: 0 s, no segments, events or interruption). Compile-time constants; any thread.
//
// Not a constant: CaptureJournal's JSON encoder writes dates as seconds since 1970, not 2001.
#pragma once

#include <array>
#include <chrono>
#include <string_view>

namespace nolt::CaptureDefaults {

namespace CaptureJournal {
// The `syncInterval` argument of the constructor.
inline constexpr std::chrono::seconds syncInterval{5};
// The journal's serial queue, of utility priority, is labelled with the app's reverse-DNS
// identity followed by this.
inline constexpr std::string_view queueLabelSuffix = ".capture.journal";
// No file open yet.
inline constexpr int descriptor = -1;
}  // namespace CaptureJournal

namespace CaptureTimelineBuilder {
// The `sources` argument of finish.
inline constexpr std::array<std::string_view, 2> finishSources = {"microphone", "system"};
}  // namespace CaptureTimelineBuilder

namespace CaptureReceipt {
// The `captureMode` argument of the constructor.
inline constexpr std::string_view captureMode = "macCall";
}  // namespace CaptureReceipt

}  // namespace nolt::CaptureDefaults
