/*
 * Builds the home page's two lists in one walk over the store's meetings, and the banner for the
 * recording in progress. The walk only selects; row then makes the texts of a selected meeting, so
 * at most eleven rows are formatted however large the library is. One meeting can appear in both
 * lists.
 */
#include "app/library/HomeScreen.h"

#include <algorithm>

#include "app/onboarding/DemoMeeting.h"
#include "app/recorder/RecordingTitlePresentation.h"
#include "core/notes/MeetingStatus.h"
#include "core/text/Locales.h"

namespace nolt {

HomeScreen::HomeScreen() : HomeScreen(Locales::forDates(), TimeZone::current()) {}

HomeScreen::HomeScreen(std::string_view locale, const TimeZone& zone)
    : created_(DateFormatter::forUse(DateFormatter::Use::dayAndTime, locale, zone)), locale_(locale), zone_(zone) {}

std::optional<std::string> HomeScreen::recordingBanner(const MeetingStore& store,
                                                       const std::optional<UUID>& activeID) const {
    if (!activeID) return std::nullopt;
    // An active identifier that the store does not hold gives no banner rather than one without a
    // title.
    const Meeting* meeting = store.meeting(*activeID);
    if (!meeting) return std::nullopt;
    return "Recording: " + RecordingTitlePresentation::displayTitle(*meeting, locale_, zone_);
}

HomeScreen::Lists HomeScreen::lists(const MeetingStore& store, const std::set<UUID>& demoMeetingIDs,
                                    const std::optional<UUID>& activeID) const {
    Lists lists;
    lists.loading = store.loading().get();
    std::size_t unfinished = 0;
    // The newest by creation time, newest first, kept as the pass goes: a meeting enters only
    // when strictly newer than one kept, so equal times keep the store's order (a stable sort).
    std::vector<const Meeting*> newest;
    for (const Meeting& meeting : store.meetings().get()) {
        if (DemoMeeting::isDemo(meeting, demoMeetingIDs)) continue;
        // The active recording is kept out of the attention list only; it can still be among the
        // recent ones.
        const bool recording = activeID && meeting.id == *activeID;
        if (!recording &&
            (MeetingStatus::phase(meeting) == MeetingPhase::recover || MeetingStatus::hasUntranscribedAudio(meeting))) {
            // Counting goes on after the rows are full, because the total decides
            // showsAllUnfinished: five unfinished give false, six give true. These rows keep the
            // store's order.
            if (unfinished < attentionRows) lists.attention.push_back(row(meeting));
            ++unfinished;
        }
        // With kept times 9, 7, 7, 3, a new 7 goes in at position 3, behind its equals. A position
        // of 6 means that six meetings at least as new are already kept.
        const auto later =
            std::upper_bound(newest.begin(), newest.end(), &meeting,
                             [](const Meeting* a, const Meeting* b) { return a->createdAt > b->createdAt; });
        if (later - newest.begin() < static_cast<std::ptrdiff_t>(recentRows)) {
            newest.insert(later, &meeting);
            if (newest.size() > recentRows) newest.pop_back();
        }
    }
    lists.showsAllUnfinished = unfinished > attentionRows;
    for (const Meeting* meeting : newest) lists.recent.push_back(row(*meeting));
    return lists;
}

HomeRow HomeScreen::row(const Meeting& meeting) const {
    const MeetingPhase phase = MeetingStatus::phase(meeting);
    return HomeRow{.id = meeting.id,
                   .title = RecordingTitlePresentation::displayTitle(meeting, locale_, zone_),
                   .detail = created_.format(meeting.createdAt) + " · " + std::string(phase.label()),
                   .needsAttention = phase == MeetingPhase::recover};
}

}  // namespace nolt
