#include "support/app/qt/TestApp.h"

#include <QDir>
#include <QJSEngine>

#include "app/base/qt/AppRoot.h"
#include "app/shell/qt/ShellFacade.h"

namespace nolt::test {

namespace {
TestApp* current = nullptr;
TestControl* control = nullptr;
}  // namespace

TestControl* TestControl::create(QQmlEngine*, QJSEngine*) {
    Q_ASSERT(control != nullptr);
    QJSEngine::setObjectOwnership(control, QJSEngine::CppOwnership);
    return control;
}

int TestControl::count(const QString& what) const {
    if (what == QLatin1String("newMeeting")) return current->model.meetingsCreated;
    if (what == QLatin1String("startSteps")) return current->startStepsRun;
    if (what == QLatin1String("quit")) return current->quitRequests;
    qWarning("TestControl.count: nothing is counted as %s", qPrintable(what));
    return -1;
}

QString TestControl::artifactPath(const QString& name) const {
    const QString folder = QStringLiteral(NOLT_BINARY_DIR "/artifacts");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

TestApp::TestApp() {
    steps_.add([this] { ++startStepsRun; });
    shell_ = std::make_unique<ShellFacade>(&model, steps_, QString(), ShellFacade::Hooks{.quit = [this] { ++quitRequests; }});
    root_ = std::make_unique<AppRoot>(AppRoot::Facades{.shell = shell_.get()});
    control_ = std::make_unique<TestControl>();
    AppRoot::setInstance(root_.get());
    current = this;
    control = control_.get();
}

TestApp::~TestApp() {
    AppRoot::setInstance(nullptr);
    current = nullptr;
    control = nullptr;
}

}  // namespace nolt::test
