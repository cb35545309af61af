/*
 * Joins the main window's state to QML: getters read the window, its store and its model, commands
 * write back to them, and the constructor's observers turn changes into signals. The list models
 * and the tag menu's visibility are the exceptions, being kept here and rebuilt by the refresh
 * methods. An observer that rebuilds does so before it signals, so a view that reads again finds
 * the new rows. Commands mostly emit nothing themselves, because the state they set is observed.
 * Identifiers cross to QML as text and are parsed on the way in; a command whose required
 * identifier does not parse does nothing.
 */
#include "app/library/qt/LibraryFacade.h"

#include "app/base/qt/QtString.h"
#include "app/library/FolderMenus.h"
#include "app/library/FoldersSection.h"
#include "app/library/LibraryList.h"

#include <QGuiApplication>
#include <QQmlEngine>

namespace nolt {

namespace {

// Text that is no identifier gives nullopt. Most callers then do nothing, but moveMeeting() and
// openNewFolder() pass that absence on as a meaning of its own.
std::optional<UUID> id(const QString& text) { return UUID::parse(text.toStdString()); }

// These texts travel through the menu to QML and come back to runTool(), which compares them
// literally. A new action needs its text in both places, or its menu item does nothing when
// chosen.
std::string toolID(LibraryToolItem::Action action) {
    switch (action) {
        case LibraryToolItem::Action::importRecordings: return "importRecordings";
        case LibraryToolItem::Action::importBundle: return "importBundle";
        case LibraryToolItem::Action::importGranola: return "importGranola";
        case LibraryToolItem::Action::reviewedFollowUps: return "reviewedFollowUps";
        case LibraryToolItem::Action::projectHistory: return "projectHistory";
        case LibraryToolItem::Action::recordingRecovery: return "recordingRecovery";
    }
    return "";
}

// The fixed words are tried before the identifier, and anything else gives nullopt, so callers can
// tell an unknown key from the "all" filter. For example, "unfiled" gives the unfiled filter,
// while a folder's identifier text gives that folder's filter.
std::optional<SidebarFolderFilter> filterOf(const QString& key) {
    if (key == QLatin1String("all")) return SidebarFolderFilter::all();
    if (key == QLatin1String("unfiled")) return SidebarFolderFilter::unfiled();
    if (key == QLatin1String("fromDevices")) return SidebarFolderFilter::fromDevices();
    if (const std::optional<UUID> folder = id(key)) return SidebarFolderFilter::folder(*folder);
    return std::nullopt;
}

}  // namespace

LibraryFacade::LibraryFacade(MainWindow& window, QObject* parent)
    : QObject(parent), window_(window), prompts_(window.store(), window.state(), window.model().alert), rows_(this),
      tools_(this), folders_(this), tagItems_(this), moveItems_(this) {
    MainWindowState& state = window_.state();
    MeetingStore& store = window_.store();
    AppModel& model = window_.model();
    // Each return to the app reads the audio route again.
    if (qGuiApp) {
        // Passing this facade as the context object ends the connection when the facade is
        // destroyed, so the lambda cannot run on a dead object. States other than active, such as
        // the app going to the background, are ignored.
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState now) {
            if (now == Qt::ApplicationActive) window_.applicationActivated();
        });
    }
    // What the list and the folders show follows the meetings, the folders and the filters; a
    // folder's deletion message counts its meetings.
    auto everything = [this] {
        // The models are rebuilt before the signals go out: emptyText() and noMatches() count the
        // rows in rows_, and tagMenuShown() returns a value stored by refreshFolders(). Signalling
        // first would let the views read the old ones.
        refreshRows();
        refreshFolders();
        notify(listPart | foldersPart | promptsPart);
    };
    subscriptions_ += store.meetings().observe(everything);
    subscriptions_ += store.loading().observe(everything);
    // The window may have no diagnostics. The crash part is then signalled only by activity
    // changes and by the two commands that answer the prompt.
    if (DiagnosticsCenter* diagnostics = window_.diagnostics()) {
        subscriptions_ += diagnostics->pendingIncident.observe([this] { notify(crashPart); });
    }
    subscriptions_ += store.folders().observe(everything);
    auto filtered = [this] {
        refreshRows();
        refreshFolders();
        notify(listPart | foldersPart);
    };
    subscriptions_ += store.unsaved().observe(filtered);
    // The writer's question and the import arrivals are inputs to refreshRows(), so a change in
    // either has to rebuild the rows and not merely signal.
    subscriptions_ += window_.model().writerQuestionID.observe(filtered);
    subscriptions_ += window_.model().imports.arrivals().observe(filtered);
    subscriptions_ += state.folderFilter.observe(filtered);
    subscriptions_ += state.tagFilter.observe(filtered);
    // Runs twice for a search that needs scoring: once when the text changes, when the rows may
    // have to stay as they are, and again when the answer arrives. The folders do not depend on
    // either, so they are left alone.
    auto searched = [this] {
        refreshRows();
        notify(listPart);
    };
    subscriptions_ += state.search.observe(searched);
    subscriptions_ += window_.search().answers().observe(searched);
    // The list's rows are not rebuilt here. The list signal is still needed because destination()
    // and listSelection() are read again on it.
    subscriptions_ += state.destination.observe([this] {
        refreshFolders();
        notify(listPart | foldersPart);
    });
    // The gate of the window's actions; the crash prompt waits while a recording runs.
    model.observeActivity(subscriptions_, [this] {
        // Each tool item carries an enabled flag fixed when the item was built, so the menu is
        // rebuilt before the gate is signalled.
        refreshTools();
        notify(gatePart | crashPart);
    });
    // From here on, the observers only signal. The getters behind these values read the store or
    // the state at each call, so there is no copy to bring up to date.
    auto listed = [this] { notify(listPart); };
    subscriptions_ += store.selectedID().observe(listed);
    subscriptions_ += store.recoveryNotice().observe(listed);
    subscriptions_ += store.recoveryNotices().observe(listed);
    subscriptions_ += store.libraryOperation().observe([this] { notify(gatePart); });
    auto prompted = [this] { notify(promptsPart); };
    subscriptions_ += model.alert.observe(prompted);
    subscriptions_ += model.showingRecordingSetup.observe(prompted);
    subscriptions_ += state.folderPrompt.observe(prompted);
    subscriptions_ += state.folderName.observe(prompted);
    subscriptions_ += state.folderToDelete.observe(prompted);
    subscriptions_ += state.showDelete.observe(prompted);
    subscriptions_ += state.attachmentRemoval.observe(prompted);
    // A change to one of these flags can change which sheet is up, and sheet() and sheetTitle()
    // are read again on the prompts signal. A new flag that opens a sheet has to join this list,
    // or the views would not hear of it.
    for (const Published<bool>* flag :
         {&state.showComparison, &state.showQuestions, &state.showFollowUp, &state.showTermNote,
          &state.showingLibraryAsk, &state.showingProjectHistory, &state.showingReviewedFollowUps,
          &state.showingRecordingRecovery, &state.showingClaimReview, &state.showingGranolaImport}) {
        subscriptions_ += flag->observe(prompted);
    }
    subscriptions_ += state.rewriteMeetingID.observe(prompted);
    subscriptions_ += state.repairSegmentID.observe(prompted);
    subscriptions_ += state.chapterMeetingID.observe(prompted);
    subscriptions_ += state.editingAttachment.observe(prompted);
    subscriptions_ += window_.preparationEvent().observe(prompted);
    // The first fill, so the lists have content without waiting for a change to arrive.
    refreshRows();
    refreshFolders();
    refreshTools();
}

