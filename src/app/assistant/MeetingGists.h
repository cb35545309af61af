// A meeting's summary and the names of who was there, as the desktop's search shows them: what
// the desktop's actions put beside each meeting they answer with. The shell answers it with the
// search entries' own (SearchEntryGists).
//
// Threads: main thread.
#pragma once

#include <string>
#include <vector>

#include "core/model/Meeting.h"

namespace nolt {

class MeetingGists {
public:
    struct Gist {
        std::string summary;
        std::vector<std::string> attendees;
    };

    virtual ~MeetingGists() = default;

    virtual Gist gist(const Meeting& meeting) const = 0;
};

}  // namespace nolt
