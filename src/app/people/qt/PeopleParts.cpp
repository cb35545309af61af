/*
 * Builds two pairs of objects, each a model with the Qt face that works on it, and passes the same
 * store, opener, player and clipboard to both models. The page also receives the history window,
 * which the sheet and its face share, so a history asked for from a person's page and the sheet
 * that shows it meet in that one object. Nothing here runs after construction except the teardown.
 */
#include "app/people/qt/PeopleParts.h"

#include "app/people/PersonPage.h"
#include "app/people/ProjectHistorySheet.h"
#include "app/people/qt/PeopleFacade.h"
#include "app/people/qt/ProjectHistoryFacade.h"

namespace nolt {

// Members are initialised in the order the header declares them, whatever the order written here.
// page_ must stay declared before people_, and historySheet_ before projectHistory_, because each
// face's services dereference the model's pointer, which would otherwise not be set yet.
PeopleParts::PeopleParts(Needs needs)
    : page_(std::make_unique<PersonPage>(PersonPage::Services{.loop = needs.loop,
                                                              .workers = needs.workers,
                                                              .files = needs.files,
                                                              .store = needs.store,
                                                              .people = needs.people,
                                                              .demos = needs.demos,
                                                              .opener = needs.opener,
                                                              .audio = needs.audio,
                                                              .clipboard = needs.clipboard,
                                                              .history = needs.history})),
      people_(std::make_unique<PeopleFacade>(PeopleFacade::Services{.store = needs.store,
                                                                    .people = needs.people,
                                                                    .page = *page_,
                                                                    .demos = needs.demos,
                                                                    .locale = needs.locale,
                                                                    .displayTitle = needs.displayTitle})),
      historySheet_(std::make_unique<ProjectHistorySheet>(ProjectHistorySheet::Services{.loop = needs.loop,
                                                                                        .workers = needs.workers,
                                                                                        .files = needs.files,
                                                                                        .store = needs.store,
                                                                                        .audio = needs.audio,
                                                                                        .opener = needs.opener,
                                                                                        .clipboard = needs.clipboard,
                                                                                        .window = needs.history})),
      projectHistory_(std::make_unique<ProjectHistoryFacade>(ProjectHistoryFacade::Services{
          .sheet = *historySheet_, .showing = needs.showingHistory, .window = needs.history})) {}

// Defaulted here because the header only forward-declares the four owned types, and unique_ptr
// needs them complete to delete them. Members go in reverse order, so each face is destroyed
// before the model it was given.
PeopleParts::~PeopleParts() = default;

}  // namespace nolt
