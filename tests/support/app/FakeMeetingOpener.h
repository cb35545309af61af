// The main window's ways into a meeting, kept instead of shown: every meeting opened, and the
// passage or moment each was opened at, in order. Main thread, as the window.
#pragma once

#include <optional>
#include <vector>

#include "app/people/MeetingOpener.h"

namespace nolt {

class FakeMeetingOpener final : public MeetingOpener {
public:
    struct Opening {
        UUID meetingID;
        std::optional<UUID> segmentID;
        std::optional<double> seconds;
    };

    std::vector<Opening> openings;

    void openMeeting(const UUID& meetingID) override { openings.push_back({meetingID, std::nullopt, std::nullopt}); }
    void openAtPassage(const UUID& meetingID, const UUID& segmentID) override {
        openings.push_back({meetingID, segmentID, std::nullopt});
    }
    void openAtMoment(const UUID& meetingID, double seconds) override {
        openings.push_back({meetingID, std::nullopt, seconds});
    }

    // The meetings opened, in order.
    std::vector<UUID> meetingIDs() const {
        std::vector<UUID> ids;
        for (const Opening& opening : openings) ids.push_back(opening.meetingID);
        return ids;
    }
};

}  // namespace nolt
