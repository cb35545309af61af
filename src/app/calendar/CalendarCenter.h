// The app's one calendar object: this computer's calendar settings (the connected accounts, their
// calendars and the chosen ones, in "<library>/local/calendar-settings.json"), the registered
// calendar sources, and the merged events of today and tomorrow with each account's last
// problem. Connecting, choosing calendars and disconnecting change it; refresh() fetches every
// account one after the other, keeping the last events of an account that could not be reached
// and dropping those of one that must be connected again. Once started it refreshes every ten
// minutes (sooner, with a growing delay, while an account is stale) and republishes today's
// meetings every minute, so that ended ones drop off.
//
// Reminders are not checked yet: coversStart() is false and the ledger methods keep nothing
// until the meeting notifier exists, so no start is recorded that nobody was shown.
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

#include "app/base/Published.h"
#include "app/calendar/CalendarOverview.h"
#include "app/calendar/CalendarProvider.h"
#include "app/calendar/NudgeCalendar.h"
#include "app/pipeline/UsageMetricEvent.h"
#include "core/async/MainLoop.h"
#include "core/async/TaskScope.h"
#include "core/calendar/CalendarSettingsFile.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/files/FileSystem.h"
#include "core/text/TimeZone.h"

namespace nolt {

class CalendarCenter final : public NudgeCalendar {
public:
    // Seconds between refreshes, and the first delay after a refresh that left stale accounts
    // (doubled for each further one, up to the interval).
    static constexpr double refreshInterval = 600;
    static constexpr double retryDelay = 30;
    // Seconds between republishing today's meetings.
    static constexpr double tick = 60;

    struct Services {
        MainLoop& loop;
        FileSystem& files;
        DiagnosticLog& log;
        std::filesystem::path libraryRoot;
        // The person's zone, read each time.
        std::function<TimeZone()> zone = [] { return TimeZone::current(); };
        // Counts a connection's outcome in the opt-in usage report.
        std::function<void(const UsageMetricEvent&)> recordMetric = [](const UsageMetricEvent&) {};
        // Raises Nolt's window once a browser sign-in has connected an account.
        std::function<void()> bringToFront = [] {};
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
    // When the next refresh is due; none before the first has ended.
    std::optional<Timestamp> nextRefresh() const { return nextRefresh_; }

    // Writes the settings file; a failure is logged ("save.failed") and the change kept in memory.
    void save();
    // Fetches every account; a call while one runs makes exactly one more run follow it.
    Task<void> refresh();
    // refresh() in a task of the center's own.
    void requestRefresh();
    // Starts connecting a source; ignored while another connection runs.
    void connect(const CalendarProviderKind& kind);
    void cancelConnect();
    void disconnect(const std::string& accountID);
    void setCalendar(const std::string& calendarID, bool selected, const std::string& accountID);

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
    // Declared last: they go first, so no task resumes into a half-destroyed center.
    TaskScope connecting_;
    TaskScope tasks_;
};

}  // namespace nolt
