// The app as views see it, over fakes: the shell facade over FakeShellModel with counting start
// steps, behind the App singleton and the test-only TestControl singleton. Made by the QML test
// runner and the smoke test before a view loads; main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app/shell/StartSteps.h"
#include "support/app/FakeShellModel.h"

class QQmlEngine;
class QJSEngine;

namespace nolt {
class AppRoot;
class ShellFacade;
}

namespace nolt::test {

// The QML singleton "TestControl" of the module NoltTest: what a view test may read of the fakes
// and where it saves its grabs.
class TestControl : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static TestControl* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // How often the fakes were asked for `what`: "newMeeting", "startSteps", "quit".
    Q_INVOKABLE int count(const QString& what) const;
    // The file a grab named `name` goes to: build/<preset>/artifacts/<name>.png.
    Q_INVOKABLE QString artifactPath(const QString& name) const;
};

class TestApp {
public:
    TestApp();
    ~TestApp();

    FakeShellModel model;
    int startStepsRun = 0;
    int quitRequests = 0;

private:
    StartSteps steps_;
    std::unique_ptr<ShellFacade> shell_;
    std::unique_ptr<AppRoot> root_;
    std::unique_ptr<TestControl> control_;
};

}  // namespace nolt::test
