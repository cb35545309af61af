#include "app/library/qt/LibraryWindow.h"

namespace nolt {

LibraryWindow::LibraryWindow(Services services, MainWindow::Hooks hooks)
    : search(services.loop, services.root, services.store.meetings(),
             [&store = services.store] { return store.folders().get(); }),
      window(MainWindow::Services{.loop = services.loop,
                                  .store = services.store,
                                  .model = services.model,
                                  .state = services.state,
                                  .search = search,
                                  .recordingDefaults = services.recordingDefaults,
                                  .passageFocus = services.passageFocus,
                                  .preparationEvent = services.preparationEvent,
                                  .choose = [&panels = services.panels](FilePanelRequest request) {
                                      return panels.choose(std::move(request));
                                  },
                                  .diagnostics = services.diagnostics},
             std::move(hooks)),
      home(HomeFacade::Services{.window = window,
                                .files = services.files,
                                .demoAudio = std::move(services.demoAudio),
                                .demoMeetingIDs = std::move(services.demoMeetingIDs)}) {}

}  // namespace nolt
