// The shell's QML face over a fake model: what the main window's calls reach.
#include <QSignalSpy>
#include <QTest>

#include "app/shell/StartSteps.h"
#include "app/shell/qt/ShellFacade.h"
#include "app/shell/FirstFrameListener.h"
#include "support/app/FakeAppLifecycle.h"
#include "support/app/FakeShellModel.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

namespace {

// Counts the first frames it hears of.
struct CountingFirstFrames final : FirstFrameListener {
    int heard = 0;
    void firstFrameShown() override { ++heard; }
};

}  // namespace

// Builds the facade directly from its parts instead of a whole app. A null model stands for an app
// without a library, and the counters in the fakes show which calls got through.
class ShellFacadeTests : public QObject {
    Q_OBJECT

private slots:
    void eachShowingOfAWindowRunsTheStartSteps() {
        test::FakeShellModel model;
        int runs = 0;
        StartSteps steps;
        steps.add([&runs] { ++runs; });
        FakeAppLifecycle app;
        CountingFirstFrames firstFrames;
        ShellFacade shell(&model, steps, QString(), app, firstFrames);
        // The step adds one per run, so two showings must give 2: the steps are not limited to the
        // first showing.
        shell.windowShown();
        shell.windowShown();
        QCOMPARE(runs, 2);
        shell.newMeeting();
        QCOMPARE(model.meetingsCreated, 1);
    }

    void withoutALibraryNothingStartsAndTheProblemIsShown() {
        int runs = 0;
        StartSteps steps;
        steps.add([&runs] { ++runs; });
        const QString sentence =
            QStringLiteral("Another Nolt is already using this library. Quit it, then open Nolt again.");
        FakeAppLifecycle app;
        CountingFirstFrames firstFrames;
        // The step list is filled even though the model is null, so a count of 0 shows that the
        // missing model holds the steps back.
        ShellFacade shell(nullptr, steps, sentence, app, firstFrames);
        shell.windowShown();
        shell.newMeeting();
        QCOMPARE(runs, 0);
        QCOMPARE(shell.startupProblem(), sentence);
    }

    void quitFirstFrameAndActivationGoToTheirPaths() {
        FakeAppLifecycle app;
        CountingFirstFrames firstFrames;
        StartSteps steps;
        ShellFacade shell(nullptr, steps, QString(), app, firstFrames);
        // The spy counts only signals emitted after it is created, so it has to come before
        // requestActivation().
        QSignalSpy activations(&shell, &ShellFacade::activationRequested);
        shell.requestQuit();
        shell.firstFrameShown();
        // The second report must be dropped: two calls here, yet the listener hears of one. Quit
        // and activation work without a model too.
        shell.firstFrameShown();
        shell.requestActivation();
        QCOMPARE(app.quits, 1);
        QCOMPARE(firstFrames.heard, 1);
        QCOMPARE(activations.count(), 1);
    }
};

NOLT_QT_TEST(ShellFacadeTests)
#include "ShellFacadeTests.moc"
