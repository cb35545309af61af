// The QML face of the app's shell: what the main window calls when it is shown, closed or asked
// for a new meeting, and the sentence to show instead of the library when start-up could not
// open it. Main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace nolt {

class ShellModel;
class StartSteps;

class ShellFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.shell.")
    Q_PROPERTY(QString startupProblem READ startupProblem CONSTANT)

public:
    struct Hooks {
        // Starts the quit path.
        std::function<void()> quit;
        // The main window has shown its first frame.
        std::function<void()> firstFrame;
    };

    // `model` is null when the library could not be opened; then `startupProblem` says why.
    // `model` and `steps` must outlive the facade.
    ShellFacade(ShellModel* model, const StartSteps& steps, QString startupProblem, Hooks hooks,
                QObject* parent = nullptr);

    QString startupProblem() const { return startupProblem_; }

    // Each time a main window's content is shown: the start steps (which tolerate repeats).
    Q_INVOKABLE void windowShown();
    Q_INVOKABLE void newMeeting();
    // The window's close button and the quit command.
    Q_INVOKABLE void requestQuit();
    // Once, when the main window's first frame is on the screen.
    Q_INVOKABLE void firstFrameShown();

    // Asks the main window to come to the front (a later launch, an opened link).
    void requestActivation() { emit activationRequested(); }

signals:
    void activationRequested();

private:
    ShellModel* model_;
    const StartSteps& steps_;
    QString startupProblem_;
    Hooks hooks_;
};

}  // namespace nolt
