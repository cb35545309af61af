// The QML face of the app's shell: what the main window calls when it is shown, closed or asked
// for a new meeting, and the sentence to show instead of the library when start-up could not
// open it. Main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

class AppLifecycle;
class FirstFrameListener;
class ShellModel;
class StartSteps;

class ShellFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.shell.")
    Q_PROPERTY(QString startupProblem READ startupProblem CONSTANT)

public:
    // `model` is null when the library could not be opened; then `startupProblem` says why. A
    // quit goes to `app`, the first frame to `firstFrame`. All but `startupProblem` must outlive
    // the facade.
    ShellFacade(ShellModel* model, const StartSteps& steps, QString startupProblem, AppLifecycle& app,
                FirstFrameListener& firstFrame, QObject* parent = nullptr);

    QString startupProblem() const { return startupProblem_; }

    // Each time a main window's content is shown: the start steps (which tolerate repeats).
    Q_INVOKABLE void windowShown();
    Q_INVOKABLE void newMeeting();
    // The window's close button and the quit command.
    Q_INVOKABLE void requestQuit();
    // When the main window's first frame is on the screen; `firstFrame` hears of the first call.
    Q_INVOKABLE void firstFrameShown();

    // Asks the main window to come to the front (a later launch, an opened link).
    void requestActivation() { emit activationRequested(); }

signals:
    void activationRequested();

private:
    ShellModel* model_;
    const StartSteps& steps_;
    QString startupProblem_;
    AppLifecycle& app_;
    FirstFrameListener& firstFrame_;
    bool firstFrameSeen_ = false;
};

}  // namespace nolt
