#include "app/library/HomeScreen.h"

#include <algorithm>

#include "app/library/DemoMeeting.h"
#include "app/recorder/RecordingTitlePresentation.h"
#include "core/notes/MeetingStatus.h"
#include "core/text/Locales.h"

namespace nolt {

HomeScreen::HomeScreen() : HomeScreen(Locales::current(), TimeZone::current()) {}

HomeScreen::HomeScreen(std::string_view locale, const TimeZone& zone)
    : created_(locale, DateFormatter::DateStyle::abbreviated, DateFormatter::TimeStyle::shortened, zone),
      locale_(locale),
      zone_(zone) {}

bool HomeScreen::isDemo(const Meeting& meeting, const std::set<UUID>& demoMeetingIDs) {
    if (demoMeetingIDs.contains(meeting.id)) return true;
    return std::any_of(meeting.audio.begin(), meeting.audio.end(), [](const AudioArtifact& artifact) {
        return artifact.relativePath == DemoMeeting::audioFileName;
    });
}

std::vector<const Meeting*> HomeScreen::real(const MeetingStore& store, const std::set<UUID>& demoMeetingIDs) {
    std::vector<const Meeting*> real;
    for (const Meeting& meeting : store.meetings().get()) {
        if (!isDemo(meeting, demoMeetingIDs)) real.push_back(&meeting);
    }
    return real;
}

std::vector<const Meeting*> HomeScreen::attention(const MeetingStore& store, const std::set<UUID>& demoMeetingIDs,
                                                  const std::optional<UUID>& activeID) {
    std::vector<const Meeting*> attention;
    for (const Meeting* meeting : real(store, demoMeetingIDs)) {
        if (activeID && meeting->id == *activeID) continue;
        if (MeetingStatus::phase(*meeting) == MeetingPhase::recover || MeetingStatus::hasUntranscribedAudio(*meeting)) {
            attention.push_back(meeting);
        }
    }
    return attention;
}

std::optional<std::string> HomeScreen::recordingBanner(const MeetingStore& store,
                                                       const std::optional<UUID>& activeID) const {
    if (!activeID) return std::nullopt;
    const Meeting* meeting = store.meeting(*activeID);
    if (!meeting) return std::nullopt;
    return "Recording: " + RecordingTitlePresentation::displayTitle(*meeting, locale_, zone_);
}

std::vector<HomeRow> HomeScreen::attentionRowsOf(const MeetingStore& store, const std::set<UUID>& demoMeetingIDs,
                                                 const std::optional<UUID>& activeID) const {
    std::vector<HomeRow> rows;
    for (const Meeting* meeting : attention(store, demoMeetingIDs, activeID)) {
        if (rows.size() == attentionRows) break;
        rows.push_back(row(*meeting));
    }
    return rows;
}

bool HomeScreen::showsAllUnfinished(const MeetingStore& store, const std::set<UUID>& demoMeetingIDs,
                                    const std::optional<UUID>& activeID) const {
    return attention(store, demoMeetingIDs, activeID).size() > attentionRows;
}

std::vector<HomeRow> HomeScreen::recentRowsOf(const MeetingStore& store, const std::set<UUID>& demoMeetingIDs) const {
    std::vector<const Meeting*> real = HomeScreen::real(store, demoMeetingIDs);
    std::stable_sort(real.begin(), real.end(),
                     [](const Meeting* a, const Meeting* b) { return a->createdAt > b->createdAt; });
    std::vector<HomeRow> rows;
    for (const Meeting* meeting : real) {
        if (rows.size() == recentRows) break;
        rows.push_back(row(*meeting));
    }
    return rows;
}

HomeRow HomeScreen::row(const Meeting& meeting) const {
    const MeetingPhase phase = MeetingStatus::phase(meeting);
    return HomeRow{.id = meeting.id,
                   .title = RecordingTitlePresentation::displayTitle(meeting, locale_, zone_),
                   .detail = created_.format(meeting.createdAt) + " · " + std::string(phase.label()),
                   .needsAttention = phase == MeetingPhase::recover};
}

}  // namespace nolt
