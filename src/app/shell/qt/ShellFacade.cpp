#include "app/shell/qt/ShellFacade.h"

#include "app/shell/ShellModel.h"
#include "app/shell/StartSteps.h"

namespace nolt {

ShellFacade::ShellFacade(ShellModel* model, const StartSteps& steps, QString startupProblem, Hooks hooks,
                         QObject* parent)
    : QObject(parent), model_(model), steps_(steps), startupProblem_(std::move(startupProblem)), hooks_(std::move(hooks)) {}

void ShellFacade::windowShown() {
    if (model_) steps_.run();
}

void ShellFacade::newMeeting() {
    if (model_) model_->createMeeting();
}

void ShellFacade::requestQuit() {
    if (hooks_.quit) hooks_.quit();
}

void ShellFacade::firstFrameShown() {
    if (auto firstFrame = std::exchange(hooks_.firstFrame, nullptr)) firstFrame();
}

}  // namespace nolt
