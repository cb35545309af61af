// The edits the speaker review window asks for, each with its operands: the capture mode, a
// rename, moving passages to a speaker or to a typed name, a merge, separating merged voices and
// returning passages to the suggested speaker. Speakers are roster keys, passages their
// identifiers. And the four ways such an edit or its undo is refused, with their sentences.
//
// Plain values: any thread.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "core/model/Meeting.h"

namespace nolt {

namespace SpeakerReviewActions {
struct SetCaptureMode {
    MeetingCaptureMode mode;
};
struct Rename {
    std::string speakerID;
    std::string name;
};
struct Assign {
    std::set<UUID> passages;
    std::string speakerID;
};
struct AssignToName {
    std::set<UUID> passages;
    std::string name;
};
struct Merge {
    std::string sourceID;
    std::string targetID;
};
struct SeparateVoices {
    std::string speakerID;
};
struct ClearAssignments {
    std::set<UUID> passages;
};
}  // namespace SpeakerReviewActions

using SpeakerReviewAction =
    std::variant<SpeakerReviewActions::SetCaptureMode, SpeakerReviewActions::Rename, SpeakerReviewActions::Assign,
                 SpeakerReviewActions::AssignToName, SpeakerReviewActions::Merge, SpeakerReviewActions::SeparateVoices,
                 SpeakerReviewActions::ClearAssignments>;

enum class SpeakerReviewError { busy, changed, missing, invalid };

std::string_view message(SpeakerReviewError error);

}  // namespace nolt
