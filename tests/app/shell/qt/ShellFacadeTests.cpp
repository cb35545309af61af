// The shell's QML face over a fake model: what the main window's calls reach.
#include <QSignalSpy>
#include <QTest>

#include "app/shell/StartSteps.h"
#include "app/shell/qt/ShellFacade.h"
#include "support/app/FakeShellModel.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

class ShellFacadeTests : public QObject {
    Q_OBJECT

private slots:
    void eachShowingOfAWindowRunsTheStartSteps() {
        test::FakeShellModel model;
        int runs = 0;
        StartSteps steps;
        steps.add([&runs] { ++runs; });
        ShellFacade shell(&model, steps, QString(), {});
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
        const QString sentence = QStringLiteral("Another Nolt is already using this library. Quit it, then open Nolt again.");
        ShellFacade shell(nullptr, steps, sentence, {});
        shell.windowShown();
        shell.newMeeting();
        QCOMPARE(runs, 0);
        QCOMPARE(shell.startupProblem(), sentence);
    }

    void quitFirstFrameAndActivationGoToTheirPaths() {
        int quits = 0;
        int firstFrames = 0;
        StartSteps steps;
        ShellFacade shell(nullptr, steps, QString(),
                          {.quit = [&quits] { ++quits; }, .firstFrame = [&firstFrames] { ++firstFrames; }});
        QSignalSpy activations(&shell, &ShellFacade::activationRequested);
        shell.requestQuit();
        shell.firstFrameShown();
        shell.firstFrameShown();
        shell.requestActivation();
        QCOMPARE(quits, 1);
        QCOMPARE(firstFrames, 1);
        QCOMPARE(activations.count(), 1);
    }
};

NOLT_QT_TEST(ShellFacadeTests)
#include "ShellFacadeTests.moc"
