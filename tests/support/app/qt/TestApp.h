// The app as views see it: the running app's composition (AppComposition) built over fakes of
// the platform layers (FakePlatform) in a home of its own, on virtual time, with a library of
// four meetings of the person's own (one filed in "Design") who has been through the first run,
// and the English speech model, which hears "We agreed to ship." in every recording; behind the
// App singleton, with a backup views' face in place of the app's own (over a scratch library of
// three meetings whose panel answers a folder beside it, so that a backup or restore never
// touches the app's library), a Settings window whose update face a test may swap
// (useUpdater), and the test-only TestControl singleton. Made by the QML test runner and the
// smoke test before a view loads; main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "app/base/FilePanels.h"
#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/store/LibraryActivity.h"
#include "core/model/MeetingList.h"
#include "core/async/TaskScope.h"
#include "support/app/FakeAppLifecycle.h"
#include "support/app/FakeFileQuestions.h"
#include "support/app/FakeLibraryBackupContext.h"
#include "support/app/FakeLibrarySaves.h"
#include "support/app/qt/FakePlatform.h"
#include "support/app/qt/ScratchHome.h"

class QQmlEngine;
class QJSEngine;

namespace nolt {
class AppModel;
class AppRoot;
class AppServices;
class AppUpdater;
class LibraryBackupController;
class LibraryBackupFacade;
class LibraryBackupRunner;
class LibraryWindow;
class MainWindowState;
class MeetingStore;
class UpdateSettingsFacade;
}  // namespace nolt

namespace nolt::test {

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
    // What "nolt --version" prints.
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)
    // How long the audio check listens (AudioCheck::checkSeconds), which its texts state.
    Q_PROPERTY(int audioCheckSeconds READ audioCheckSeconds CONSTANT)
    // The longest owner and waiting-on detail of a follow-up's plan (FollowUpDetails), which its
    // refusal states.
    Q_PROPERTY(int followUpOwnerCharacters READ followUpOwnerCharacters CONSTANT)
    Q_PROPERTY(int followUpWaitingOnCharacters READ followUpWaitingOnCharacters CONSTANT)

public:
    static TestControl* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // How often the app did `what`: "newMeeting" (meetings created), "startSteps" (the start
    // steps ran, seen by the application icon they install), "quit" (the quit path ended the
    // app), "checkForUpdates" (update checks asked for), "privacyPage", "guidePage" and
    // "helpPages" (the pages the desktop was asked to open), "usageSent" (usage counts that
    // reached the usage server), "notePlays" (passages the saved-audio player was asked to
    // play), "inputSettings" and "outputSettings" (the sound settings pages the desktop opened).
    Q_INVOKABLE int count(const QString& what) const;
    // The text the app last put on the desktop's clipboard; empty before any.
    Q_INVOKABLE QString copiedText() const;
    // Whether the desktop's sound settings fail to open from now on.
    Q_INVOKABLE void failSoundSettings(bool failing);
    // The file a grab named `name` goes to: build/<preset>/artifacts/<name>.png.
    Q_INVOKABLE QString artifactPath(const QString& name) const;

    // What assistive technology finds on `item`: its accessible name, its actions, whether its
    // accessible parent lists it among its children; and performing one of its actions (false
    // when it offers none of that name).
    Q_INVOKABLE QString accessibleName(QObject* item) const;
    Q_INVOKABLE QStringList accessibleActions(QObject* item) const;
    Q_INVOKABLE bool accessibleInTree(QObject* item) const;
    Q_INVOKABLE bool performAccessibleAction(QObject* item, const QString& action);

    // The app is asked to come to the front, as a nudge or a notes alert's button asks it.
    Q_INVOKABLE void requestActivation();
    // Runs what is ready on the app's loop; moves its clock by `seconds`, firing timers.
    Q_INVOKABLE void settle();
    Q_INVOKABLE void advance(double seconds);
    // A task asks an alert with these buttons (the first is primary, the last cancels; the
    // fallback is "fallback"), or asks a file panel of `kind` ("openFile", "openFiles",
    // "saveFile", "chooseFolder"); the answer of several files is their paths joined by "|".
    Q_INVOKABLE void askAlert(const QString& title, const QString& message, const QStringList& buttons);
    // An alert with check boxes, all starting checked; the answer reads "<button>:<1 or 0 per box>".
    Q_INVOKABLE void askChoice(const QString& title, const QStringList& toggles, const QStringList& buttons);
    Q_INVOKABLE void askPanel(const QString& kind, const QString& title, const QString& directory,
                              const QString& suggestedName, const QStringList& nameFilters = {});
    // A new folder `name` in the app's home holding `entries` (a name ending in "/" is a
    // folder, else an empty file); its path. A panel's fixture.
    Q_INVOKABLE QString folderWith(const QString& name, const QStringList& entries);
    // Renames `from` to `to` inside `folder`, as another program would while a panel shows it.
    Q_INVOKABLE bool renameIn(const QString& folder, const QString& from, const QString& to);
    // Stops the asking tasks, as a feature that goes away would.
    Q_INVOKABLE void stopAsking();
    // Clears the store's selection, as deleting the last meeting of a list would.
    Q_INVOKABLE void selectNoMeeting();
    // Deletes the files of a meeting's recordings behind the store's back; how many went.
    Q_INVOKABLE int loseRecordings(const QString& meetingID);
    // Runs the loop, waiting in real time for background work, until no backup or restore
    // runs; false when one still runs after 30 s.
    Q_INVOKABLE bool finishBackup();
    // The Settings window's update wrapper: "off" (the app's own, a copy without a feed, as at
    // start), "on" (over a scripted machinery that has not checked yet), "onFixedCopy" (the same
    // for a copy that cannot put updates in place itself, with background downloads switched
    // on) or "none".
    Q_INVOKABLE void useUpdater(const QString& which);
    // The scripted machinery finishes a check now.
    Q_INVOKABLE void finishUpdateCheck();
    // The app model reports a finished note writing, as it does at the end of one; then waits in
    // real time (at most 30 s) until the usage server has received `count` requests.
    Q_INVOKABLE void recordUsage();
    Q_INVOKABLE bool waitForUsage(int count);
    // Shows the first run again, as Settings does.
    Q_INVOKABLE void restartOnboarding();
    // Whether this copy lacks the demo recording from now on: the app's file system no longer
    // finds it.
    Q_INVOKABLE void setDemoAudioLost(bool lost);
    // Whether the app's file system refuses to open files for writing from now on (EACCES).
    Q_INVOKABLE void failLibraryWrites(bool failing);
    // Removes every meeting of the library, as a person who deleted them all.
    Q_INVOKABLE void removeAllMeetings();
    // The audio check's result is stored as at the end of a check: a passed check's receipt, or
    // none after a failed one.
    Q_INVOKABLE void storeAudioCheck(bool passed);
    // The private AI setup's pass ends failed, as a download that cannot reach its host does, or
    // ready.
    Q_INVOKABLE void endPrivateSetup(bool failed);
    // The first built-in writer's model file in the library's model folder as an interrupted
    // download leaves it: `bytes` bytes of its partial file; its name.
    Q_INVOKABLE QString placePartialWriterModel(int bytes);
    // A connected calendar with seven meetings left today (the first under way, with a video
    // link) whose last update failed; or, not connected, none at all.
    Q_INVOKABLE void setCalendarConnected(bool connected);
    // Opens "Prepare for <title>" for a calendar meeting of that title a week after
    // the library's meetings.
    Q_INVOKABLE void prepareFor(const QString& title);

    QString answer() const { return answer_; }
    void setAnswer(QString answer);
    QString versionLine() const;
    int audioCheckSeconds() const;
    int followUpOwnerCharacters() const;
    int followUpWaitingOnCharacters() const;

