// The Storage section's face over the real store in a scratch library: nothing is measured
// before the section is on screen ("Measuring library…" until the first result), a meeting
// added while it is shown is measured with the earlier figures kept meanwhile, one added while
// it is hidden measures nothing, a new measurement of the same meetings keeps the rows on
// screen (and the selection), and of two measurements started together only the newer shows.
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "app/cost/AudioRetentionParts.h"
#include "app/cost/qt/StorageFacade.h"
#include "support/app/AppModelParts.h"
#include "support/app/RecordedAlerts.h"
#include "support/platform/FakeDesktop.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

class StorageFacadeTests : public QObject {
    Q_OBJECT

private:
    // Runs the loop until `done` holds, the measuring workers in real time.
    bool settleUntil(const std::function<bool()>& done) {
        for (int round = 0; round < 2000 && !done(); ++round) {
            parts_->loop.runUntilIdle();
            QTest::qWait(5);
        }
        return done();
    }
    // Gives a measurement that should not have started the time to end.
    void settleBriefly() {
        for (int round = 0; round < 40; ++round) {
            parts_->loop.runUntilIdle();
            QTest::qWait(5);
        }
    }
    int rows() const { return storage_->manager()->rowCount(); }

    std::unique_ptr<test::AppModelParts> parts_;
    RecordedAlerts alerts_;
    std::unique_ptr<AudioRetention> retention_;
    std::unique_ptr<test::FakeDesktop> fakeDesktop_;
    std::unique_ptr<StorageFacade> storage_;

private slots:
    void init() {
        parts_ = std::make_unique<test::AppModelParts>();
        QVERIFY(parts_->open());
        parts_->newMeeting();
        fakeDesktop_ = std::make_unique<test::FakeDesktop>(parts_->services.trash);
        retention_ = test::retentionOver(*parts_, alerts_, AudioRetention::systemBootSeconds);
        storage_ = std::make_unique<StorageFacade>(StorageFacade::Services{.loop = parts_->loop,
                                                                           .workers = parts_->services.workers,
                                                                           .files = parts_->services.files,
                                                                           .store = *parts_->store,
                                                                           .retention = *retention_,
                                                                           .desktop = *fakeDesktop_});
    }

    void cleanup() {
        storage_.reset();
        retention_.reset();
        fakeDesktop_.reset();
        parts_.reset();
    }

    void measuresOnlyWhileShownAndKeepsTheFiguresMeanwhile() {
        QSignalSpy measured(storage_.get(), &StorageFacade::usageChanged);
        // Hidden (the Settings window is made hidden at launch): a new meeting measures nothing.
        parts_->newMeeting();
        settleBriefly();
        QCOMPARE(measured.size(), 0);
        QVERIFY(!storage_->measured());

        // Shown: "Measuring library…" until the first result.
        storage_->setShown(true);
        QVERIFY(!storage_->measured());
        QVERIFY(settleUntil([this] { return storage_->measured(); }));
        QCOMPARE(rows(), 2);
        QVERIFY(storage_->library().size() > 0);

        // A meeting added while shown: the earlier figures stay until the new ones are in.
        parts_->newMeeting();
        QVERIFY(storage_->measured());
        QCOMPARE(rows(), 2);
        QVERIFY(settleUntil([this] { return rows() == 3; }));

        // Hidden again: nothing more is measured until it is shown.
        storage_->setShown(false);
        const qsizetype before = measured.size();
        parts_->newMeeting();
        settleBriefly();
        QCOMPARE(measured.size(), before);
        QCOMPARE(rows(), 3);
        storage_->setShown(true);
        QVERIFY(settleUntil([this] { return rows() == 4; }));
    }

    void aNewMeasurementOfTheSameMeetingsKeepsTheRowsOnScreen() {
        storage_->setShown(true);
        QVERIFY(settleUntil([this] { return storage_->measured(); }));
        StorageManagerModel* manager = storage_->manager();
        QSignalSpy resets(manager, &QAbstractItemModel::modelAboutToBeReset);
        QSignalSpy measured(storage_.get(), &StorageFacade::usageChanged);
        manager->setSelected(0, true);

        storage_->refresh();
        QVERIFY(settleUntil([&measured] { return measured.size() > 0; }));
        QCOMPARE(resets.size(), 0);
        QCOMPARE(manager->data(manager->index(0, 0), StorageManagerModel::Role::selected).toBool(), true);

        // Another meeting is a new list of rows.
        parts_->newMeeting();
        QVERIFY(settleUntil([this] { return rows() == 2; }));
        QVERIFY(resets.size() > 0);
    }

    void ofTwoMeasurementsStartedTogetherOnlyTheNewerShows() {
        QSignalSpy measured(storage_.get(), &StorageFacade::usageChanged);
        storage_->refresh();
        parts_->newMeeting();
        storage_->refresh();
        QVERIFY(settleUntil([&measured] { return measured.size() > 0; }));
        settleBriefly();
        QCOMPARE(measured.size(), 1);
        QCOMPARE(rows(), 2);
    }
};

NOLT_QT_TEST(StorageFacadeTests)
#include "StorageFacadeTests.moc"
