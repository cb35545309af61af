// The running app's backup and restore over the real store and app model: a backup written into
// the chosen folder, then a restore of it while an edit waits to be saved, which must neither be
// written over the restored meeting nor left in memory: the store reloads what the backup holds,
// saves go on afterwards, and the app is asked to restart.
#include <QCoreApplication>
#include <QTest>

#include <memory>

#include "app/base/FilePanels.h"
#include "app/shell/qt/LibraryBackupParts.h"
#include "app/store/qt/LibraryBackupFacade.h"
#include "core/storage/DocumentCoding.h"
#include "support/app/AppModelParts.h"
#include "support/app/FakeAppLifecycle.h"
#include "support/platform/FakeDesktop.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

class LibraryBackupPartsTests : public QObject {
    Q_OBJECT

private:
    // Runs the loop until `done` holds, the store's worker and the backup's queue in real time.
    bool settleUntil(const std::function<bool()>& done) {
        for (int round = 0; round < 2000 && !done(); ++round) {
            parts_->loop.runUntilIdle();
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
        return done();
    }
    // Answers the file panel on screen with `chosen`.
    bool choose(const std::filesystem::path& chosen) {
        if (!settleUntil([this] { return parts_->question() != nullptr; })) return false;
        return parts_->question()->answer(std::vector<std::filesystem::path>{chosen});
    }
    // Answers the alert on screen with the button titled `label`.
    bool answer(const std::string& label) {
        if (!settleUntil([this] { return parts_->question() != nullptr; })) return false;
        const std::vector<PromptButton>& buttons = parts_->question()->prompt().buttons;
        const auto found = std::ranges::find(buttons, label, &PromptButton::label);
        if (found == buttons.end()) return false;
        return parts_->question()->answer(static_cast<std::size_t>(found - buttons.begin()));
    }
    std::string titleOnDisk(const UUID& id) {
        const auto meeting =
            DocumentCoding::decoded<Meeting>(test::readFile(parts_->root / "meetings" / id.text() / "meeting.json"));
        return meeting ? meeting->title : "unreadable";
    }

    std::unique_ptr<test::AppModelParts> parts_;
    std::unique_ptr<FilePanels> panels_;
    std::unique_ptr<test::FakeDesktop> desktop_;
    FakeAppLifecycle app_;
    std::unique_ptr<LibraryBackupParts> backup_;

private slots:
    void init() {
        parts_ = std::make_unique<test::AppModelParts>();
        QVERIFY(parts_->open());
        app_ = FakeAppLifecycle();
        panels_ = std::make_unique<FilePanels>(parts_->prompts);
        desktop_ = std::make_unique<test::FakeDesktop>(parts_->services.trash);
        backup_ = std::make_unique<LibraryBackupParts>(LibraryBackupParts::Needs{.loop = parts_->loop,
                                                                                 .files = parts_->services.files,
                                                                                 .trash = parts_->services.trash,
                                                                                 .store = *parts_->store,
                                                                                 .model = *parts_->model,
                                                                                 .imports = *parts_->imports,
                                                                                 .prompts = parts_->prompts,
                                                                                 .panels = *panels_,
                                                                                 .desktop = *desktop_,
                                                                                 .app = app_,
                                                                                 .appVersion = "1.0",
                                                                                 .appBuild = "1"});
    }

    void cleanup() {
        backup_.reset();
        desktop_.reset();
        panels_.reset();
        parts_.reset();
    }

    void aRestoreReloadsTheBackupInsteadOfSavingTheWaitingEdit() {
        const UUID id = parts_->newMeeting();
        parts_->store->modify(
            id, [](Meeting& meeting) { meeting.title = "Kickoff"; }, MeetingStore::SaveTiming::immediate);
        parts_->store->flushPendingSaves();

        const std::filesystem::path chosen = parts_->scratch / "Backup";
        backup_->facade().chooseAndBackUp();
        QVERIFY(choose(chosen));
        QVERIFY(answer("Done"));
        QVERIFY(std::filesystem::exists(chosen / "manifest.json"));
        QVERIFY(!backup_->facade().lastBackup().isEmpty());

        // An edit that waits to be saved when the restore begins.
        parts_->store->modify(
            id, [](Meeting& meeting) { meeting.title = "Renamed"; }, MeetingStore::SaveTiming::coalesced);
        backup_->facade().chooseAndRestore();
        QVERIFY(choose(chosen));
        QVERIFY(answer("Restore"));
        QVERIFY(answer("Restart Nolt"));
        QVERIFY(settleUntil([this] { return app_.relaunches == 1; }));
        QVERIFY(settleUntil([this, id] {
            const Meeting* meeting = parts_->store->meeting(id);
            return meeting && meeting->title == "Kickoff";
        }));
        QVERIFY(!parts_->store->savesHeld());
        QCOMPARE(titleOnDisk(id), std::string("Kickoff"));
        QVERIFY(!parts_->store->libraryOperation().get());

        // Saves go on after the restore.
        parts_->store->modify(
            id, [](Meeting& meeting) { meeting.title = "After"; }, MeetingStore::SaveTiming::immediate);
        parts_->store->flushPendingSaves();
        QCOMPARE(titleOnDisk(id), std::string("After"));
    }

    // Every long operation of the model keeps a backup from starting, with the sentence of the
    // first that holds: a question and Find speakers count as processing, and a stop counts as
    // recording until the processing it started has ended.
    void aBackupWaitsForEveryLongOperation() {
        const std::string recording =
            "Nolt can't back up while a meeting is recording. Stop the recording, then try "
            "again.";
        const std::string processing =
            "Nolt can't back up while a meeting is being processed. Wait for it to "
            "finish, then try again.";
        AppModel& model = *parts_->model;
        const struct {
            const char* flag;
            std::function<void(bool)> set;
            std::string refusal;
        } cases[] = {
            {"activeID", [&](bool on) { model.activeID.set(on ? std::optional(UUID::random()) : std::nullopt); },
             recording},
            {"startingID", [&](bool on) { model.startingID.set(on ? std::optional(UUID::random()) : std::nullopt); },
             recording},
            {"stoppingID", [&](bool on) { model.stoppingID.set(on ? std::optional(UUID::random()) : std::nullopt); },
             recording},
            {"diagnosticRunning", [&](bool on) { model.diagnosticRunning.set(on); }, recording},
            {"busyID", [&](bool on) { model.busyID.set(on ? std::optional(UUID::random()) : std::nullopt); },
             processing},
            {"askingID", [&](bool on) { model.askingID.set(on ? std::optional(UUID::random()) : std::nullopt); },
             processing},
            {"speakerAnalysisID",
             [&](bool on) { model.speakerAnalysisID.set(on ? std::optional(UUID::random()) : std::nullopt); },
             processing},
        };
        for (const auto& c : cases) {
            c.set(true);
            backup_->facade().chooseAndBackUp();
            QVERIFY2(settleUntil([this] { return parts_->question() != nullptr; }), c.flag);
            QCOMPARE(parts_->question()->prompt().title, std::string("Can't back up now"));
            QCOMPARE(parts_->question()->prompt().message, c.refusal);
            QVERIFY(answer("OK"));
            c.set(false);
        }
        // With every operation over, the backup asks where to go.
        backup_->facade().chooseAndBackUp();
        QVERIFY(settleUntil([this] { return parts_->question() != nullptr; }));
        QVERIFY(parts_->question()->prompt().kind != Prompt::Kind::alert);
        QVERIFY(parts_->question()->dismiss());
    }
};

NOLT_QT_TEST(LibraryBackupPartsTests)

#include "LibraryBackupPartsTests.moc"
