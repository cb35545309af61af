// The app as views see it, over fakes and virtual time: the real meeting store and app model
// over fakes (AppModelParts) with the main window's state, the shell facade over FakeShellModel
// with counting start steps, the prompt center, the backup commands over a scratch library of
// three meetings (the backup panel answers a folder beside it), behind the App singleton, and
// the test-only TestControl singleton. Made by the QML test runner and the smoke test before a
// view loads; main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "app/base/FilePanels.h"
#include "app/base/PromptCenter.h"
#include "app/base/Published.h"
#include "app/library/MainWindowState.h"
#include "app/pipeline/PassageFocus.h"
#include "core/calendar/CalendarEvent.h"
#include "app/shell/StartSteps.h"
#include "app/store/LibraryActivity.h"
#include "core/files/PosixFileSystem.h"
#include "app/store/MeetingList.h"
#include "core/model/Meeting.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "app/capture/MemoryDefaults.h"
#include "support/app/AppModelParts.h"
#include "support/app/DetailParts.h"
#include "support/app/FakeShellModel.h"

class QQmlEngine;
class QJSEngine;

namespace nolt {
class AppRoot;
class AppUpdater;
class CurlHTTPTransport;
class PrivacySettingsFacade;
class SettingsDraft;
class SettingsFacade;
class TemplateSettingsFacade;
class UsageMetrics;
class LibraryWindow;
class CommandsFacade;
class DetailFacades;
class UpdateSettingsFacade;
class LibraryBackupController;
class LibraryBackupFacade;
class LibraryBackupRunner;
class PromptCenterFacade;
class ShellFacade;
}

namespace nolt::test {

class LoopbackHTTPServer;
class ScriptedUpdateFramework;

// The QML singleton "TestControl" of the module NoltTest: moves the app's virtual time, asks
// questions as the app's tasks do, reads the fakes, and says where grabs are saved.
class TestControl : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The answer of the last question asked here: the button's index, the chosen path, or
    // "fallback"; empty while it waits.
    Q_PROPERTY(QString answer READ answer NOTIFY answerChanged)

public:
    static TestControl* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // How often the fakes were asked for `what`: "newMeeting", "startSteps", "quit",
    // "checkForUpdates", "privacyPage" (opened in the browser), "usageSent" (requests the
    // loopback usage server received), "notePlays" (passages the enhanced notes played).
    Q_INVOKABLE int count(const QString& what) const;
    // The file a grab named `name` goes to: build/<preset>/artifacts/<name>.png.
    Q_INVOKABLE QString artifactPath(const QString& name) const;

    // What assistive technology finds on `item`: its accessible name, its actions, whether its
    // accessible parent lists it among its children; and performing one of its actions (false
    // when it offers none of that name).
    Q_INVOKABLE QString accessibleName(QObject* item) const;
    Q_INVOKABLE QStringList accessibleActions(QObject* item) const;
    Q_INVOKABLE bool accessibleInTree(QObject* item) const;
    Q_INVOKABLE bool performAccessibleAction(QObject* item, const QString& action);

    // Runs what is ready on the app's loop; moves its clock by `seconds`, firing timers.
    Q_INVOKABLE void settle();
    Q_INVOKABLE void advance(double seconds);
    // A task asks an alert with these buttons (the first is primary, the last cancels; the
    // fallback is "fallback"), or asks a file panel of `kind` ("openFile", "saveFile",
    // "chooseFolder").
    Q_INVOKABLE void askAlert(const QString& title, const QString& message, const QStringList& buttons);
    Q_INVOKABLE void askPanel(const QString& kind, const QString& title, const QString& directory,
                              const QString& suggestedName);
    // Stops the asking tasks, as a feature that goes away would.
    Q_INVOKABLE void stopAsking();
    // Clears the store's selection, as deleting the last meeting of a list would.
    Q_INVOKABLE void selectNoMeeting();
    // Deletes the files of a meeting's recordings behind the store's back; how many went.
    Q_INVOKABLE int loseRecordings(const QString& meetingID);
    // Runs the loop, waiting in real time for background work, until no backup or restore
    // runs; false when one still runs after 30 s.
    Q_INVOKABLE bool finishBackup();
    // The Settings window's update wrapper: "off" (a copy without a feed, as at start), "on"
    // (over a scripted machinery that has not checked yet), "onFixedCopy" (the same for a copy
    // that cannot put updates in place itself, with background downloads switched on) or "none".
    Q_INVOKABLE void useUpdater(const QString& which);
    // The scripted machinery finishes a check now.
    Q_INVOKABLE void finishUpdateCheck();
    // The app model records a finished note writing; then waits in real time (at most 30 s)
    // until the usage server has received `count` requests.
    Q_INVOKABLE void recordUsage();
    Q_INVOKABLE bool waitForUsage(int count);
    // Shows the first run again, as Settings does.
    Q_INVOKABLE void restartOnboarding();
    // Whether this copy lacks the demo recording from now on.
    Q_INVOKABLE void setDemoAudioLost(bool lost);
    // Whether the library's file system refuses to open files for writing from now on (EACCES).
    Q_INVOKABLE void failLibraryWrites(bool failing);
    // Removes every meeting of the library, as a person who deleted them all.
    Q_INVOKABLE void removeAllMeetings();
    // A connected calendar with seven meetings left today (the first under way, with a video
    // link) whose last update failed; or, not connected, none at all.
    Q_INVOKABLE void setCalendarConnected(bool connected);