// Parts are single bits and combine with |. For example, listPart | foldersPart is 1 | 4 = 5,
// which emits listChanged() and then foldersChanged(), and nothing else.
void LibraryFacade::notify(unsigned parts) {
    if (parts & listPart) emit listChanged();
    if (parts & gatePart) emit gateChanged();
    if (parts & foldersPart) emit foldersChanged();
    if (parts & promptsPart) emit promptsChanged();
    if (parts & crashPart) emit crashChanged();
}

void LibraryFacade::refreshRows() {
    // The search is scored off the main thread: its answer refreshes the rows again.
    std::optional<std::vector<LibraryRow>> rows = LibraryList::rowsWithoutScoring(
        window_.store(), window_.state(), window_.search(), texts_, window_.model().writerQuestionID.get(),
        window_.model().imports.arrivals().get());
    // No value means the rows cannot be told yet, so the previous ones stay on screen instead of
    // the list going blank. An empty vector is different: it is a real result and clears the list.
    if (rows) rows_.assign(std::move(*rows));
}

void LibraryFacade::refreshFolders() {
    folders_.assign(FoldersSection::rows(window_.store(), window_.state()));
    // Counted once per change of the library or the filters, not on every read of the menu.
    const std::vector<TagMenuItem> items = FoldersSection::tagMenuItems(window_.store(), window_.state());
    // Stored together with the items it is worked out from, so the menu's visibility and its
    // content come from the same count.
    tagMenuShown_ = FoldersSection::tagMenuShown(items, window_.state());
    std::vector<MenuItemRow> tags;
    for (const TagMenuItem& item : items) {
        tags.push_back({.id = item.tag, .title = item.title, .checked = item.chosen});
    }
    // The extra row exists only while a tag is chosen, and it carries an empty id in place of a
    // tag. With two tags and one of them chosen, the menu has three rows, the last one behind a
    // divider.
    if (!window_.state().tagFilter.get().empty()) {
        tags.push_back({.id = "", .title = "Show all tags", .dividerBefore = true});
    }
    tagItems_.assign(std::move(tags));
}

