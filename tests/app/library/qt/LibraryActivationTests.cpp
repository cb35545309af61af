// The library window's face over the real app model: the app becoming active again reads the
// audio route again, as the window's activation handler does.
#include <QGuiApplication>
#include <QTest>

#include <memory>

#include "app/library/qt/LibraryFacade.h"
#include "support/app/AppModelParts.h"
#include "support/app/FakeFileQuestions.h"
#include "support/app/FakeNoteAudio.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

class LibraryActivationTests : public QObject {
    Q_OBJECT

private slots:
    void becomingActiveReadsTheAudioRouteAgain() {
        test::AppModelParts parts;
        QVERIFY(parts.open());
        MainWindowState state(parts.loop.clock(), parts.services.files);
        Published<std::optional<PassageFocus>> focus;
        Published<std::optional<CalendarEvent>> preparation;
        LibrarySearchService search(parts.loop, parts.root, parts.services.files, parts.store->meetings(),
                                    [&parts] { return parts.store->folders().get(); });
        FakeNotePlayback playback;
        FakeNoteEvidence evidence;
        RecordedDeletions deletions;
        FakeFileQuestions panels;
        MainWindow window({.loop = parts.loop,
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
                           .panels = panels});
        LibraryFacade facade(window);
        parts.model->refreshAudioRoute();
        parts.audioSystem.routeNow = AudioRoute{{"headset.monitor", "Headset"}, {"headset", "Headset"}};

        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        QCOMPARE(parts.model->audioRoute.get().output->uid, std::string("speakers"));
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(parts.model->audioRoute.get().output->uid, std::string("headset"));
    }
};

NOLT_QT_TEST(LibraryActivationTests)

#include "LibraryActivationTests.moc"
