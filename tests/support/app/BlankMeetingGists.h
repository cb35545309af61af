// Gists for a test or benchmark that reads none: every meeting's summary and attendees are
// empty. Any thread: it holds nothing.
#pragma once

#include "app/assistant/MeetingGists.h"

namespace nolt::test {

class BlankMeetingGists final : public MeetingGists {
public:
    Gist gist(const Meeting&) const override { return {}; }
};

}  // namespace nolt::test
