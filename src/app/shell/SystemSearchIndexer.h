// Mirrors the library's meetings (except the demo meeting) into the desktop's system search:
// one compact entry per meeting (title, a one-line summary, the date, attendee and speaker
// names), compared with what the search sink was told last, and only changed entries and
// removed identifiers are sent, 3 s after the meeting list last changed. The first start
// clears the sink and sends every eligible meeting. A switch of this computer
// ("SystemSearchIndexingEnabled", default on) turns the mirroring off, removing every entry,
// and on again.
//
// Threads: every member on the main loop's thread, and the sink is called there. A refresh
// takes a snapshot there (the list's shared, immutable meetings, the demo identifiers, and the
// entries the sink was told last, shared too) and computes the entries and their differences
// on the worker pool, since with thousands of meetings that takes longer than a frame; the
// differences are sent when the result is back on the loop. One computation runs at a time: a
// refresh asked for meanwhile makes the running one's result stale, so it is dropped unsent
// and the computation starts again from a fresh snapshot; switching off or the first start
// drops it too. So the sink never hears an older state after a newer one. Destroying the
// indexer stops a running computation and drops its result; the worker touches only its
// snapshot, never the indexer. The loop, the pool, the store's list, the reader, the defaults
// and the sink must outlive the indexer.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "app/base/Published.h"
#include "app/base/Subscription.h"
#include "core/model/MeetingList.h"
#include "core/async/DelayedCall.h"
#include "core/async/MainLoop.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/model/Meeting.h"

namespace nolt {

class Defaults;
class LibraryReader;
class ThreadPool;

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
    // Where entries go: the desktop search provider's table (SystemSearchProvider), or a
    // test's recorder. Called on the loop's thread.
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void index(std::vector<Entry> entries) = 0;
        virtual void remove(std::vector<UUID> ids) = 0;
        virtual void removeAll() = 0;
    };

    static constexpr double debounce = 3;
    static constexpr std::size_t summaryLimit = 280;
    static constexpr std::string_view enabledKey = "SystemSearchIndexingEnabled";
    // The demo meeting's recording, which keeps it out even when onboarding forgot it.
    static constexpr std::string_view demoRecording = "demo-product-launch-sync.m4a";

    // `library` reads the demo meetings' identifiers (on the loop's thread); `workers` computes
    // the entries.
    SystemSearchIndexer(MainLoop& loop, ThreadPool& workers, const Published<MeetingList>& meetings, Defaults& defaults,
                        const LibraryReader& library, Sink& sink);
    SystemSearchIndexer(const SystemSearchIndexer&) = delete;
    SystemSearchIndexer& operator=(const SystemSearchIndexer&) = delete;

    // The first call clears the sink and indexes every eligible meeting; later calls do nothing.
    void start();
    // Brings the sink in step with the meetings as they are now, once the computation on the
    // pool is back (nothing while the switch is off).
    void refresh();
    // True from a refresh until its differences were sent (or dropped).
    bool computing() const { return computing_; }

    // The switch as stored in `defaults`; on when never written. Readable before an indexer is made.
    static bool isEnabled(const Defaults& defaults);
    // Stores the switch; off removes every entry at once, on indexes every eligible meeting.
    void setEnabled(bool on);

    // The entry of a meeting: pure, and safe on any thread.
    static Entry entry(const Meeting& meeting);
    static std::vector<std::string> attendees(const Meeting& meeting);

private:
    // What the sink was told of each meeting, by identifier, ascending: the fingerprint of its
    // entry, not the entry, since it only tells whether an entry changed (the sink keeps what it
    // shows), and a library holds tens of thousands.
    using Told = std::vector<std::pair<UUID, std::uint64_t>>;
    // What a computation reads: copies and shared immutable data only.
    struct Snapshot {
        MeetingList meetings;
        std::set<UUID> demos;
        std::shared_ptr<const Told> indexed;
    };
    struct Difference {
        std::shared_ptr<const Told> current;
        std::vector<Entry> changed;  // newest first
        std::vector<UUID> removed;
    };

    static std::uint64_t fingerprintOf(const Entry& entry);

    // Drops the running computation's result and forgets what the sink was told.
    void forget();
    Task<void> compute();
    static Difference difference(const Snapshot& snapshot, const std::stop_token& stop);

    ThreadPool& workers_;
    const Published<MeetingList>& meetings_;
    Defaults& defaults_;
    const LibraryReader& library_;
    Sink& sink_;
    std::shared_ptr<const Told> indexed_ = std::make_shared<const Told>();
    // Grows with every refresh and every forget(): a result computed for an older one is stale.
    std::uint64_t generation_ = 0;
    bool computing_ = false;
    bool started_ = false;
    DelayedCall pending_;
    Subscription observation_;
    // Last, so it goes first: the running computation is stopped before what it uses goes.
    TaskScope tasks_;
};

}  // namespace nolt
