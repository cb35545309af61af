// The last fact of the detail pane's footer: "· This meeting: " and what the meeting's AI calls
// cost, with the month's spending and the number of the meeting's calls as its help; nothing
// for a meeting without AI calls. A plain value; of() is pure. Any thread.
#pragma once

#include <optional>
#include <string>

#include "app/cost/CostEstimate.h"
#include "app/store/AppSettings.h"
#include "core/model/Meeting.h"

namespace nolt {

struct MeetingCostLine {
    std::optional<std::string> text;
    std::string help;

    // `month`: the calls of this calendar month over the whole library.
    static MeetingCostLine of(const Meeting& meeting, const AppSettings& settings, const CostEstimate& month);

    bool operator==(const MeetingCostLine&) const = default;
};

}  // namespace nolt
