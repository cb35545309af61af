// The library window's face over the real app model: the app becoming active again reads the
// audio route again, as the window's activation handler does; each part of the window tells of
// its own changes, so a change redraws only what reads that part.
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "app/library/qt/LibraryFacade.h"
#include "support/app/AppModelParts.h"
#include "support/app/FakeFileQuestions.h"
#include "support/app/FakeNoteAudio.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

namespace {

// The library window and its face over the tests' app model.
struct LibraryWindowParts {
    // The given parts must outlive this object: the window refers to them, and the search reads
    // the folders through a lambda that holds a reference to them.
    explicit LibraryWindowParts(test::AppModelParts& parts)
        : search(parts.loop, parts.root, parts.services.files, parts.store->meetings(),
                 [&parts] { return parts.store->folders().get(); }),
          window({.loop = parts.loop,
                  .store = *parts.store,
                  .model = *parts.model,
                  .state = state,
                  .search = search,
                  .recordingDefaults = parts.recordingDefaults,
                  .passageFocus = focus,
                  .preparationEvent = preparation,
                  .playback = playback,
                  .evidence = evidence,
                  .deletions = deletions,
                  .panels = panels}),
          facade(window) {}

    MainWindowState state;
    Published<std::optional<PassageFocus>> focus;
    Published<std::optional<CalendarEvent>> preparation;
    LibrarySearchService search;
    FakeNotePlayback playback;
    FakeNoteEvidence evidence;
    RecordedDeletions deletions;
    FakeFileQuestions panels;
    // Declared after everything it is given by reference, and the facade after it. Members are
    // built in this order and destroyed in reverse, so the window never outlives what it uses.
    MainWindow window;
    LibraryFacade facade;
};

}  // namespace

// Qt Test runs each private slot as a test, except the one ending in _data, which supplies the
// rows for the test of that name. Each run builds its own model and window, so no change carries
// over to the next.
class LibraryActivationTests : public QObject {
    Q_OBJECT

private slots:
    void becomingActiveReadsTheAudioRouteAgain() {
        test::AppModelParts parts;
        QVERIFY(parts.open());
        LibraryWindowParts library(parts);
        // Gives the model a first route to hold, so that the check after the inactive signal has a
        // known value.
        parts.model->refreshAudioRoute();
        // Changes only what the fake system would answer; the model keeps the old route until it
        // asks again.
        parts.audioSystem.routeNow = AudioRoute{{"headset.monitor", "Headset"}, {"headset", "Headset"}};

        // Qt's signal is emitted by hand, so no real window has to gain or lose focus. Going
        // inactive must not read the route, hence still "speakers".
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        QCOMPARE(parts.model->audioRoute.get().output->uid, std::string("speakers"));
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(parts.model->audioRoute.get().output->uid, std::string("headset"));
    }

    // Which of the window's parts each change tells of: list, gate, folders, prompts, crash.
    void eachChangeTellsTheParts_data() {
        QTest::addColumn<int>("change");
        // One number for each part in the order named above: 1 if the change must tell of it, 0 if
        // it must not.
        QTest::addColumn<QList<int>>("told");
        QTest::newRow("typing a search") << 0 << QList<int>{1, 0, 0, 0, 0};
        QTest::newRow("a folder prompt") << 1 << QList<int>{0, 0, 0, 1, 0};
        // A recording bears on the gate and the crash part, but the list is not told.
        QTest::newRow("a recording starts") << 2 << QList<int>{0, 1, 0, 0, 1};
        QTest::newRow("a tag filter") << 3 << QList<int>{1, 0, 1, 0, 0};
        QTest::newRow("the alert") << 4 << QList<int>{0, 0, 0, 1, 0};
        // A new meeting also alters the folder counts and the prompts, whose texts can count
        // meetings.
        QTest::newRow("a meeting added") << 5 << QList<int>{1, 0, 1, 1, 0};
    }
    void eachChangeTellsTheParts() {
        QFETCH(int, change);
        QFETCH(QList<int>, told);
        test::AppModelParts parts;
        QVERIFY(parts.open());
        LibraryWindowParts library(parts);
        LibraryFacade& facade = library.facade;
        // The spies are attached after the window is built, so signals sent during its setup are
        // not counted.
        QSignalSpy list(&facade, &LibraryFacade::listChanged);
        QSignalSpy gate(&facade, &LibraryFacade::gateChanged);
        QSignalSpy folders(&facade, &LibraryFacade::foldersChanged);
        QSignalSpy prompts(&facade, &LibraryFacade::promptsChanged);
        QSignalSpy crash(&facade, &LibraryFacade::crashChanged);
        switch (change) {
            case 0: facade.setSearch(QStringLiteral("budget")); break;
            case 1: facade.openNewFolder(); break;
            // Setting the active id is enough to look like a recording to the window; nothing is
            // recorded.
            case 2: parts.model->activeID.set(UUID::random()); break;
            case 3: facade.toggleTag(QStringLiteral("launch")); break;
            case 4: parts.model->alert.set(std::string("Something went wrong.")); break;
            case 5: QVERIFY(parts.store->insertImported(Meeting(), false).has_value()); break;
        }
        // Each count is reduced to 0 or 1, so a part may tell of one change several times without
        // failing the test.
        const QList<int> counts{static_cast<int>(list.count() > 0), static_cast<int>(gate.count() > 0),
                                static_cast<int>(folders.count() > 0), static_cast<int>(prompts.count() > 0),
                                static_cast<int>(crash.count() > 0)};
        // Comparing the whole list also catches a part that was told of a change it does not read.
        QCOMPARE(counts, told);
    }
};

NOLT_QT_TEST(LibraryActivationTests)

#include "LibraryActivationTests.moc"
