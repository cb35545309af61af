// Every link of the app model to the areas above it, set in one place over the parts that answer
// them: what the model asks after processing (retention, notes ready, the note review), before
// writing (the budget), after a stop (the consent actions on a discarded recording or on the
// other participants), and what it tells (a recording's start and end, usage counts, the way to
// the AI settings). A part left out leaves its links as the model has them.
//
// Threads: the main thread. The parts given must outlive the hooks, or be withdrawn first.
#pragma once

namespace nolt {

class AppPlaceOpener;
class AppModel;
class AppServices;
class DiagnosticsCenter;
class MeetingConsentActions;
class UsageMetrics;

namespace AppModelHooks {

struct Answers {
    // The services beside the model: its retention, budget, notes-ready script and engines.
    AppServices& services;
    // The window's consent actions.
    MeetingConsentActions* consent = nullptr;
    // Keeps the running marker's recording state; it must outlive the model.
    DiagnosticsCenter* diagnostics = nullptr;
    UsageMetrics* usage = nullptr;
    // Brings the window forward at the Settings window's tab an alert names.
    AppPlaceOpener* places = nullptr;
};

void install(AppModel& model, Answers answers);

// Before the window's consent actions, the usage counts and the Settings window go (the
// services and the diagnostics stay with the model): their hooks then do nothing, and a stop
// after them deletes nothing.
void withdraw(AppModel& model);

}  // namespace AppModelHooks

}  // namespace nolt
