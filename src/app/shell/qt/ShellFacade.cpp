#include "app/shell/qt/ShellFacade.h"

#include "app/shell/ShellModel.h"
#include "app/shell/StartSteps.h"

namespace nolt {

ShellFacade::ShellFacade(ShellModel* model, const StartSteps& steps, QString startupProblem,
                         std::function<void()> quit, QObject* parent)
    : QObject(parent), model_(model), steps_(steps), startupProblem_(std::move(startupProblem)), quit_(std::move(quit)) {}

void ShellFacade::windowShown() {
    if (model_) steps_.run();
}

void ShellFacade::newMeeting() {
    if (model_) model_->createMeeting();
}

void ShellFacade::requestQuit() {
    if (quit_) quit_();
}

}  // namespace nolt
