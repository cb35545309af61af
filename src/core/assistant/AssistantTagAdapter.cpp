/*
 * Hands out the stored tags by reference, and on writing compares the normalised list with them,
 * so an equal result skips meeting.setTags().
 */
#include "core/assistant/AssistantTagAdapter.h"

#include "core/model/MeetingTags.h"

namespace nolt::AssistantTagAdapter {

const std::vector<std::string>& tags(const Meeting& meeting) { return meeting.tags(); }

void setTags(const std::vector<std::string>& tags, Meeting& meeting) {
    if (std::vector<std::string> normalised = MeetingTags::normalize(tags); normalised != meeting.tags()) {
        meeting.setTags(normalised);
    }
}

}  // namespace nolt::AssistantTagAdapter
