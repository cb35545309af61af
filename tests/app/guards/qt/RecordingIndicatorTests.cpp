// The recording pill over the app model while a meeting records: its dot follows the desktop's
// wish for less motion, read once the indicator starts, and stays whole while it holds.
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include "app/guards/qt/RecordingIndicator.h"
#include "support/app/AppModelParts.h"
#include "support/app/FakeAppLifecycle.h"
#include "support/qt/QtTestMain.h"

// The QML module is linked in statically; without this reference the linker could drop its plugin
// and the engine would not find the pill's types.
Q_IMPORT_QML_PLUGIN(NoltPlugin)

using namespace nolt;

namespace {

// A desktop whose wish the test sets, telling of each change as the portal's reader does.
class SetMotion final : public MotionPreference {
public:
    void start() override { ++starts; }
    bool reduceMotion() const override { return reduce; }
    // The value is stored before the listener is called, so a listener that reads reduceMotion()
    // at once gets the new one. Until someone listens, changed is empty and must not be called.
    void set(bool value) {
        reduce = value;
        if (changed) changed();
    }

    bool reduce = false;
    int starts = 0;
};

// Finds the pill by its exact window title, and gives null while it is not visible, so a test can
// poll it.
QQuickWindow* shownPill() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->title() == QLatin1String("Nolt recording indicator") && window->isVisible())
            return qobject_cast<QQuickWindow*>(window);
    }
    return nullptr;
}

}  // namespace

class RecordingIndicatorTests : public QObject {
    Q_OBJECT

private slots:
    void theDotFollowsTheDesktopsWishForLessMotion() {
        test::AppModelParts parts;
        QVERIFY(parts.open());
        FakeAppLifecycle app;
        SetMotion motion;
        // Set before the indicator starts and without a change being told, so the check after the
        // start proves that the first value is read.
        motion.reduce = true;
        RecordingIndicator indicator({.loop = parts.loop,
                                      .model = *parts.model,
                                      .store = *parts.store,
                                      .defaults = parts.defaults,
                                      .app = app,
                                      .motion = &motion});
        // Declared after the indicator, so it is destroyed first; the indicator then goes before
        // the parts, app and motion it was given.
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        indicator.start(engine);
        // A second start must not start the motion reader again.
        indicator.start(engine);
        QCOMPARE(motion.starts, 1);
        QVERIFY(indicator.reduceMotion());

        parts.model->activeID.set(parts.newMeeting());
        // The window may appear only after some turns of the event loop, hence the polling.
        QTRY_VERIFY(shownPill() != nullptr);
        auto* dot = shownPill()->findChild<QQuickItem*>(QStringLiteral("recordingDot"));
        QVERIFY(dot);
        QCOMPARE(dot->property("reduceMotion").toBool(), true);
        QCOMPARE(dot->opacity(), 1.0);

        // Created after the start, so it counts only the change made below.
        QSignalSpy told(&indicator, &RecordingIndicator::reduceMotionChanged);
        motion.set(false);
        QCOMPARE(told.count(), 1);
        QCOMPARE(dot->property("reduceMotion").toBool(), false);
        // With motion allowed the dot pulses, so wait for it to fade below 0.9. The way back is
        // checked without waiting: the dot must be whole at once, not at the end of a fade.
        QTRY_VERIFY(dot->opacity() < 0.9);
        motion.set(true);
        QCOMPARE(dot->property("reduceMotion").toBool(), true);
        QCOMPARE(dot->opacity(), 1.0);
    }
};

NOLT_QT_TEST(RecordingIndicatorTests)
#include "RecordingIndicatorTests.moc"