signals:
    void answerChanged();

private:
    QString answer_;
    // The application icon the start steps installed when last counted, and how often they ran.
    mutable qint64 lastIcon_ = 0;
    mutable int startSteps_ = 0;
};

class TestApp {
public:
    TestApp();
    ~TestApp();
    TestApp(const TestApp&) = delete;
    TestApp& operator=(const TestApp&) = delete;
    // The test app that runs now; null outside its life.
    static TestApp* running();

    // The built app's parts the tests drive.
    AppServices& services() const;
    MeetingStore& store() const;
    AppModel& model() const;
    LibraryWindow& library() const;
    MainWindowState& window() const;
    PromptCenter& prompts() const;
    ManualLoop& loop() { return layers.loop; }
    void useUpdater(const QString& which);
    // Whether this copy lacks the demo recording from now on: the app's file system no longer
    // finds it where the app looks.
    void loseDemoAudio(bool lost);

    // First: the app's home and platform outlive everything built over them.
    ScratchHome home;
    FakePlatform layers{home.path()};

private:
    std::unique_ptr<AppComposition> seededAndBuilt();

    // Before the composition, which files it.
    UUID designSync_;
    std::unique_ptr<AppComposition> composition_;

public:
    // What the tests count of the app's own doing: meetings that appeared in the library,
    // alerts of the app's model, "Updates are off" alerts.
    int meetingsAdded = 0;
    int alerts = 0;
    int updatesOffAlerts = 0;
    // Panels asked through the app's prompt center.
    FilePanels panels;
    // The scratch library the backup commands work on, removed with the app.
    std::filesystem::path scratch;
    Published<MeetingList> meetings;
    Published<bool> recording;
    Published<std::optional<LibraryActivity::Operation>> libraryOperation;
    FakeLibrarySaves backupSaves;
    std::unique_ptr<LibraryBackupRunner> backupRunner;
    // What the backup commands read, where they show a folder and how they restart the app.
    FakeLibraryBackupContext backupLibrary;
    FakeDesktop backupDesktop{layers.trash};
    FakeAppLifecycle backupApp;
    // The backup is saved as "Backup" in the scratch folder; a restore is asked of "Missing".
    FakeFileQuestions backupPanels;
    std::unique_ptr<LibraryBackupController> backup;
    // The Settings window's wrapper with updates on, made when a test asks for it.
    ScriptedUpdateFramework* onFramework = nullptr;
    std::unique_ptr<AppUpdater> onUpdater;
    std::unique_ptr<AppUpdater> fixedCopyUpdater;
    // The tasks that TestControl starts; declared after what they use.
    std::unique_ptr<TaskScope> asking;

private:
    void fileDesignSync();

    Subscriptions subscriptions_;
    std::unique_ptr<LibraryBackupFacade> backupFacade_;
    // The app's own update face, and the scripted ones.
    UpdateSettingsFacade* updates_ = nullptr;
    std::unique_ptr<UpdateSettingsFacade> onUpdates_;
    std::unique_ptr<UpdateSettingsFacade> fixedCopyUpdates_;
    std::unique_ptr<AppRoot> root_;
    std::unique_ptr<TestControl> control_;
};

}  // namespace nolt::test
