/*
 * Holds the calendar accounts, their fetched events and the problems met on the way in one state
 * value, and drives refreshing, connecting and meeting reminders from it. After construction,
 * changes go through edit(), which replaces the state and republishes the overview; changes to the
 * settings are then written by save(). Coroutines on the loop talk to the sources, and because the
 * state may change during a co_await they look accounts up again by id afterwards. The loop begun
 * by start() refreshes when that is due and otherwise checks the reminders.
 */
#include "app/calendar/CalendarCenter.h"

#include <algorithm>
#include <system_error>

#include "app/calendar/CalendarDiagnostics.h"
#include "core/async/Awaitables.h"
#include "core/calendar/CalendarSchedule.h"
#include "core/model/MeetingReminderPolicy.h"

namespace nolt {

namespace {

std::string unreadableKind(const CalendarProviderKind& kind) {
    return "This version of Nolt can't read " + std::string(kind.displayName()) + " accounts.";
}

// The pointer leads into the given settings' account vector, so adding or removing an account
// makes it invalid. Null means the id is not there.
CalendarAccountRecord* findAccount(CalendarSettings& settings, std::string_view id) {
    const auto found = std::ranges::find(settings.accounts, id, &CalendarAccountRecord::id);
    return found == settings.accounts.end() ? nullptr : &*found;
}

}  // namespace

// Both reminder ledgers work on reminders_, which must therefore be constructed before them.
// Sign-ins run in connecting_, apart from tasks_, so that cancelConnect() can stop them without
// stopping a refresh or the loop.
CalendarCenter::CalendarCenter(Services services, std::vector<std::unique_ptr<CalendarProvider>> providers)
    : services_(std::move(services)), file_(services_.files, services_.libraryRoot),
      reminders_(services_.files, services_.libraryRoot), nudged_(reminders_, now()), followUps_(reminders_, now()),
      connecting_(services_.loop), tasks_(services_.loop) {
    for (std::unique_ptr<CalendarProvider>& given : providers) {
        // The first source of each kind wins. Null entries are passed over, and a later duplicate
        // stays in the argument vector and is destroyed with it.
        if (given && !provider(given->kind())) providers_.push_back(std::move(given));
    }
    State initial;
    initial.settings = file_.load(now());
    // The state is set before save() can run, because save() writes whatever settings the state
    // holds.
    state.set(std::move(initial));
    // A damaged file goes aside at once, the accounts that could be read written back, so that
    // the sign-ins of the accounts it lost can be swept now rather than after some later change.
    if (file_.isDamaged()) save();
    publishOverview();
}

CalendarCenter::~CalendarCenter() {
    // The callback captures this, so it must not outlive the center. The watch isn't owned and is
    // written to here, so it has to live longer than the center.
    if (network_) network_->becameReachable = nullptr;
}

CalendarProvider* CalendarCenter::provider(const CalendarProviderKind& kind) const {
    for (const std::unique_ptr<CalendarProvider>& source : providers_) {
        if (source->kind() == kind) return source.get();
    }
    return nullptr;
}

// The pointer leads into the current state, which the next edit() replaces. Copy the record before
// an edit or a co_await, or look it up again afterwards, as runRefresh() does.
const CalendarAccountRecord* CalendarCenter::account(std::string_view id) const {
    const std::vector<CalendarAccountRecord>& accounts = state.get().settings.accounts;
    const auto found = std::ranges::find(accounts, id, &CalendarAccountRecord::id);
    return found == accounts.end() ? nullptr : &*found;
}

bool CalendarCenter::hasSelectedCalendars() const {
    return std::ranges::any_of(state.get().settings.accounts,
                               [](const CalendarAccountRecord& record) { return !record.selectedCalendarIDs.empty(); });
}

// Accounts with a problem that another fetch may clear. Those that must be connected anew are left
// out, since no retry helps them; the result decides both the retry delay and whether a returning
// network starts a refresh.
std::set<std::string> CalendarCenter::staleAccounts() const {
    std::set<std::string> stale;
    for (const auto& [id, problem] : state.get().problems) {
        if (!state.get().needsReconnect.contains(id)) stale.insert(id);
    }
    return stale;
}

// The change works on a copy, so code inside it that reads state still sees the old values.
// References taken from state before the call must not be used after it.
void CalendarCenter::edit(const std::function<void(State&)>& change) {
    State next = state.get();
    change(next);
    state.set(std::move(next));
    publishOverview();
}

// The upcoming meetings depend on the clock as well as on the events, so this also has to run when
// nothing was edited; loop() does that on its quiet passes.
void CalendarCenter::publishOverview() {
    const State& current = state.get();
    overview.set(CalendarOverview{.hasAccounts = !current.settings.accounts.empty(),
                                  .upcoming = CalendarSchedule::upcomingToday(current.events, now(), services_.zone()),
                                  .problems = current.problems,
                                  .needsReconnect = current.needsReconnect,
                                  .refreshing = current.refreshing,
                                  .hasRefreshed = current.hasRefreshed,
                                  .hasSelectedCalendars = hasSelectedCalendars()});
}

// A failed write is only logged. The change stays in memory, and since the whole settings are
// written each time, the next successful save includes it.
void CalendarCenter::save() {
    const std::expected<void, FileError> saved = file_.save(state.get().settings, now());
    if (saved) return;
    DiagnosticFields fields =
        DiagnosticLog::errorFields(std::error_code(saved.error().errorNumber, std::generic_category()));
    fields.set(DiagnosticField::kind, DiagnosticValue::token("calendar"));
    services_.log.log(DiagnosticCategory::storage, "save.failed", DiagnosticLevel::error, fields);
}

// --- Refreshing ------------------------------------------------------------------------------------

void CalendarCenter::requestRefresh() {
    tasks_.spawn([this] { return refresh(); });
}

Task<void> CalendarCenter::refresh() {
    // Requests made during a refresh are merged: each sets the flag and returns at once, so three
    // of them cause one further run, not three. Such a caller resumes before the new data has
    // arrived.
    if (state.get().refreshing) {
        refreshRequested_ = true;
        co_return;
    }
    co_await runRefresh();
    while (refreshRequested_) {
        // Cleared before the run, so that a request arriving while it is under way sets the flag
        // again and gets a run of its own.
        refreshRequested_ = false;
        co_await runRefresh();
    }
    checkNudges();
}

Task<void> CalendarCenter::runRefresh() {
    edit([](State& next) { next.refreshing = true; });
    const TimeZone zone = services_.zone();
    // The window runs from the start of today over two days. At 15:00 on the 10th it reaches from
    // the start of the 10th to the start of the 12th, so it holds all of today and tomorrow.
    const Timestamp start = zone.startOfDay(now());
    const Timestamp end = zone.addingDays(start, 2);
    // A copy, because accounts can be connected or disconnected while the loop below waits for a
    // source.
    const std::vector<CalendarAccountRecord> accounts = state.get().settings.accounts;
    std::vector<CalendarEvent> collected;
    for (const CalendarAccountRecord& snapshot : accounts) {
        CalendarProvider* source = provider(snapshot.provider);
        if (!source) {
            // Not an old problem that no fetch will ever clear: say what is true now.
            edit([&](State& next) {
                next.problems[snapshot.id] = CalendarError{.message = unreadableKind(snapshot.provider)}.description();
                next.needsReconnect.insert(snapshot.id);
            });
            continue;
        }
        CalendarResult<std::vector<CalendarInfo>> listed = co_await source->calendars(snapshot);
        // The account may have been disconnected during the wait, so it is looked up again. The
        // settings are written only when the list differs, which spares a file write on an
        // ordinary refresh. A failed listing is passed over here, and the event fetch below
        // decides whether the account has a problem.
        const CalendarAccountRecord* stored = account(snapshot.id);
        if (listed && stored && stored->calendars != *listed) {
            edit([&](State& next) { findAccount(next.settings, snapshot.id)->updateCalendars(std::move(*listed)); });
            save();
        }
        // The edit above replaced the state, so the earlier pointer is stale. The copy taken next
        // survives the wait and carries the calendar list just stored.
        stored = account(snapshot.id);
        if (!stored) continue;
        const CalendarAccountRecord current = *stored;
        CalendarResult<std::vector<CalendarEvent>> fetched = co_await source->events(current, start, end);
        // An account disconnected during the fetch is dropped here; otherwise its result would
        // leave a problem or reconnect mark for an account that is gone.
        if (!account(snapshot.id)) continue;
        if (fetched) {
            const std::int64_t count = static_cast<std::int64_t>(fetched->size());
            std::ranges::move(*fetched, std::back_inserter(collected));
            edit([&](State& next) {
                next.problems.erase(snapshot.id);
                next.needsReconnect.erase(snapshot.id);
            });
            DiagnosticFields fields = CalendarDiagnostics::providerFields(snapshot.provider);
            fields.set(DiagnosticField::count, DiagnosticValue::integer(count));
            services_.log.log(DiagnosticCategory::calendar, "calendar.fetch.finished", fields);
            continue;
        }
        const CalendarError& error = fetched.error();
        // After a passing failure the events already known stay on show. When the account must be
        // connected anew they are not carried over.
        if (!error.needsReconnect()) {
            for (const CalendarEvent& event : state.get().events) {
                if (event.accountID == snapshot.id) collected.push_back(event);
            }
        }
        edit([&](State& next) {
            if (error.needsReconnect()) next.needsReconnect.insert(snapshot.id);
            next.problems[snapshot.id] = error.description();
        });
        CalendarDiagnostics::failure(services_.log, "calendar.fetch.failed", snapshot.provider, error);
    }
    // The choice is read again after all the fetches, since the person may have changed it
    // meanwhile. A disconnected account has no entry, so its events go too.
    std::map<std::string, std::set<std::string>> chosen;
    for (const CalendarAccountRecord& record : state.get().settings.accounts) {
        chosen.try_emplace(record.id, record.selectedCalendarIDs.begin(), record.selectedCalendarIDs.end());
    }
    std::erase_if(collected, [&](const CalendarEvent& event) {
        const auto found = chosen.find(event.accountID);
        return found == chosen.end() || !found->second.contains(event.calendarID) ||
               state.get().needsReconnect.contains(event.accountID);
    });
    // Stable, so events that start at the same moment keep the order of their accounts.
    std::ranges::stable_sort(collected, {}, &CalendarEvent::start);
    edit([&](State& next) {
        next.events = std::move(collected);
        next.hasRefreshed = true;
    });
    scheduleNextRefresh();
    edit([](State& next) { next.refreshing = false; });
}

// Answers for one range without storing anything: the state's events, problems and refresh times
// stay as they are. Known events stand in for an account that has no source, needs reconnecting or
// fails to answer.
Task<std::vector<CalendarEvent>> CalendarCenter::eventsCovering(Timestamp start, Timestamp end) {
    const std::vector<CalendarAccountRecord> accounts = state.get().settings.accounts;
    std::vector<CalendarEvent> collected;
    for (const CalendarAccountRecord& account : accounts) {
        // Gathered before the wait, because a refresh finishing meanwhile may replace the state's
        // events.
        std::vector<CalendarEvent> cached;
        for (const CalendarEvent& event : state.get().events) {
            if (event.accountID == account.id) cached.push_back(event);
        }
        CalendarProvider* source = provider(account.provider);
        if (!source || state.get().needsReconnect.contains(account.id)) {
            std::ranges::move(cached, std::back_inserter(collected));
            continue;
        }
        CalendarResult<std::vector<CalendarEvent>> fetched = co_await source->events(account, start, end);
        if (!fetched) {
            std::ranges::move(cached, std::back_inserter(collected));
            CalendarDiagnostics::failure(services_.log, "calendar.lookup.failed", account.provider, fetched.error());
            continue;
        }
        // For its range the fetch is the truth. A known event that overlaps the range but wasn't
        // returned is dropped, and the keys prevent one that was returned from appearing twice.
        std::set<std::string> fresh;
        for (const CalendarEvent& event : *fetched) fresh.insert(event.key());
        const std::int64_t count = static_cast<std::int64_t>(fetched->size());
        std::ranges::move(*fetched, std::back_inserter(collected));
        for (CalendarEvent& event : cached) {
            // An event that only touches the range lies outside it. For 10:00 to 11:00, a known
            // meeting from 9:00 to 10:00 is kept, while one from 10:30 to 11:30 appears only if
            // the source returned it.
            const bool outside = event.end <= start || event.start >= end;
            if (outside && !fresh.contains(event.key())) collected.push_back(std::move(event));
        }
        DiagnosticFields fields = CalendarDiagnostics::providerFields(account.provider);
        fields.set(DiagnosticField::count, DiagnosticValue::integer(count));
        services_.log.log(DiagnosticCategory::calendar, "calendar.lookup.finished", fields);
    }
    std::map<std::string, std::set<std::string>> chosen;
    for (const CalendarAccountRecord& record : state.get().settings.accounts) {
        chosen.try_emplace(record.id, record.selectedCalendarIDs.begin(), record.selectedCalendarIDs.end());
    }
    // The calendars chosen now decide, not those chosen when the lookup began.
    std::erase_if(collected, [&](const CalendarEvent& event) {
        const auto found = chosen.find(event.accountID);
        return found == chosen.end() || !found->second.contains(event.calendarID);
    });
    std::ranges::stable_sort(collected, {}, &CalendarEvent::start);
    co_return collected;
}

void CalendarCenter::scheduleNextRefresh() {
    double delay = refreshInterval;
    if (!staleAccounts().empty()) {
        ++failedRefreshes_;
        // The first failed run waits retryDelay, the second twice that and the fourth eight times
        // that, never more than refreshInterval. The clamp stops the doubling at 1024, which keeps
        // the shift within an int however long the failures last.
        const int doublings = std::clamp(failedRefreshes_ - 1, 0, 10);
        delay = std::min(refreshInterval, retryDelay * static_cast<double>(1 << doublings));
    } else {
        failedRefreshes_ = 0;
    }
    nextRefresh_ = now() + delay;
}

void CalendarCenter::start() {
    // Only the first call counts, so there is one loop. A network watch handed over earlier is
    // started here, and one that comes later is started by watchNetwork().
    if (started_) return;
    started_ = true;
    if (network_) network_->start();
    tasks_.spawn([this] { return loop(); });
}

Task<void> CalendarCenter::loop() {
    for (;;) {
        const bool stopped = co_await cancelled();
        if (stopped) co_return;
        // Without accounts nothing is due, and a missing next time means that no refresh has been
        // scheduled yet.
        const bool due = !state.get().settings.accounts.empty() && (!nextRefresh_ || now() >= *nextRefresh_);
        // The first refresh runs even without accounts, so that hasRefreshed becomes true and the
        // overview can tell an empty calendar from one not yet read.
        if (due || !state.get().hasRefreshed) {
            co_await refresh();
        } else {
            publishOverview();
            checkNudges();
        }
        co_await sleepFor(tick);
    }
}

void CalendarCenter::woke() {
    if (!started_) return;
    // Forgetting the failures lets the retry delay begin at its shortest again if this refresh
    // fails too.
    failedRefreshes_ = 0;
    requestRefresh();
}

void CalendarCenter::networkBecameAvailable() {
    // A returning network matters only when some account failed in a way that a retry may mend.
    // Healthy accounts wait for their usual time, and a refresh already running is not followed by
    // another.
    if (!started_ || staleAccounts().empty() || state.get().refreshing) return;
    failedRefreshes_ = 0;
    requestRefresh();
}

void CalendarCenter::watchSleep(SleepWatch& sleep) {
    sleepObservation_ = sleep.observe([this](bool sleeping) {
        // Only the end of sleep counts, as the events may have grown old in the meantime.
        if (!sleeping) woke();
    });
}

void CalendarCenter::watchNetwork(NetworkWatch& network) {
    network_ = &network;
    network.becameReachable = [this] { networkBecameAvailable(); };
    if (started_) network.start();
}

// --- Connecting, choosing, disconnecting -----------------------------------------------------------

void CalendarCenter::connect(const CalendarProviderKind& kind) {
    // One connection at a time: a second request is ignored until the first finishes or is
    // cancelled.
    if (state.get().connecting) return;
    // Attempts are numbered from a growing counter, so a coroutine that returns late can tell that
    // it is no longer the one the window shows.
    const std::uint64_t attempt = ++lastConnect_;
    activeConnect_ = attempt;
    edit([&](State& next) {
        next.connecting = kind;
        next.notice.reset();
    });
    connecting_.spawn([this, kind, attempt] { return connectNow(kind, attempt); });
}

void CalendarCenter::cancelConnect() {
    // Zero belongs to no attempt. A cancelled coroutine that still runs to its end therefore finds
    // another number and leaves the state alone, even if a new connection has begun.
    activeConnect_ = 0;
    connecting_.stopAll();
    edit([](State& next) {
        next.connecting.reset();
        next.notice.reset();
    });
}

Task<void> CalendarCenter::connectNow(CalendarProviderKind kind, std::uint64_t attempt) {
    // Clears the connecting mark only for the attempt that set it, so each way out below may call
    // it, also after a cancellation.
    auto finish = [this, attempt] {
        if (activeConnect_ != attempt) return;
        activeConnect_ = 0;
        edit([](State& next) { next.connecting.reset(); });
    };
    CalendarProvider* source = provider(kind);
    if (!source) {
        finish();
        co_return;
    }
    if (std::optional<std::string> reason = source->unavailableReason()) {
        if (activeConnect_ == attempt) edit([&](State& next) { next.notice = *reason; });
        finish();
        co_return;
    }
    services_.log.log(DiagnosticCategory::calendar, "calendar.connect.started",
                      CalendarDiagnostics::providerFields(kind));
    CalendarResult<CalendarConnection> connection = co_await source->connect();
    // A source may return a finished connection although the task was stopped or the attempt given
    // up meanwhile, so success alone is not enough to add the account.
    const bool stopped = co_await cancelled();
    const bool active = activeConnect_ == attempt;
    if (connection && !stopped && active) {
        edit([&](State& next) {
            // Connecting a known account again updates its record in place instead of adding a
            // second one; this is also how a lost account recovers, its problem and reconnect mark
            // being cleared below.
            if (CalendarAccountRecord* known = findAccount(next.settings, connection->id)) {
                known->updateCalendars(connection->calendars);
                known->label = connection->label;
            } else {
                next.settings.accounts.push_back(CalendarAccountRecord::make(
                    connection->id, kind, connection->label, connection->calendars, std::nullopt, now()));
            }
            next.needsReconnect.erase(connection->id);
            next.problems.erase(connection->id);
        });
        save();
        DiagnosticFields fields = CalendarDiagnostics::providerFields(kind);
        fields.set(DiagnosticField::count,
                   DiagnosticValue::integer(static_cast<std::int64_t>(connection->calendars.size())));
        services_.log.log(DiagnosticCategory::calendar, "calendar.connect.finished", fields);
        countConnection(kind, "success");
        // The person is still in the browser they signed in with.
        if (kind != CalendarProviderKind::localCalendar) services_.window.activate();
        // The connecting mark goes before the refresh is asked for, as the sign-in is over even
        // though the events are still to come.
        finish();
        requestRefresh();
        co_return;
    }
    // The sign-in succeeded but is no longer wanted. Its tokens stay if the account is already
    // stored, which still needs them, or if another connection is under way, which may be for the
    // same account.
    if (connection) {
        // Tokens stored for an account that was never added must not linger.
        if (!account(connection->id) && !state.get().connecting) source->discardTokens(connection->id);
        if (!stopped) {
            finish();
            co_return;
        }
    }
    // The stop is tested first because the connection may hold a value at this point, and then
    // there is no error to read.
    if (stopped || connection.error().kind == CalendarError::Kind::cancelled) {
        services_.log.log(DiagnosticCategory::calendar, "calendar.connect.cancelled",
                          CalendarDiagnostics::providerFields(kind));
        countConnection(kind, "cancelled");
    } else {
        CalendarDiagnostics::failure(services_.log, "calendar.connect.failed", kind, connection.error());
        countConnection(kind, "failure");
        // A late failure of a given-up attempt is logged and counted but shows no notice, which
        // would otherwise appear beside a newer attempt.
        if (active) edit([&](State& next) { next.notice = connection.error().description(); });
    }
    finish();
}

void CalendarCenter::countConnection(const CalendarProviderKind& kind, std::string_view outcome) {
    // The usage report names this computer's calendars as its other platform does.
    const std::string_view provider = kind == CalendarProviderKind::localCalendar ? "apple"
                                      : kind == CalendarProviderKind::google      ? "google"
                                      : kind == CalendarProviderKind::microsoft   ? "microsoft"
                                                                                  : "other";
    services_.usage->record(UsageMetricEvent::calendarConnection(provider, outcome));
}

void CalendarCenter::disconnect(const std::string& accountID) {
    const CalendarAccountRecord* found = account(accountID);
    if (!found) return;
    // A copy, since the edit below removes the record while the source still needs it to
    // disconnect.
    const CalendarAccountRecord removed = *found;
    // A sign-in under way with the same provider could add the account back just after its
    // removal.
    if (state.get().connecting == removed.provider) cancelConnect();
    edit([&](State& next) {
        std::erase_if(next.settings.accounts,
                      [&](const CalendarAccountRecord& record) { return record.id == accountID; });
        std::erase_if(next.events, [&](const CalendarEvent& event) { return event.accountID == accountID; });
        next.problems.erase(accountID);
        next.needsReconnect.erase(accountID);
    });
    // The removal is stored before the source is asked to disconnect, so the account is gone from
    // the window at once, however long the source takes.
    save();
    tasks_.spawn([this, removed] { return disconnectNow(removed); });
}

Task<void> CalendarCenter::disconnectNow(CalendarAccountRecord account) {
    if (CalendarProvider* source = provider(account.provider)) {
        co_await source->disconnect(account);
    }
    services_.log.log(DiagnosticCategory::calendar, "calendar.disconnected",
                      CalendarDiagnostics::providerFields(account.provider));
}

void CalendarCenter::setCalendar(const std::string& calendarID, bool selected, const std::string& accountID) {
    if (!account(accountID)) return;
    edit([&](State& next) {
        CalendarAccountRecord& record = *findAccount(next.settings, accountID);
        std::set<std::string> ids(record.selectedCalendarIDs.begin(), record.selectedCalendarIDs.end());
        ids.erase(calendarID);
        if (selected) ids.insert(calendarID);
        // The choice is rebuilt in the order of the account's calendars, and ids that match none
        // of them fall away. With calendars a, b and c and only c chosen, selecting a gives a, c.
        // Selecting a calendar twice adds it once.
        record.selectedCalendarIDs.clear();
        for (const CalendarInfo& calendar : record.calendars) {
            if (ids.contains(calendar.id)) record.selectedCalendarIDs.push_back(calendar.id);
        }
        // Events of a calendar that was switched off disappear at once, while those of one
        // switched on have to wait for the refresh requested below.
        if (!selected) {
            std::erase_if(next.events, [&](const CalendarEvent& event) {
                return event.accountID == accountID && event.calendarID == calendarID;
            });
        }
    });
    save();
    requestRefresh();
}

void CalendarCenter::setStartNudges(bool on) {
    edit([on](State& next) { next.settings.startNudges = on; });
    save();
}

void CalendarCenter::setEndNudges(bool on) {
    edit([on](State& next) { next.settings.endNudges = on; });
    save();
}

// --- Reminders ------------------------------------------------------------------------------------

void CalendarCenter::checkNudges() {
    const Timestamp at = now();
    // An event is forgotten at the very moment it ends, matching nudgedEvent(), which no longer
    // resolves it then.
    std::erase_if(nudgedEvents_, [at](const auto& item) { return !(item.second.end > at); });
    deliverStartNudges(at);
    deliverFollowUps(at);
    checkEndNudge(at);
}

void CalendarCenter::deliverStartNudges(Timestamp at) {
    const State& current = state.get();
    const bool enabled = current.settings.startNudges && !current.settings.accounts.empty();
    if (!enabled) return;
    const bool recording = delivery->isRecording();
    // Only a meeting whose reminder window is open can be due; only its ledger entry matters.
    CalendarSchedule::OccurrenceKeys announced;
    for (const CalendarEvent& event : current.events) {
        if (!event.conference || !CalendarSchedule::inNudgeWindow(event, at)) continue;
        std::string key = CalendarSchedule::occurrenceKey(event);
        // The ledger is asked by hash, whereas nudges() takes plain keys, so the keys already
        // announced are recovered by hashing those of the candidate events.
        if (nudged_.containsHash(CalendarNudgeLedger::hash(key))) announced.insert(std::move(key));
    }
    // A copy: a delivery may change the state.
    const std::vector<CalendarEvent> due =
        CalendarSchedule::nudges(current.events, at, enabled, recording, announced, services_.zone());
    for (const CalendarEvent& event : due) {
        // Recorded before delivery, so that a check set off by the delivery itself finds the
        // meeting already announced. The event is also remembered, so that an answer to the
        // reminder can still find it after a refresh has dropped it.
        nudged_.record(CalendarSchedule::occurrenceKey(event), event.end, at);
        nudgedEvents_.insert_or_assign(event.key(), event);
        followUps_.initialWasShown(event, at);
        services_.log.log(DiagnosticCategory::calendar, "calendar.nudge.shown",
                          CalendarDiagnostics::providerFields(event.provider));
        delivery->deliverNudge(event);
    }
}

void CalendarCenter::deliverFollowUps(Timestamp at) {
    const State& current = state.get();
    if (!current.settings.startNudges || current.settings.accounts.empty()) return;
    // During a recording the follow-ups are held back without being marked, so they can still be
    // shown by a later check if they are due then.
    if (delivery->isRecording()) return;
    for (const CalendarEvent& event : CalendarSchedule::upcomingToday(current.events, at, services_.zone())) {
        if (!event.conference || !followUps_.shouldShow(event, at)) continue;
        followUps_.markDelivered(event, at);
        nudgedEvents_.insert_or_assign(event.key(), event);
        services_.log.log(DiagnosticCategory::calendar, "calendar.nudge.followUp",
                          CalendarDiagnostics::providerFields(event.provider));
        delivery->deliverFollowUp(event);
    }
}

void CalendarCenter::checkEndNudge(Timestamp at) {
    const std::optional<MeetingEndCandidate> candidate = delivery->endCandidate();
    // Once there is nothing to end, the memory is cleared, even with these reminders switched off,
    // so the next recording starts afresh.
    if (!candidate) {
        endNudgedRecordingID_.reset();
        endNudgedStartedAt_.reset();
        return;
    }
    if (!state.get().settings.endNudges) return;
    // Both the meeting and the start of the recording must match. A meeting recorded a second time
    // has a new start and can be offered its own reminder.
    if (endNudgedRecordingID_ == candidate->meetingID && endNudgedStartedAt_ == candidate->recordingStarted) return;
    if (!MeetingReminderPolicy::shouldOfferStop(*candidate, at)) return;
    endNudgedRecordingID_ = candidate->meetingID;
    endNudgedStartedAt_ = candidate->recordingStarted;
    services_.log.log(DiagnosticCategory::capture, "recording.endReminder.shown", DiagnosticFields{});
    delivery->deliverEndNudge(*candidate);
}

bool CalendarCenter::coversStart(const CalendarEvent& event, Timestamp at) const {
    const CalendarSettings& settings = state.get().settings;
    if (!settings.startNudges || settings.accounts.empty() || !event.conference || !(event.end > at)) return false;
    // Both ends of the window count. Outside it the start is still covered while a follow-up is
    // pending or was skipped, as long as the meeting hasn't ended.
    if (event.start - coverLead <= at && at <= event.start + coverAfter) return true;
    return followUps_.isPendingOrSkipped(event, at);
}

// Once notes have begun, the first reminder is entered as already shown and the follow-ups are
// skipped, so neither is due for this occurrence any more.
void CalendarCenter::markNotesStarted(const CalendarEvent& event) {
    const Timestamp at = now();
    nudged_.record(CalendarSchedule::occurrenceKey(event), event.end, at);
    followUps_.skip(event, at);
}

std::optional<CalendarEvent> CalendarCenter::nudgedEvent(std::string_view key,
                                                         const std::optional<CalendarEvent>& fallback) const {
    // An ended meeting is never resolved: an old notification must not start notes for it.
    const Timestamp at = now();
    // The current events come first because they carry the latest times. The remembered copy
    // serves a meeting that is no longer among them, and the caller's fallback is the last resort.
    for (const CalendarEvent& event : state.get().events) {
        if (event.key() == key && event.end > at) return event;
    }
    if (const auto remembered = nudgedEvents_.find(key);
        remembered != nudgedEvents_.end() && remembered->second.end > at) {
        return remembered->second;
    }
    if (fallback && fallback->end > at) return fallback;
    return std::nullopt;
}

void CalendarCenter::snoozeStartNudge(std::string_view key, const std::optional<CalendarEvent>& fallback) {
    // A meeting that has ended or can't be found makes this do nothing, so an answer to an old
    // notification leaves the ledger unchanged.
    const std::optional<CalendarEvent> event = nudgedEvent(key, fallback);
    if (!event) return;
    followUps_.snooze(*event, now());
    services_.log.log(DiagnosticCategory::calendar, "calendar.nudge.snoozed",
                      CalendarDiagnostics::providerFields(event->provider));
}

void CalendarCenter::skipStartNudge(std::string_view key, const std::optional<CalendarEvent>& fallback) {
    const std::optional<CalendarEvent> event = nudgedEvent(key, fallback);
    if (!event) return;
    // Only the follow-ups need stopping, since the first reminder was entered in the ledger when
    // it was shown.
    followUps_.skip(*event, now());
    services_.log.log(DiagnosticCategory::calendar, "calendar.nudge.skipped",
                      CalendarDiagnostics::providerFields(event->provider));
}

}  // namespace nolt
