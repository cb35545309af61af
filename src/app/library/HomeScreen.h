// The home screen's content, derived from the store and the app model on every question: the
// recording in progress, the meetings that need the person ("Pick up where you left off": not
// the one recording, in the recover phase or with saved audio not yet transcribed; at most five
// rows and, from six on, the way to all unfinished recordings), the six newest of the person's
// own meetings, or the setup prompt when there are none once the library is read. Demo
// meetings are never the person's own work: a meeting is a demo when its identifier is among
// `demoMeetingIDs` or one of its recordings is the demo recording.
//
// Pure functions; the main thread (as the store's).
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/store/MeetingStore.h"
#include "core/text/DateFormatter.h"

namespace nolt {

struct HomeRow {
    UUID id;
    std::string title;
    // The creation time (abbreviated date, shortened time), " · " and the phase label.
    std::string detail;
    // The meeting is in the recover phase: the orange exclamation icon.
    bool needsAttention = false;
    bool operator==(const HomeRow&) const = default;
};

class HomeScreen {
public:
    static constexpr std::size_t attentionRows = 5;
    static constexpr std::size_t recentRows = 6;

    HomeScreen();
    HomeScreen(std::string_view locale, const TimeZone& zone);

    // What the page lists, from one pass over the store's meetings: what a change of the
    // library or of the recording needs to make once.
    struct Lists {
        std::vector<HomeRow> attention;  // at most attentionRows
        bool showsAllUnfinished = false;
        std::vector<HomeRow> recent;  // at most recentRows
        // The library is still being read: the page shows its loading state, not what an
        // empty library shows.
        bool loading = false;
    };
    Lists lists(const MeetingStore& store, const std::set<UUID>& demoMeetingIDs,
                const std::optional<UUID>& activeID) const;

    // The setup prompt shows until the person has a meeting of their own or a recording check
    // has passed, once the library is read.
    static bool showsSetupPrompt(bool loading, bool hasRecent, bool recordingCheckPassed) {
        return !loading && !hasRecent && !recordingCheckPassed;
    }

    // "Recording: <title>" while the active meeting is in the store.
    std::optional<std::string> recordingBanner(const MeetingStore& store, const std::optional<UUID>& activeID) const;

    HomeRow row(const Meeting& meeting) const;

private:
    DateFormatter created_;
    std::string locale_;
    TimeZone zone_;
};

}  // namespace nolt