void LibraryFacade::refreshTools() {
    std::vector<MenuItemRow> items;
    for (const LibraryToolItem& item : LibraryList::toolItems(window_.actionBlocked())) {
        items.push_back({.id = toolID(item.action),
                         .title = item.title,
                         .enabled = item.enabled,
                         .dividerBefore = item.dividerBefore});
    }
    tools_.assign(std::move(items));
}

QString LibraryFacade::destination() const {
    switch (window_.state().destination.get()) {
        case MainWindowState::LibraryDestination::home: return QStringLiteral("home");
        case MainWindowState::LibraryDestination::people: return QStringLiteral("people");
        case MainWindowState::LibraryDestination::meeting: return QStringLiteral("meeting");
    }
    return {};
}

// Names the store's selection whatever the destination, so it can hold a meeting on the home
// screen while listSelection() is empty.
QString LibraryFacade::selectedMeetingID() const {
    const std::optional<UUID>& selected = window_.store().selectedID().get();
    return selected ? qtString(selected->text()) : QString();
}

QString LibraryFacade::listSelection() const {
    const std::optional<UUID> selected = window_.listSelection();
    return selected ? qtString(selected->text()) : QString();
}

QString LibraryFacade::recoveryNotice() const { return qtStringOrEmpty(window_.store().recoveryNotice().get()); }

QStringList LibraryFacade::recoveryNotices() const {
    QStringList notices;
    for (const std::string& notice : window_.store().recoveryNotices().get()) notices.push_back(qtString(notice));
    return notices;
}
QString LibraryFacade::search() const { return qtString(window_.state().search.get()); }
// Only sets the state. The search observer rebuilds the rows and emits the signal, so this setter
// must not do so as well; setFolderName() works the same way.
void LibraryFacade::setSearch(const QString& text) { window_.state().search.set(text.toStdString()); }
QString LibraryFacade::searchPrompt() const { return qtString(LibraryList::searchPrompt); }

// The answer depends on the number of rows in the model, so it is current only after
// refreshRows(). While a search is still being scored, it counts the rows that were kept.
QString LibraryFacade::emptyText() const {
    return qtStringOrEmpty(
        LibraryList::emptyText(window_.store(), window_.state(), static_cast<std::size_t>(rows_.rowCount())));
}
bool LibraryFacade::noMatches() const {
    return LibraryList::noMatches(window_.state(), static_cast<std::size_t>(rows_.rowCount()));
}
QString LibraryFacade::askTitle() const { return qtStringOrEmpty(LibraryList::askTitle(window_.state())); }
QString LibraryFacade::newFolderHelp() const { return qtString(FoldersSection::newFolderHelp(window_.store())); }
bool LibraryFacade::tagMenuShown() const { return tagMenuShown_; }
bool LibraryFacade::tagsChosen() const { return !window_.state().tagFilter.get().empty(); }
QString LibraryFacade::tagMenuLabel() const { return qtString(FoldersSection::tagMenuLabel(window_.state())); }
QString LibraryFacade::tagMenuAccessibleName() const {
    return qtString(FoldersSection::tagMenuAccessibleName(window_.state()));
}

// The prompt is open exactly while the state holds a value, with no flag of its own that could
// disagree. The folder deletion and the attachment removal follow the same rule.
bool LibraryFacade::folderPromptOpen() const { return window_.state().folderPrompt.get().has_value(); }
QString LibraryFacade::folderPromptTitle() const { return qtString(prompts_.title()); }
QString LibraryFacade::folderPromptCommit() const { return qtString(prompts_.commitTitle()); }
QString LibraryFacade::folderName() const { return qtString(window_.state().folderName.get()); }
void LibraryFacade::setFolderName(const QString& name) { window_.state().folderName.set(name.toStdString()); }
bool LibraryFacade::folderDeleteOpen() const { return window_.state().folderToDelete.get().has_value(); }
QString LibraryFacade::folderDeleteTitle() const { return qtString(prompts_.deleteTitle()); }
QString LibraryFacade::folderDeleteMessage() const { return qtString(prompts_.deleteMessage()); }

