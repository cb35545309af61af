// The passages a person pinned in a meeting's transcript, whose recording is still saved, as a
// Markdown list of timed excerpts to check and quote from; the meeting's menu offers it.
// Excerpts are not verified quotations, and the text says so.
//
// A pure function; any thread.
#pragma once

#include "core/model/Meeting.h"

#include <functional>
#include <optional>
#include <string>

namespace nolt::QuoteCandidates {

// Whether the recording behind a passage is still saved, as the caller knows it.
using AudioTest = std::function<bool(const TranscriptSegment& passage)>;

// The pinned passages that pass `hasAudio` and hold text, by meeting-clock start (ties in stored
// order), each numbered with its time ("12:07", minutes unbounded) and track; none without a
// candidate. A passage whose meeting time is not a finite number is left out.
std::optional<std::string> render(const Meeting& meeting, const AudioTest& hasAudio);

}  // namespace nolt::QuoteCandidates
