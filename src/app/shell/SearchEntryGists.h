// The gist of a meeting as the desktop's search entry has it (SystemSearchIndexer::entry): its
// one-line summary and the attendee and speaker names, for the desktop's actions.
//
// Threads: any thread; it holds nothing.
#pragma once

#include "app/assistant/MeetingGists.h"

namespace nolt {

class SearchEntryGists final : public MeetingGists {
public:
    Gist gist(const Meeting& meeting) const override;
};

}  // namespace nolt
