/*
 * Builds the objects behind the Assistant tab once, in dependency order, and hands out the last of
 * them. The setup model comes first, its facade works on it, and the settings facade ties that
 * facade to the optional script section.
 */
#include "app/assistant/qt/AssistantParts.h"

#include "app/assistant/AssistantSetupModel.h"
#include "app/assistant/qt/AssistantSettingsFacade.h"
#include "app/assistant/qt/AssistantSetupFacade.h"
#include "app/assistant/qt/NotesReadyHookFacade.h"
#include "app/store/MeetingStore.h"
#include "core/files/HomeFolder.h"
#include "core/files/RunningProgram.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

AssistantParts::AssistantParts(Needs needs) {
    Desktop& desktop = needs.desktop;
    // The program may not be found; the model then gets an empty folder. For /opt/nolt/bin/nolt it
    // gets /opt/nolt/bin.
    const std::optional<std::filesystem::path> program = runningProgram(needs.files);
    setup_ = std::make_unique<AssistantSetupModel>(
        AssistantSetupModel::Needs{.loop = needs.loop,
                                   .workers = needs.workers,
                                   .files = needs.files,
                                   .libraryRoot = needs.store.root(),
                                   .programFolder = program ? program->parent_path() : std::filesystem::path(),
                                   .home = homeFolder(),
                                   .desktop = desktop});
    setupFace_ =
        std::make_unique<AssistantSetupFacade>(needs.loop, *setup_, needs.requests, needs.store, needs.search, desktop);
    if (needs.notesReadyHook) {
        notesReadyHook_ = std::make_unique<NotesReadyHookFacade>(*needs.notesReadyHook, needs.loop, desktop);
    }
    // Built last because it dereferences setupFace_. Without a hook, get() passes null, which
    // leaves the section out.
    settings_ =
        std::make_unique<AssistantSettingsFacade>(needs.requests, needs.store, *setupFace_, notesReadyHook_.get());
}

// Defined here, where the member types are complete, because the header only forward-declares them
// and unique_ptr must see a whole type to delete it.
AssistantParts::~AssistantParts() = default;

}  // namespace nolt