    QString answer() const { return answer_; }
    void setAnswer(QString answer);

signals:
    void answerChanged();

private:
    QString answer_;
};

class TestApp {
public:
    TestApp();
    ~TestApp();
    // The test app that runs now; null outside its life.
    static TestApp* running();
    // The detail pane's facades as App shows them.
    DetailFacades& detailFacades() { return *detailFacades_; }
    void useUpdater(const QString& which);

    // The real store and app model over fakes; its loop and prompt center are the app's.
    // Behind the fault-injecting wrapper, so that a view test can make the library's disk refuse writes.
    AppModelParts parts{StoreServices::Files::faultInjecting};
    ManualLoop& loop = parts.loop;
    PromptCenter& prompts = parts.prompts;
    MainWindowState window;
    FakeShellModel model;
    FilePanels panels{prompts};
    int startStepsRun = 0;
    int quitRequests = 0;
    // The scratch library the backup commands work on, removed with the app.
    std::filesystem::path scratch;
    PosixFileSystem files;
    Published<MeetingList> meetings;
    Published<bool> recording;
    Published<std::optional<LibraryActivity::Operation>> libraryOperation;
    std::unique_ptr<LibraryBackupRunner> backupRunner;
    std::unique_ptr<LibraryBackupController> backup;
    // The menu commands over the fake model (updates off, as in a copy without a feed).
    MemoryDefaults defaults;
    std::unique_ptr<AppUpdater> updater;
    int updateChecks = 0;
    // The Settings window's wrapper with updates on, made when a test asks for it.
    ScriptedUpdateFramework* onFramework = nullptr;
    std::unique_ptr<AppUpdater> onUpdater;
    std::unique_ptr<AppUpdater> fixedCopyUpdater;
    // The usage counts against a loopback usage server answering 204; the privacy page's
    // openings.
    std::unique_ptr<LoopbackHTTPServer> usageServer;
    std::unique_ptr<CurlHTTPTransport> usageTransport;
    std::unique_ptr<UsageMetrics> usage;
    int privacyPagesOpened = 0;
    // The Settings window's draft over the parts' store.
    std::unique_ptr<SettingsDraft> settingsDraft;
    std::unique_ptr<TemplateSettingsFacade> templateSettings;
    int guidesOpened = 0;
    // The help pages the Settings window opened, in order.
    QStringList helpLinksOpened;
    // The meeting detail pane's operations over the real store and model.
    std::unique_ptr<DetailParts> detail;
    // The library window (App.library, App.home) over the parts' store and app model and the
    // window state; the requests other windows post to it.
    Published<std::optional<PassageFocus>> passageFocus;
    Published<std::optional<CalendarEvent>> preparationEvent;
    // Playing a passage of the enhanced notes only records that it was heard.
    std::set<UUID> playedPassages;
    Published<int> plays{0};
    bool demoAudioLost = false;
    std::unique_ptr<LibraryWindow> libraryWindow;
    // The tasks that TestControl starts; declared after what they use.
    std::unique_ptr<TaskScope> asking = std::make_unique<TaskScope>(loop);

private:
    void seedLibrary();
    void fileDesignSync();
    std::optional<std::filesystem::path> demoRecording();

    UUID designSync_;
    StartSteps steps_;
    std::unique_ptr<PromptCenterFacade> promptsFacade_;
    std::unique_ptr<ShellFacade> shell_;
    std::unique_ptr<LibraryBackupFacade> backupFacade_;
    std::unique_ptr<CommandsFacade> commands_;
    std::unique_ptr<UpdateSettingsFacade> updates_;
    std::unique_ptr<UpdateSettingsFacade> onUpdates_;
    std::unique_ptr<UpdateSettingsFacade> fixedCopyUpdates_;
    std::unique_ptr<PrivacySettingsFacade> privacy_;
    std::unique_ptr<SettingsFacade> settings_;
    std::unique_ptr<DetailFacades> detailFacades_;
    std::unique_ptr<AppRoot> root_;
    std::unique_ptr<TestControl> control_;
};

}  // namespace nolt::test
