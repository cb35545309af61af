// The app's one calendar object: this computer's calendar settings (the connected accounts, their
// calendars and the chosen ones, in "<library>/local/calendar-settings.json"), the registered
// calendar sources, and the merged events of today and tomorrow with each account's last
// problem. Connecting, choosing calendars and disconnecting change it; refresh() fetches every
// account one after the other, keeping the last events of an account that could not be reached
// and dropping those of one that must be connected again. Once started, every 15 s it either
// refreshes, when one is due (every ten minutes; sooner, with a growing delay, while an account
// is stale), or checks the reminders and republishes today's meetings, so that ended ones drop
// off. A wake from sleep refreshes at once; the network's return does while accounts are stale.
//
// The reminders: a meeting with a join link is announced once per occurrence from 60 s before
// its start to 180 s after it, followed up once 300 s later unless the person skipped it,
// started notes or snoozed it ("Remind in 5 minutes" plans the follow-up 300 s after the
// action); both ledgers live in the library's "local/calendar-reminders.json". A recording
// that outlived its meeting is offered to stop once per recording run.
//
// Threads: the main loop's; providers do their reading off it. Everything in Services must
// outlive the center.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/base/Link.h"
#include "app/base/Published.h"
#include "app/base/WindowRaiser.h"
#include "app/calendar/CalendarOverview.h"
#include "app/calendar/CalendarProvider.h"
#include "app/calendar/NudgeCalendar.h"
#include "app/pipeline/UsageCounter.h"
#include "core/async/MainLoop.h"
#include "core/async/TaskScope.h"
#include "core/calendar/CalendarNudgeLedger.h"
#include "core/calendar/CalendarReminderFile.h"
#include "core/calendar/CalendarStartFollowUps.h"
#include "core/calendar/CalendarSettingsFile.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/files/FileSystem.h"
#include "core/text/TimeZone.h"
#include "platform/session/NetworkWatch.h"
#include "platform/session/SleepWatch.h"

namespace nolt {

class CalendarCenter final : public NudgeCalendar {
public:
    // Seconds between refreshes, and the first delay after a refresh that left stale accounts
    // (doubled for each further one, up to the interval).
    static constexpr double refreshInterval = 600;
    static constexpr double retryDelay = 30;
    // Seconds between the loop's cycles: a refresh when one is due, else a reminder check.
    static constexpr double tick = 15;
    // A call counts as covered by its meeting's start reminder from this long before the
    // start to this long after it.
    static constexpr double coverLead = 60;
    static constexpr double coverAfter = 360;

    struct Services {
        MainLoop& loop;
        FileSystem& files;
        DiagnosticLog& log;
        std::filesystem::path libraryRoot;
        // The person's zone, read each time.
        std::function<TimeZone()> zone = [] { return TimeZone::current(); };
        // Counts a connection's outcome in the opt-in usage report: the app model's link to the
        // usage counts, followed at each count.
        const Link<UsageCounter>& usage;
        // Raises Nolt's window once a browser sign-in has connected an account.
        WindowRaiser& window;
    };

    struct State {
        CalendarSettings settings;
        // The chosen calendars' events of today and tomorrow, by start.
        std::vector<CalendarEvent> events;
        // Account id to the sentence of its last failed fetch.
        std::map<std::string, std::string> problems;
        // Accounts that must be connected again before they are read.
        std::set<std::string> needsReconnect;
        // The source being connected.
        std::optional<CalendarProviderKind> connecting;
        // The last sentence of a connection attempt.
        std::optional<std::string> notice;
        bool refreshing = false;
        bool hasRefreshed = false;
        bool operator==(const State&) const = default;
    };

    // The providers in their order; of two of one kind the first serves it.
    CalendarCenter(Services services, std::vector<std::unique_ptr<CalendarProvider>> providers);
    ~CalendarCenter() override;
    CalendarCenter(const CalendarCenter&) = delete;
    CalendarCenter& operator=(const CalendarCenter&) = delete;

    Published<State> state{State{}};
    // What the views listing today's meetings read.
    Published<CalendarOverview> overview{CalendarOverview{}};

