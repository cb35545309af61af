#include "app/shell/qt/AppStartSteps.h"

#include "app/recorder/RecorderCloudCenter.h"
#include "app/recorder/RecorderDevicesCenter.h"
#include "app/shell/AppServices.h"
#include "app/shell/qt/ShellServices.h"

namespace nolt {

StartSteps AppStartSteps::of(ShellServices* shell, AppServices* services, StartSteps::Step indicator,
                             NotBuiltList& notBuilt) {
    struct Service {
        ConstantText name;
        std::string_view area;
    };
    StartSteps steps;
    // The order of this list is the order of the steps. Each pass adds exactly one, so a missing
    // part never shifts the others.
    for (const Service& service :
         {Service{"applicationIcon", "shell/"}, Service{"audioRetention", "cost/"}, Service{"calendar", "calendar/"},
          Service{"systemSearch", "shell/"}, Service{"assistantRequests", "assistant/"},
          Service{"recorderDevices", "recorder/"}, Service{"recorderCloud", "recorder/"},
          Service{"appLocation", "shell/"}, Service{"recordingIndicator", "guards/"}}) {
        const std::string_view name = service.name.view();
        if (services && name == "audioRetention") {
            steps.add([&retention = services->retention()] { retention.startSchedule(); });
        } else if (shell && name == "applicationIcon") {
            steps.add(shell->applicationIconStep());
        } else if (shell && name == "systemSearch") {
            steps.add(shell->systemSearchStep());
        } else if (shell && name == "appLocation") {
            steps.add(shell->appLocationStep());
        } else if (services && name == "calendar") {
            steps.add([&nudges = services->nudges()] { nudges.startCalendar(); });
        } else if (services && name == "recorderDevices") {
            // Only the model is captured; its recorder center is looked up when the step runs, not
            // now.
            steps.add([&model = services->model()] { model.recorderDevices.get()->start(); });
        } else if (services && name == "recorderCloud") {
            steps.add([&model = services->model()] { model.recorderCloud.get()->start(); });
        } else if (services && name == "assistantRequests") {
            steps.add([&requests = services->assistantRequests()] { requests.start(); });
        } else if (indicator && name == "recordingIndicator") {
            // Moving out of the parameter is sound because this name occurs once in the list.
            steps.add(std::move(indicator));
        } else {
            steps.add(StartSteps::standIn(service.name));
            notBuilt.add(NotBuiltList::Kind::startStep, name, service.area);
        }
    }
    return steps;
}

}  // namespace nolt
