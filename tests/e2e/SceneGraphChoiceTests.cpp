// The choice of Qt Quick's renderer on a real X server (Xvfb, where Mesa draws OpenGL on the
// processor): the app picks the software renderer, unless the environment names one, both when
// no graphics device is there and when one is, so that OpenGL is probed. The choice is once per
// process, so CTest runs the program once per case: "processor", "probed" and "environment".
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

#include "app/shell/qt/SceneGraphChoice.h"
#include "support/TestSupport.h"
#include "support/qt/NamedSuiteMain.h"

#include <fstream>

using namespace nolt;

class ProcessorDrawnOpenGL : public QObject {
    Q_OBJECT

private slots:
    void theSoftwareRendererIsChosen() {
        QCOMPARE(chooseSceneGraph(), SceneGraph::software);
        QCOMPARE(QQuickWindow::sceneGraphBackend(), QStringLiteral("software"));
    }
};

// A render node in the device folder: OpenGL is probed, and Mesa under Xvfb still names the
// processor.
class ProbedOpenGL : public QObject {
    Q_OBJECT

private slots:
    void theProbeStillFindsTheProcessor() {
        test::TemporaryDirectory devices;
        std::filesystem::create_directories(devices.path() / "dri");
        std::ofstream(devices.path() / "dri" / "renderD128").put('\n');
        QCOMPARE(chooseSceneGraph(devices.path()), SceneGraph::software);
        QCOMPARE(QQuickWindow::sceneGraphBackend(), QStringLiteral("software"));
    }
};

class RendererFromTheEnvironment : public QObject {
    Q_OBJECT

private slots:
    void theEnvironmentsRendererStays() {
        const QString before = QQuickWindow::sceneGraphBackend();
        QCOMPARE(chooseSceneGraph(), SceneGraph::byDefault);
        QCOMPARE(QQuickWindow::sceneGraphBackend(), before);
        QVERIFY(QQuickWindow::sceneGraphBackend() != QStringLiteral("software"));
    }
};

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    return test::runNamedSuite(argc, argv,
                               {{"processor", test::make<ProcessorDrawnOpenGL>},
                                {"probed", test::make<ProbedOpenGL>},
                                {"environment", test::make<RendererFromTheEnvironment>}});
}

#include "SceneGraphChoiceTests.moc"
