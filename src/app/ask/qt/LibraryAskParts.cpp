/*
 * Joins the ask window's objects in one constructor: it installs the maker of the app model's ask
 * model, then builds the facade over the editor. The facade reaches the ask model through
 * libraryAsk(), which gets it from the app model, so the constructor itself makes none. The ask
 * model and the facade are given the same audio player.
 */
#include "app/ask/qt/LibraryAskParts.h"

#include "app/ask/LibraryAskModel.h"
#include "app/ask/SavedActionsEditor.h"
#include "app/ask/qt/LibraryAskFacade.h"
#include "app/pipeline/AppModel.h"

namespace nolt {

LibraryAskParts::LibraryAskParts(Needs needs)
    : model_(needs.model), writtenAnswers_(needs.model),
      editor_(std::make_unique<SavedActionsEditor>(needs.files, needs.libraryFolder)) {
    // The captures bind to the objects behind needs, not to needs itself, which is gone once the
    // constructor returns, while the maker can run later.
    model_.libraryAsk.setMaker([this, &loop = needs.loop, &workers = needs.workers, &store = needs.store,
                                &files = needs.files, &passageFocus = needs.passageFocus, &audio = needs.audio] {
        return std::make_unique<LibraryAskModel>(LibraryAskModel::Services{.loop = loop,
                                                                           .workers = workers,
                                                                           .store = store,
                                                                           .files = files,
                                                                           .passageFocus = passageFocus,
                                                                           .writer = writtenAnswers_,
                                                                           .audio = audio,
                                                                           .engine = nullptr});
    });
    facade_ = std::make_unique<LibraryAskFacade>(LibraryAskFacade::Sources{.model = *this,
                                                                           .editor = *editor_,
                                                                           .store = needs.store,
                                                                           .showing = needs.showing,
                                                                           .askedFromSearch = needs.askedFromSearch,
                                                                           .playback = needs.audio});
}

// Defined here because the unique_ptr members need SavedActionsEditor and LibraryAskFacade as
// complete types to delete them.
LibraryAskParts::~LibraryAskParts() = default;

// The cast is unchecked: it holds because the maker set in the constructor returns a
// LibraryAskModel.
LibraryAskModel& LibraryAskParts::libraryAsk() { return static_cast<LibraryAskModel&>(*model_.libraryAsk.get()); }

}  // namespace nolt