bool LibraryFacade::deleteOpen() const { return window_.state().showDelete.get(); }
bool LibraryFacade::attachmentRemovalOpen() const { return window_.state().attachmentRemoval.get().has_value(); }
QString LibraryFacade::attachmentRemovalName() const {
    const std::optional<MainWindowState::AttachmentRemoval>& removal = window_.state().attachmentRemoval.get();
    return removal ? qtString(removal->name) : QString();
}
// QML sees a missing alert as empty text, so an empty string stands for no alert.
QString LibraryFacade::alert() const { return qtStringOrEmpty(window_.model().alert.get()); }

// Gives nullopt in two cases: no sheet is up, or the one up has a view of its own. The name, the
// title and dismissSheet() all go through here, so they agree on which sheet is meant.
std::optional<WindowSheet> LibraryFacade::standInSheet() const {
    const std::optional<WindowSheet> shown = window_.sheet();
    if (shown && WindowSheets::hasOwnView(*shown)) return std::nullopt;
    return shown;
}

QString LibraryFacade::sheet() const {
    const std::optional<WindowSheet> shown = standInSheet();
    return shown ? qtString(WindowSheets::name(*shown)) : QString();
}
QString LibraryFacade::sheetTitle() const {
    const std::optional<WindowSheet> shown = standInSheet();
    return shown ? qtString(WindowSheets::title(*shown)) : QString();
}
QString LibraryFacade::sheetUnavailableText() const { return qtString(WindowSheets::notAvailable); }

// The three crash getters each ask the banner anew, and a hidden prompt gives empty texts and no
// offer of a report.
QString LibraryFacade::crashTitle() const {
    const std::optional<CrashPromptBanner::Content> content = window_.crashBanner().content();
    return content ? qtString(content->title) : QString();
}
QString LibraryFacade::crashExplanation() const {
    const std::optional<CrashPromptBanner::Content> content = window_.crashBanner().content();
    return content ? qtString(content->explanation) : QString();
}
bool LibraryFacade::crashOffersReport() const {
    const std::optional<CrashPromptBanner::Content> content = window_.crashBanner().content();
    return content && content->offersReport;
}

void LibraryFacade::showHome() { window_.state().destination.set(MainWindowState::LibraryDestination::home); }
void LibraryFacade::showPeople() { window_.state().destination.set(MainWindowState::LibraryDestination::people); }

void LibraryFacade::openMeeting(const QString& meetingID) {
    if (const std::optional<UUID> meeting = id(meetingID)) window_.openMeeting(*meeting);
}

// A view's current index can be -1 when no row is current, or be left over from a longer list.
// With three rows, 0 to 2 open a meeting, while -1 and 3 do nothing.
void LibraryFacade::openRow(int index) {
    if (index < 0 || index >= rows_.rowCount()) return;
    openMeeting(rows_.data(rows_.index(index), LibraryRowListModel::meetingIDRole).toString());
}

void LibraryFacade::openRecordingRecovery() { window_.state().showingRecordingRecovery.set(true); }
void LibraryFacade::openReviewedFollowUps() { window_.state().showingReviewedFollowUps.set(true); }
void LibraryFacade::openLibraryAsk() { window_.state().showingLibraryAsk.set(true); }

// The gate is read again at the moment of the click, because the menu's enabled flags date from
// its last rebuild. It holds back the three imports only: while blocked, "importBundle" does
// nothing but "projectHistory" still opens. An unknown identifier matches no line and is ignored.
void LibraryFacade::runTool(const QString& itemID) {
    const std::string item = itemID.toStdString();
    const bool blocked = window_.actionBlocked();
    if (item == "importRecordings" && !blocked) window_.importRecordings();
    if (item == "importBundle" && !blocked) window_.importMeetingBundle();
    if (item == "importGranola" && !blocked) window_.state().showingGranolaImport.set(true);
    if (item == "reviewedFollowUps") openReviewedFollowUps();
    if (item == "projectHistory") window_.openProjectHistory();
    if (item == "recordingRecovery") openRecordingRecovery();
}

void LibraryFacade::selectFolder(const QString& filter) {
    if (const std::optional<SidebarFolderFilter> chosen = filterOf(filter))
        FoldersSection::select(window_.state(), *chosen);
}

