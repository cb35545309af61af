// The shared Qt Quick Test runner: each tests/app/<area>/qml/tst_*.qml runs as its own CTest
// through -input. Before a file's views load, the setup builds the app over fakes (TestApp)
// behind the App and TestControl singletons.
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include <memory>

#include "support/app/qt/TestApp.h"

Q_IMPORT_QML_PLUGIN(NoltPlugin)
Q_IMPORT_QML_PLUGIN(NoltTestPlugin)

class Setup : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        app_ = std::make_unique<nolt::test::TestApp>();
        // The renderer frees the textures of destroyed items (the last test's, a closed window's)
        // only at its next frame: when the tests are done, draw one more, so that none is left
        // behind at exit.
        connect(engine, &QQmlEngine::quit, this, [] {
            for (QWindow* window : QGuiApplication::topLevelWindows()) {
                if (auto* quick = qobject_cast<QQuickWindow*>(window)) (void)quick->grabWindow();
            }
        });
    }
    void cleanupTestCase() { app_.reset(); }

private:
    std::unique_ptr<nolt::test::TestApp> app_;
};

QUICK_TEST_MAIN_WITH_SETUP(app_qml, Setup)

#include "QmlTestRunner.moc"