    CalendarProvider* provider(const CalendarProviderKind& kind) const;
    const CalendarAccountRecord* account(std::string_view id) const;
    bool hasSelectedCalendars() const;
    // Accounts whose last fetch failed for another reason than a lost sign-in.
    std::set<std::string> staleAccounts() const;
    // The settings file exists but the system failed to read it: the accounts are unknown, so
    // no stored sign-in may be taken for one without an account.
    bool settingsReadFailed() const { return file_.readFailed(); }
    // When the next refresh is due; none before the first has ended.
    std::optional<Timestamp> nextRefresh() const { return nextRefresh_; }

    // Writes the settings file; a failure is logged ("save.failed") and the change kept in memory.
    void save();
    // Fetches every account; a call while one runs makes exactly one more run follow it.
    Task<void> refresh();
    // The chosen calendars' events around [start, end): each usable account is asked afresh,
    // one after another, and what the center holds of it outside the interval is kept beside
    // the answer; an account that fails, must reconnect or has no source answers from what the
    // center holds. Sorted by start, equal starts in account order. Changes nothing; never fails.
    Task<std::vector<CalendarEvent>> eventsCovering(Timestamp start, Timestamp end);
    // refresh() in a task of the center's own.
    void requestRefresh();
    // Starts connecting a source; ignored while another connection runs.
    void connect(const CalendarProviderKind& kind);
    void cancelConnect();
    void disconnect(const std::string& accountID);
    void setCalendar(const std::string& calendarID, bool selected, const std::string& accountID);
    // The "Meeting reminders" switches, saved at once.
    void setStartNudges(bool on);
    void setEndNudges(bool on);

    // One reminder check: start reminders, follow-ups and the end-of-meeting reminder.
    void checkNudges();
    // The computer woke: refresh at once, the back-off forgotten.
    void woke();
    // The network is back: refresh at once while an account is stale and none runs.
    void networkBecameAvailable();
    // Wakes are heard from `sleep`, and the network's return from `network`, until the center
    // goes; each must outlive the center.
    void watchSleep(SleepWatch& sleep);
    void watchNetwork(NetworkWatch& network);

    // NudgeCalendar
    void start() override;
    const std::vector<CalendarEvent>& events() const override { return state.get().events; }
    bool coversStart(const CalendarEvent& event, Timestamp at) const override;
    void markNotesStarted(const CalendarEvent& event) override;
    std::optional<CalendarEvent> nudgedEvent(std::string_view key,
                                             const std::optional<CalendarEvent>& fallback) const override;
    void snoozeStartNudge(std::string_view key, const std::optional<CalendarEvent>& fallback) override;
    void skipStartNudge(std::string_view key, const std::optional<CalendarEvent>& fallback) override;

private:
    void edit(const std::function<void(State&)>& change);
    void publishOverview();
    void scheduleNextRefresh();
    Task<void> runRefresh();
    Task<void> connectNow(CalendarProviderKind kind, std::uint64_t attempt);
    void countConnection(const CalendarProviderKind& kind, std::string_view outcome);
    Task<void> disconnectNow(CalendarAccountRecord account);
    Task<void> loop();
    Timestamp now() const { return services_.loop.clock().now(); }
    void deliverStartNudges(Timestamp at);
    void deliverFollowUps(Timestamp at);
    void checkEndNudge(Timestamp at);

    Services services_;
    CalendarSettingsFile file_;
    std::vector<std::unique_ptr<CalendarProvider>> providers_;
    std::optional<Timestamp> nextRefresh_;
    int failedRefreshes_ = 0;
    bool refreshRequested_ = false;
    bool started_ = false;
    // The connection attempt whose result may still be applied; 0 for none.
    std::uint64_t activeConnect_ = 0;
    std::uint64_t lastConnect_ = 0;
    CalendarReminderFile reminders_;
    CalendarNudgeLedger nudged_;
    CalendarStartFollowUps followUps_;
    // The events last announced, by key, so that an answer finds one a refresh dropped.
    std::map<std::string, CalendarEvent, std::less<>> nudgedEvents_;
    // The recording run whose end reminder was shown.
    std::optional<UUID> endNudgedRecordingID_;
    std::optional<Timestamp> endNudgedStartedAt_;
    SleepWatch::Observation sleepObservation_;
    NetworkWatch* network_ = nullptr;
    // Declared last: they go first, so no task resumes into a half-destroyed center.
    TaskScope connecting_;
    TaskScope tasks_;
};

}  // namespace nolt
