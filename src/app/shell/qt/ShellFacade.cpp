/*
 * Passes the main window's calls on to the shell model, the start steps and the app lifecycle;
 * without a model, showing the window or asking for a meeting does nothing, while quitting still
 * works.
 */
#include "app/shell/qt/ShellFacade.h"

#include <utility>

#include "app/base/AppLifecycle.h"
#include "app/shell/FirstFrameListener.h"
#include "app/shell/ShellModel.h"
#include "app/shell/StartSteps.h"

namespace nolt {

ShellFacade::ShellFacade(ShellModel* model, const StartSteps& steps, QString startupProblem, AppLifecycle& app,
                         FirstFrameListener& firstFrame, QObject* parent)
    : QObject(parent), model_(model), steps_(steps), startupProblem_(std::move(startupProblem)), app_(app),
      firstFrame_(firstFrame) {}

void ShellFacade::windowShown() {
    if (model_) steps_.run();
}

void ShellFacade::newMeeting() {
    if (model_) model_->createMeeting();
}

void ShellFacade::requestQuit() { app_.quit(); }

void ShellFacade::firstFrameShown() {
    // exchange() sets the flag before the listener runs, so a nested call is ignored too.
    if (!std::exchange(firstFrameSeen_, true)) firstFrame_.firstFrameShown();
}

}  // namespace nolt
