// The library window's parts, made in one place by the app's composition and by the views'
// test app: the store's search service, the first run's record and rules, the window's rules
// (MainWindow), the recording setup sheet and the facades that QML reaches as App.library,
// App.home (with today's calendar meetings) and App.onboarding. A meeting deleted in the window
// is no demo meeting of the first run's any more. The window state, store, app model, panels,
// saved audio and evidence are the caller's and must outlive it.
//
// Threads: the main thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/base/FileQuestions.h"
#include "app/calendar/qt/UpcomingMeetingsFacade.h"
#include "app/library/MainWindow.h"
#include "app/library/qt/HomeFacade.h"
#include "app/library/qt/LibraryFacade.h"
#include "app/onboarding/FirstRun.h"
#include "app/onboarding/RecordingSetupSheet.h"
#include "app/onboarding/qt/OnboardingFacade.h"
#include "app/store/LibrarySearchService.h"

namespace nolt {

class LibraryWindow {
public:
    struct Services {
        MainLoop& loop;
        // Where the recovery window reads which recordings have their files.
        ThreadPool& workers;
        MeetingStore& store;
        AppModel& model;
        // The calendar's "Start notes".
        MeetingNudges& nudges;
        // The calendar center's account state and today's meetings, and fetching them again.
        CalendarCenter& calendar;
        // Hands a calendar meeting's video link to the desktop's browser.
        Desktop& desktop;
        MainWindowState& state;
        // The saved audio and evidence of the enhanced notes.
        NotePlayback& playback;
        NoteEvidence& evidence;
        FileQuestions& panels;
        FileSystem& files;
        // The recording choice and setup flags.
        Defaults& recordingDefaults;
        Published<std::optional<PassageFocus>>& passageFocus;
        Published<std::optional<CalendarEvent>>& preparationEvent;
        // The library's folder, which the search service indexes.
        std::filesystem::path root;
        // The running program's folder, beside which the demo recording ships.
        std::filesystem::path programFolder;
        // Knows of an unclean end of the previous run, for the crash prompt; none: no prompt.
        DiagnosticsCenter* diagnostics = nullptr;
        // The private AI setup, which the first run's finish buttons refuse while it has failed.
        const PrivateAISetupRunner* privateSetup = nullptr;
        // Where the crash prompt's report is sent; none: the prompt only tells.
        FeedbackOpener* feedback = nullptr;
    };

    explicit LibraryWindow(Services services);
    LibraryWindow(const LibraryWindow&) = delete;
    LibraryWindow& operator=(const LibraryWindow&) = delete;

    LibrarySearchService search;
    OnboardingController onboarding;

private:
    struct OnboardingDeletions final : DeletedMeetingListener {
        explicit OnboardingDeletions(OnboardingController& onboarding) : onboarding(onboarding) {}
        void meetingDeleted(const UUID& meetingID) override;
        OnboardingController& onboarding;
    };
    OnboardingDeletions deletions_{onboarding};

public:
    MainWindow window;
    LibraryFacade library{window};
    FirstRun firstRun;
    RecordingSetupSheet recordingSetup;
    OnboardingFacade onboardingFacade;
    UpcomingMeetingsFacade upcoming;
    HomeFacade home;
    RecordingRecoveryFacade recovery;
};

}  // namespace nolt
