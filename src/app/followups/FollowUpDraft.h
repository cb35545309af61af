// The plain-text follow-up e-mail of one meeting: a recap built only from the decisions and the
// actions not yet ticked off that a person confirmed against saved audio, in note order. Empty
// when nothing qualifies. Plans, times, speakers and links stay out of it.
//
// Pure; any thread.
#pragma once

#include <string>

#include "core/model/Meeting.h"
#include "core/notes/EvidenceReview.h"

namespace nolt::FollowUpDraft {

std::string text(const Meeting& meeting, const EvidenceReview::AudioTest& hasAudio);

}  // namespace nolt::FollowUpDraft
