/*
 * Builds the speakers' actions, panel, review editing and review windows once and wires them to
 * the services in Needs. The two facades hold references to the objects made here, so all four
 * live and die together.
 */
#include "app/speakers/qt/SpeakersParts.h"

#include "app/speakers/SpeakerReviewEditing.h"
#include "app/speakers/SpeakerRosterActions.h"
#include "app/speakers/qt/SpeakerReviewWindowsFacade.h"
#include "app/speakers/qt/SpeakersPanelFacade.h"

namespace nolt {

// Members are initialized in the order the class declares them, not the order written here.
// actions_ must stay declared before panel_, and editing_ before reviews_, because each facade is
// given a reference to the object before it. Destruction runs in reverse, so a facade goes before
// what it refers to.
SpeakersParts::SpeakersParts(Needs needs)
    : actions_(std::make_unique<SpeakerRosterActions>(needs.store, needs.clock)),
      panel_(std::make_unique<SpeakersPanelFacade>(SpeakersPanelFacade::Services{.store = needs.store,
                                                                                 .model = needs.model,
                                                                                 .finder = needs.finder,
                                                                                 .actions = *actions_,
                                                                                 .gate = needs.gate,
                                                                                 .renderCache = needs.renderCache})),
      editing_(std::make_unique<SpeakerReviewEditing>(needs.store, needs.model, needs.clock)),
      reviews_(std::make_unique<SpeakerReviewWindowsFacade>(SpeakerReviewWindow::Services{.store = needs.store,
                                                                                          .editing = *editing_,
                                                                                          .finder = needs.finder,
                                                                                          .model = needs.model,
                                                                                          .passages = needs.passages,
                                                                                          .files = needs.files})) {}

// Defined here because unique_ptr needs complete types to delete its objects, and the header only
// declares them.
SpeakersParts::~SpeakersParts() = default;

}  // namespace nolt
