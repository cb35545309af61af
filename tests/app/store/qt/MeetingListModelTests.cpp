// The store's meetings as a QML list under QAbstractItemModelTester while the store's list
// changes (new, edited, deleted and re-sorted meetings), and the store's facade: selection,
// errors and busy state reach QML as properties with their signals.
#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/store/qt/MeetingListModel.h"
#include "app/store/qt/MeetingStoreFacade.h"
#include "support/MeetingFileWriter.h"
#include "support/app/StoreServices.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

namespace {

// Compares what the QML list model shows with the store behind it, after changes made through the
// store's own calls. Each test writes meetings into a scratch library, opens a store over it and
// puts a facade on the store; the model comes from the facade. Titles read through the model's
// rows are compared with titles read from the store, which checks order and content together.
// Signal spies count the notifications, so each spy is made before the changes it has to count.
QStringList shownTitles(const MeetingListModel& model) {
    QStringList titles;
    for (int row = 0; row < model.rowCount(); ++row) {
        titles.push_back(model.data(model.index(row), MeetingListModel::titleRole).toString());
    }
    return titles;
}

QStringList storeTitles(const MeetingStore& store) {
    QStringList titles;
    for (const Meeting& meeting : store.meetings().get()) titles.push_back(QString::fromStdString(meeting.title));
    return titles;
}

// `created` is an offset in seconds from a fixed base, so a larger value is a later meeting: 300
// gives 800'000'300.
Meeting meetingAt(double created, std::string title) {
    Meeting meeting(Timestamp(800'000'000 + created));
    meeting.title = std::move(title);
    return meeting;
}

// A library of `meetings` in a scratch folder, with the services of a store over it.
struct Library {
    explicit Library(const std::vector<Meeting>& meetings) {
        test::MeetingFileWriter writer(root);
        for (const Meeting& meeting : meetings) writer.write(meeting);
    }
    std::unique_ptr<MeetingStore> open() { return services.open(root); }

    // Declaration order matters: root and services are built from scratch.path(), so scratch comes
    // first. It is also destroyed last, after the services that work inside it.
    QTemporaryDir scratch;
    std::filesystem::path root = std::filesystem::path(scratch.path().toStdString()) / "library";
    test::StoreServices services{std::filesystem::path(scratch.path().toStdString()) / "Trash"};
};

}  // namespace

class MeetingListModelTests : public QObject {
    Q_OBJECT

private slots:
    void theListFollowsTheStoreWithExactRowSignals() {
        const Meeting a = meetingAt(300, "A");
        const Meeting b = meetingAt(200, "B");
        const Meeting c = meetingAt(100, "C");
        Library library({a, b, c});
        std::unique_ptr<MeetingStore> store = library.open();
        QVERIFY(store);

        MeetingStoreFacade facade(*store);
        MeetingListModel& model = *facade.meetings();
        // From here on the tester checks the model after each signal it sends; in QtTest mode a
        // broken model rule fails the running test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QCOMPARE(shownTitles(model), storeTitles(*store));
        // By date B lies between A and C, so it is row 1. The persistent index is moved along by
        // the row signals and must still reach B after rows are added and removed around it.
        const QPersistentModelIndex followed = model.index(1);  // B

        const Meeting made = store->create(MeetingCaptureMode::thisComputer);
        store->modify(
            b.id, [](Meeting& m) { m.title = "B renamed"; }, MeetingStore::SaveTiming::immediate);
        QVERIFY(store->remove(c.id));
        // Dated 250, between A at 300 and B at 200.
        Meeting imported = meetingAt(250, "Imported");
        imported.externalImportKey = std::string("granola:7");
        QCOMPARE(store->importExternalMeetings({imported}), 1);
        QCOMPARE(shownTitles(model), storeTitles(*store));
        QCOMPARE(followed.data(MeetingListModel::titleRole).toString(), QStringLiteral("B renamed"));
        QCOMPARE(model.data(model.index(0), MeetingListModel::meetingIDRole).toString(),
                 QString::fromStdString(store->meetings().get().front().id.text()));
        // A reset would also end with the right titles, but persistent indexes do not survive it;
        // the changes must arrive as row signals.
        QCOMPARE(resets.count(), 0);
        QVERIFY(made.id == store->selectedID().get());
        store->finishWrites();
    }

    void theFacadeShowsSelectionErrorsAndTheBusyLibrary() {
        const Meeting a = meetingAt(200, "A");
        const Meeting b = meetingAt(100, "B");
        Library library({a, b});
        std::unique_ptr<MeetingStore> store = library.open();
        QVERIFY(store);
        MeetingStoreFacade facade(*store);
        QCOMPARE(facade.selectedID(), QString::fromStdString(a.id.text()));
        QVERIFY(!facade.loading());

        QSignalSpy selected(&facade, &MeetingStoreFacade::selectedIDChanged);
        // The id is accepted in lower case too; the store's selection is compared as an id, not as
        // text.
        facade.setSelectedID(QString::fromStdString(b.id.text()).toLower());
        QCOMPARE(selected.count(), 1);
        QCOMPARE(store->selectedID().get(), b.id);
        // Text that is no id clears the selection instead of leaving B selected.
        facade.setSelectedID(QStringLiteral("not a meeting"));
        QCOMPARE(facade.selectedID(), QString());

        QSignalSpy errors(&facade, &MeetingStoreFacade::storageErrorChanged);
        // Every rename from the first one on fails, so saving keeps failing until the faults are
        // cleared.
        library.services.faults.failFrom(FileOperation::rename, 1, ENOSPC);
        store->modify(
            a.id, [](Meeting& m) { m.title = "Unsaved"; }, MeetingStore::SaveTiming::immediate);
        store->finishWrites();
        QCOMPARE(errors.count(), 1);
        QVERIFY(facade.storageError().startsWith(QStringLiteral("Could not save meeting: ")));
        // The faults go first, or the retry would meet the same full disk and the error would
        // stay.
        library.services.faults.clearFaults();
        facade.retrySaving();
        QCOMPARE(facade.storageError(), QString());

        QSignalSpy busy(&facade, &MeetingStoreFacade::libraryBusyChanged);
        store->setLibraryOperation(LibraryActivity::Operation::backup);
        QVERIFY(facade.libraryBusy());
        store->setLibraryOperation(std::nullopt);
        // One signal for the start of the backup and one for its end.
        QCOMPARE(busy.count(), 2);
    }
};

NOLT_QT_TEST(MeetingListModelTests)
#include "MeetingListModelTests.moc"
