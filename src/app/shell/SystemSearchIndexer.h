// Mirrors the library's meetings (except the demo meeting) into the desktop's system search:
// one compact entry per meeting (title, a one-line summary, the date, attendee and speaker
// names), compared with what the search sink was told last, and only changed entries and
// removed identifiers are sent, 3 s after the meeting list last changed. The first start
// clears the sink and sends every eligible meeting. A switch of this computer
// ("SystemSearchIndexingEnabled", default on) turns the mirroring off, removing every entry,
// and on again.
//
// Threads: the main loop's thread only. The store's list, the reader and the defaults must
// outlive the indexer.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/base/Published.h"
#include "app/base/Subscription.h"
#include "app/store/MeetingList.h"
#include "core/async/DelayedCall.h"
#include "core/async/MainLoop.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/model/Meeting.h"

namespace nolt {

class Defaults;

class SystemSearchIndexer {
public:
    struct Entry {
        UUID id;
        std::string title;
        std::string summary;
        Timestamp date;
        std::vector<std::string> attendees;
        bool operator==(const Entry&) const = default;
    };
    // Where entries go: the desktop search provider's table, or a test's recorder.
    struct Sink {
        std::function<void(std::vector<Entry>)> index;
        std::function<void(std::vector<UUID>)> remove;
        std::function<void()> removeAll;
    };

    static constexpr double debounce = 3;
    static constexpr std::size_t summaryLimit = 280;
    static constexpr std::string_view enabledKey = "SystemSearchIndexingEnabled";
    // The demo meeting's recording, which keeps it out even when onboarding forgot it.
    static constexpr std::string_view demoRecording = "demo-product-launch-sync.m4a";

    // `demoMeetingIDs` reads the demo meetings' identifiers from the library.
    SystemSearchIndexer(MainLoop& loop, const Published<MeetingList>& meetings, Defaults& defaults,
                     std::function<std::set<UUID>()> demoMeetingIDs, Sink sink);
    SystemSearchIndexer(const SystemSearchIndexer&) = delete;
    SystemSearchIndexer& operator=(const SystemSearchIndexer&) = delete;

    // The first call clears the sink and indexes every eligible meeting; later calls do nothing.
    void start();
    // Brings the sink in step with the meetings now (nothing while the switch is off).
    void refresh();

    // The switch as stored in `defaults`; on when never written. Readable before an indexer is made.
    static bool isEnabled(const Defaults& defaults);
    // Stores the switch; off removes every entry, on indexes every eligible meeting at once.
    void setEnabled(bool on);

    // The entry of a meeting: pure.
    static Entry entry(const Meeting& meeting);
    static std::vector<std::string> attendees(const Meeting& meeting);

private:
    const Published<MeetingList>& meetings_;
    Defaults& defaults_;
    std::function<std::set<UUID>()> demoMeetingIDs_;
    Sink sink_;
    std::map<UUID, Entry> indexed_;
    bool started_ = false;
    DelayedCall pending_;
    Subscription observation_;
};

}  // namespace nolt