bool LibraryFacade::dropOnFolder(const QString& filter, const QStringList& texts) {
    std::vector<std::string> dropped;
    for (const QString& text : texts) dropped.push_back(text.toStdString());
    const std::vector<UUID> ids = MeetingDrag::ids(dropped);
    const std::optional<SidebarFolderFilter> target = filterOf(filter);
    // Both the meetings and the target are checked before the store is touched, so a refused drop
    // changes nothing. A result of true says the drop was handed on, not what became of each
    // meeting.
    if (ids.empty() || !target) return false;
    FoldersSection::drop(window_.store(), *target, ids);
    return true;
}

void LibraryFacade::toggleTag(const QString& tag) { FoldersSection::toggleTag(window_.state(), tag.toStdString()); }
// The filter's observer does the rest: it rebuilds the rows and the tag menu, which loses its
// "Show all tags" row.
void LibraryFacade::clearTags() { window_.state().tagFilter.set({}); }

// Fills one shared model for one meeting, and no observer refreshes it. Call it each time before
// the submenu opens, or it shows the state of the earlier call. An identifier that does not parse
// leaves the menu empty.
void LibraryFacade::prepareMoveMenu(const QString& meetingID) {
    std::vector<MenuItemRow> items;
    if (const std::optional<UUID> meeting = id(meetingID)) {
        for (const FolderMenuItem& item : FolderMenus::moveItems(window_.store(), *meeting)) {
            // Only an item of the folder kind has its folderID read. The word "unfiled" is no
            // identifier, so moveMeeting() takes it as no folder; "newFolder" would be taken the
            // same way, so that item belongs to openNewFolder() instead.
            const std::string itemID = item.kind == FolderMenuItem::Kind::folder    ? item.folderID->text()
                                       : item.kind == FolderMenuItem::Kind::unfiled ? std::string("unfiled")
                                                                                    : std::string("newFolder");
            items.push_back({.id = itemID,
                             .title = item.title,
                             .enabled = item.enabled,
                             .checked = item.checked,
                             .dividerBefore = item.dividerBefore});
        }
    }
    moveItems_.assign(std::move(items));
}

// The meeting has to parse, but the folder need not: text that is no identifier is passed on as no
// folder, which leaves the meeting unfiled.
void LibraryFacade::moveMeeting(const QString& meetingID, const QString& folderID) {
    if (const std::optional<UUID> meeting = id(meetingID)) window_.store().moveMeeting(*meeting, id(folderID));
}

// Without a meeting, the default empty text parses to nothing and the prompt opens for a folder
// alone.
void LibraryFacade::openNewFolder(const QString& meetingID) { prompts_.openCreate(id(meetingID)); }

void LibraryFacade::openRenameFolder(const QString& folderID) {
    if (const std::optional<UUID> folder = id(folderID)) {
        // The folder is looked up at the time of the command, since it may have gone after the
        // menu was drawn. In that case no prompt opens; openDeleteFolder() does the same.
        if (const std::optional<MeetingFolder> found = window_.store().folders().get().folder(*folder)) {
            prompts_.openRename(*found);
        }
    }
}

void LibraryFacade::openDeleteFolder(const QString& folderID) {
    if (const std::optional<UUID> folder = id(folderID)) {
        if (const std::optional<MeetingFolder> found = window_.store().folders().get().folder(*folder)) {
            prompts_.openDelete(*found);
        }
    }
}

void LibraryFacade::requestDelete(const QString& meetingID) {
    if (const std::optional<UUID> meeting = id(meetingID)) window_.requestDelete(*meeting);
}

// Each call makes a new object without a parent and hands it to the QML engine, whose garbage
// collector deletes it. The asking view must keep a reference for as long as it uses the object,
// and C++ code must not delete it or hold on to it.
EnhancedNoteFacade* LibraryFacade::createNoteView() {
    auto* view = new EnhancedNoteFacade(window_);
    QQmlEngine::setObjectOwnership(view, QQmlEngine::JavaScriptOwnership);
    return view;
}

void LibraryFacade::dismissSheet() {
    if (const std::optional<WindowSheet> shown = standInSheet()) window_.dismissSheet(*shown);
}

// The signal is sent by hand because no observer here watches the banner itself. It comes after
// the call so that the views read the banner's new content; putOffCrashReport() keeps the same
// order.
void LibraryFacade::sendCrashReport() {
    window_.crashBanner().sendReport();
    notify(crashPart);
}

// Passes the news to the banner without signalling, so the views do not read the prompt again
// merely because it appeared.
void LibraryFacade::crashPromptShown() { window_.crashBanner().shown(); }

void LibraryFacade::putOffCrashReport() {
    window_.crashBanner().notNow();
    notify(crashPart);
}

}  // namespace nolt
