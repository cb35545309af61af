/*
 * Presents the library ask model to QML as properties, row models and commands. The model is
 * linked lazily, and opening the window subscribes to its published values. A change then runs
 * refresh(), which rebuilds the row models and emits one shared changed signal, after which the
 * views read the getters again. Commands go the other way: they pass ids or edited filters to the
 * model and leave the display to the resulting notifications. Getters that depend on the model
 * have a fallback for the time before it is linked.
 */
#include "app/ask/qt/LibraryAskFacade.h"

#include "app/base/qt/QtString.h"
#include "app/ask/AnswerMarkup.h"
#include "app/ask/LibraryAskTexts.h"
#include "app/store/MeetingStore.h"
#include "core/model/MeetingTemplate.h"
#include "core/text/DateFormatter.h"
#include "core/text/Locales.h"
#include "core/text/Whitespace.h"

namespace nolt {

namespace {

using WrittenKind = LibraryAskModel::WrittenState::Kind;

// Idle leaves the switch and shares the last return. With no default case, a compiler can point
// out a newly added kind that has no name here.
QString kindName(WrittenKind kind) {
    switch (kind) {
        case WrittenKind::gathering: return QStringLiteral("gathering");
        case WrittenKind::confirming: return QStringLiteral("confirming");
        case WrittenKind::writing: return QStringLiteral("writing");
        case WrittenKind::answered: return QStringLiteral("answered");
        case WrittenKind::nothingToSend: return QStringLiteral("nothingToSend");
        case WrittenKind::failed: return QStringLiteral("failed");
        case WrittenKind::idle: break;
    }
    return QStringLiteral("idle");
}

// The plum of the app's palette, for citations.
constexpr const char* kPlum = "#634557";

}  // namespace

// The editor facade is built from the member sources_, because the parameter has been moved from
// by then. That requires sources_ to be declared before editorFacade_ in the class, as members are
// initialised in declaration order.
LibraryAskFacade::LibraryAskFacade(Sources sources, QObject* parent)
    : QObject(parent), sources_(std::move(sources)),
      editorFacade_(std::make_unique<SavedActionsFacade>(sources_.editor)) {
    // On opening, attach() runs before openChanged, so views that react to the signal find the
    // rows already filled. Closing keeps the model and its subscriptions.
    subscriptions_ += sources_.showing.observe([this](bool showing) {
        if (showing) attach();
        emit openChanged();
    });
    // The writer and materials lines read the settings directly, so they need a refresh even
    // before the model is linked.
    subscriptions_ += sources_.store.settings().observe([this] { refresh(); });
    // Rows carry a playing flag, so a playback change has to rebuild them.
    subscriptions_ += sources_.playback.observePlayback([this] { refresh(); });
    refresh();
}

LibraryAskFacade::~LibraryAskFacade() = default;

// Links the model on first use and keeps a plain pointer that this class does not own. Getters
// test model_ instead of calling this, so that a binding evaluated early does not bring the model
// into being.
LibraryAskModel& LibraryAskFacade::model() const {
    if (!model_) model_ = &sources_.model.libraryAsk();
    return *model_;
}

// Runs at each opening of the window, but subscribes only when the model was not linked before.
// Later openings just take over a question from the search field and refresh, so no observer is
// added twice.
void LibraryAskFacade::attach() {
    // Must be read before the call to model(), which sets the pointer and would make this false
    // every time.
    const bool first = model_ == nullptr;
    LibraryAskModel& ask = model();
    if (first) {
        auto again = [this] { refresh(); };
        modelSubscriptions_ += ask.question.observe(again);
        modelSubscriptions_ += ask.filters.observe(again);
        modelSubscriptions_ += ask.activeAction.observe(again);
        modelSubscriptions_ += ask.instant.observe(again);
        modelSubscriptions_ += ask.searching.observe(again);
        modelSubscriptions_ += ask.instantError.observe(again);
        modelSubscriptions_ += ask.written.observe(again);
        modelSubscriptions_ += ask.preferences.observe(again);
        modelSubscriptions_ += ask.requestInFlight.observe(again);
        modelSubscriptions_ += sources_.editor.store().actions.observe(again);
        // The roster of every meeting is read again only when the meetings change, not per keystroke.
        modelSubscriptions_ += sources_.store.meetings().observe([this] { readSpeakers(); });
        modelSubscriptions_ += sources_.store.settings().observe([this] { readSpeakers(); });
        readSpeakers();
    }
    // A question asked from the library's search field comes in with the window.
    const std::string asked = sources_.askedFromSearch.get();
    if (!asked.empty()) {
        // Emptied once taken, so that the next opening does not put the same question over what
        // the person has typed since.
        sources_.askedFromSearch.set("");
        ask.editQuestion(asked);
    }
    refresh();
}

// Uses model_ without a check, so it may run only after model() has linked it; attach() keeps that
// order. The names are cached because speakerHelp() and speakerEnabled() read them on every
// change.
void LibraryAskFacade::readSpeakers() {
    speakerNames_.clear();
    for (const std::string& name : model_->speakerNames()) speakerNames_.append(qtString(name));
    emit changed();
}

// Rebuilds the row models from the current state and then emits changed once, at the end, so that
// getters and rows agree when the views read them. Before the model is linked there are no rows to
// build, and the signal alone updates the lines that depend on settings.
void LibraryAskFacade::refresh() {
    const std::string locale = Locales::current();
    if (!model_) {
        emit changed();
        return;
    }
    std::vector<AskChoiceRow> actionRows;
    // Starters come first, then the person's own actions, which is also the order runAction()
    // searches. The fields not given here keep their defaults: unchecked, with empty help and
    // section.
    for (const SavedAction& action : SavedAction::starters()) actionRows.push_back({action.id.text(), action.name});
    for (const SavedAction& action : sources_.editor.store().actions.get()) {
        actionRows.push_back({action.id.text(), action.name});
    }
    actions_.assign(std::move(actionRows));
    const LibraryAskModel& ask = *model_;
    std::vector<AskChoiceRow> templateRows;
    for (MeetingTemplate preset : MeetingTemplate::all()) {
        // A template is checked when its raw value is in the filter's set, the same key
        // toggleTemplate() adds and removes.
        templateRows.push_back({std::string(preset.rawValue()), std::string(preset.title()),
                                ask.filters.get().templates.contains(std::string(preset.rawValue()))});
    }
    templates_.assign(std::move(templateRows));
    std::vector<AskChoiceRow> savedRows;
    for (const SavedLibraryQuestion& saved : ask.preferences.get().savedQuestions) {
        savedRows.push_back({saved.id.text(), saved.text, false,
                             saved.filters.isEmpty() ? "Run this saved question" : "Run with its saved filters"});
    }
    savedQuestions_.assign(std::move(savedRows));
    // Without an instant result the list is emptied, so rows of an earlier search do not linger.
    results_.assign(ask.instant.get() ? AskRows::results(*ask.instant.get(), ask, locale) : std::vector<AskRow>{});
    const LibraryAskModel::WrittenState& written = ask.written.get();
    // A finished answer takes precedence over a pending request. A pending request shows the
    // sources it would send with none marked as cited, since no reply exists yet. With neither,
    // the list is cleared.
    if (written.written) {
        sourceRows_.assign(AskRows::sources(written.written->built, written.written->answer.cited, ask, locale));
    } else if (written.pending) {
        sourceRows_.assign(AskRows::sources(written.pending->built, {}, ask, locale));
    } else {
        sourceRows_.assign({});
    }
    emit changed();
}

// --- Question, pin, actions -----------------------------------------------------------------

QString LibraryAskFacade::question() const { return model_ ? qtString(model_->question.get()) : QString(); }

void LibraryAskFacade::setQuestion(const QString& text) { model().editQuestion(text.toStdString()); }

bool LibraryAskFacade::searching() const { return model_ && model_->searching.get(); }

// A question of nothing but whitespace counts as empty. canSaveAsAction() and canWrite() build on
// this test.
bool LibraryAskFacade::pinVisible() const { return model_ && !Whitespace::trimmed(model_->question.get()).empty(); }

bool LibraryAskFacade::pinned() const { return model_ && model_->isPinned(); }
QString LibraryAskFacade::pinLabel() const { return pinned() ? tr("Unsave question") : tr("Save question"); }
QString LibraryAskFacade::pinHelp() const {
    return pinned() ? tr("Remove from saved questions") : tr("Save this question to run again later");
}

bool LibraryAskFacade::workStarts() const { return model_ && model_->working(); }

bool LibraryAskFacade::canSaveAsAction() const { return pinVisible() && !workStarts(); }

QString LibraryAskFacade::actionCaption() const {
    return model_ && model_->activeAction.get() ? qtString(LibraryAskTexts::actionCaption(*model_->activeAction.get()))
                                                : QString();
}

// A pin belongs to the question together with its filters, so the saved entry is looked up by
// both. If the lookup finds nothing, the call does nothing.
void LibraryAskFacade::togglePin() {
    LibraryAskModel& ask = model();
    if (!ask.isPinned()) {
        ask.pinCurrentQuestion();
        return;
    }
    if (const SavedLibraryQuestion* saved = ask.preferences.get().pinned(ask.question.get(), ask.filters.get())) {
        ask.unpin(saved->id);
    }
}

// Text that is not a UUID, or an id in neither list, is ignored. The return inside each loop stops
// at the first match, so one click runs at most one action.
void LibraryAskFacade::runAction(const QString& id) {
    const std::optional<UUID> wanted = UUID::parse(id.toStdString());
    if (!wanted) return;
    for (const SavedAction& action : SavedAction::starters()) {
        if (action.id == *wanted) return model().run(action);
    }
    for (const SavedAction& action : sources_.editor.store().actions.get()) {
        if (action.id == *wanted) return model().run(action);
    }
}

void LibraryAskFacade::runSavedQuestion(const QString& id) {
    for (const SavedLibraryQuestion& saved : model().preferences.get().savedQuestions) {
        if (saved.id.text() == id.toStdString()) return model().run(saved);
    }
}

void LibraryAskFacade::unpinSaved(const QString& id) {
    if (const std::optional<UUID> wanted = UUID::parse(id.toStdString())) model().unpin(*wanted);
}

// Hands the current question and filters to the editor as it opens.
void LibraryAskFacade::manageActions() {
    LibraryAskModel& ask = model();
    sources_.editor.show(ask.question.get(), ask.filters.get());
}

// --- Filters ----------------------------------------------------------------------------------

QString LibraryAskFacade::dateLabel() const {
    if (!model_) return tr("Any time");
    return qtString(
        LibraryAskTexts::dateLabel(model_->filters.get(), model_->now(), TimeZone::current(), Locales::current()));
}

QString LibraryAskFacade::templateLabel() const {
    return model_ ? qtString(LibraryAskTexts::templateLabel(model_->filters.get())) : tr("Any template");
}

QString LibraryAskFacade::speakerLabel() const {
    return model_ && model_->filters.get().speaker ? qtString(*model_->filters.get().speaker) : tr("Anyone");
}

QString LibraryAskFacade::speakerHelp() const {
    return speakerNames_.isEmpty() ? tr("Name speakers in a meeting to filter by who said it")
                                   : tr("Only passages this person spoke");
}

// A speaker filter keeps the control enabled even when the list of names is empty. Otherwise a
// filter on a name that is no longer listed could not be cleared here.
bool LibraryAskFacade::speakerEnabled() const {
    return !speakerNames_.isEmpty() || (model_ && model_->filters.get().speaker);
}

bool LibraryAskFacade::confirmedOnly() const { return model_ && model_->filters.get().confirmedOnly; }

// Like the other filter commands, this copies the current filters, changes its own part and hands
// the whole set back through editFilters(). The other filters stay as they were.
void LibraryAskFacade::setConfirmedOnly(bool on) {
    AskFilters changed = model().filters.get();
    changed.confirmedOnly = on;
    model().editFilters(std::move(changed));
}

bool LibraryAskFacade::filtersEmpty() const { return !model_ || model_->filters.get().isEmpty(); }

// Both ends are cleared first, so a preset replaces an earlier range and leaves the end open. For
// example, 7 sets only a start, computed for seven days in the current time zone, while 0 or a
// negative number means any time.
void LibraryAskFacade::chooseDays(int days) {
    AskFilters changed = model().filters.get();
    changed.to.reset();
    changed.from.reset();
    if (days > 0) changed.from = LibraryAskTexts::presetStart(days, model().now(), TimeZone::current());
    model().editFilters(std::move(changed));
}

void LibraryAskFacade::toggleTemplate(const QString& rawValue) {
    AskFilters changed = model().filters.get();
    const std::string key = rawValue.toStdString();
    // erase() returns how many entries it removed. If the key was there it returns 1 and the
    // template is now off; if it returns 0, the key is inserted and the template is on.
    if (!changed.templates.erase(key)) changed.templates.insert(key);
    model().editFilters(std::move(changed));
}

void LibraryAskFacade::clearTemplates() {
    AskFilters changed = model().filters.get();
    changed.templates.clear();
    model().editFilters(std::move(changed));
}

void LibraryAskFacade::chooseSpeaker(const QString& name) {
    AskFilters changed = model().filters.get();
    // An empty name stands for anyone and removes the speaker filter, rather than searching for a
    // speaker without a name.
    changed.speaker = name.isEmpty() ? std::nullopt : std::optional<std::string>(name.toStdString());
    model().editFilters(std::move(changed));
}

void LibraryAskFacade::clearFilters() { model().editFilters(AskFilters{}); }

// --- Results ------------------------------------------------------------------------------------

QString LibraryAskFacade::resultsMode() const {
    // The order of these tests decides what is shown. A blank question gives the examples even if
    // an old error or result is still held, and an error wins over a result. "none" means there is
    // no result yet, while "empty" means a search came back without matches.
    if (!model_ || Whitespace::trimmed(model_->question.get()).empty()) return QStringLiteral("examples");
    if (model_->instantError.get()) return QStringLiteral("error");
    if (!model_->instant.get()) return QStringLiteral("none");
    return model_->instant.get()->isEmpty() ? QStringLiteral("empty") : QStringLiteral("results");
}

QString LibraryAskFacade::instantError() const {
    return model_ && model_->instantError.get() ? qtString(*model_->instantError.get()) : QString();
}

QString LibraryAskFacade::emptyDescription() const {
    return model_ && model_->instant.get()
               ? qtString(LibraryAskTexts::emptyDescription(model_->instant.get()->hiddenUnverified))
               : QString();
}

QString LibraryAskFacade::hiddenNote() const {
    return model_ && model_->instant.get()
               ? qtString(LibraryAskTexts::hiddenNote(model_->instant.get()->hiddenUnverified))
               : QString();
}

QStringList LibraryAskFacade::examples() const {
    QStringList list;
    for (std::string_view example : LibraryAskTexts::examples) list.append(qtString(example));
    return list;
}

// Results are searched before sources, so a result wins if both lists hold the same id. The
// pointer leads into a row model, so it must not be kept past the next refresh().
const AskRow* LibraryAskFacade::rowOf(const QString& id) const {
    if (const AskRow* row = results_.row(id)) return row;
    return sourceRows_.row(id);
}

void LibraryAskFacade::play(const QString& rowID) {
    const AskRow* row = rowOf(rowID);
    // Playing needs a row with evidence and a passage. Section headers, meeting cards and evidence
    // without a passage are passed over silently.
    if (row && row->evidence && row->evidence->passage) model().play(*row->evidence->passage, row->evidence->meetingID);
}

void LibraryAskFacade::openRow(const QString& rowID) {
    const AskRow* row = rowOf(rowID);
    if (!row) return;
    // Evidence is preferred because it leads to the exact item. A row with only a meeting opens
    // that meeting, and a row with neither does nothing.
    if (row->evidence) {
        model().open(*row->evidence);
    } else if (row->meetingID) {
        model().openMeeting(*row->meetingID);
    }
}

// --- Written answer -------------------------------------------------------------------------------

QString LibraryAskFacade::writtenState() const { return model_ ? kindName(model_->written.get().kind) : "idle"; }

QString LibraryAskFacade::writtenMessage() const {
    if (!model_) return {};
    const LibraryAskModel::WrittenState& written = model_->written.get();
    // The writing and confirming cases read the pending request, so the model has to set it
    // together with those kinds. Other kinds show the model's own message, which covers failures.
    switch (written.kind) {
        case WrittenKind::gathering: return tr("Finding the best sources…");
        case WrittenKind::writing:
            return qtString(
                LibraryAskTexts::writingProgress(written.pending->choice, written.pending->built.sources.size()));
        case WrittenKind::confirming: return qtString(written.pending->notice.value_or(""));
        default: return qtString(written.message);
    }
}

QString LibraryAskFacade::dontAskAgainLabel() const {
    if (!model_ || !model_->written.get().pending) return {};
    return tr("Don't ask again for ") + qtString(model_->written.get().pending->choice.providerName());
}

// The text, symbol and tone getters each derive the banner from the same support value, so the
// three parts agree.
QString LibraryAskFacade::supportText() const {
    if (!model_ || !model_->written.get().written) return {};
    return qtString(LibraryAskTexts::supportBanner(model_->written.get().written->answer.support).text);
}

QString LibraryAskFacade::supportSymbol() const {
    if (!model_ || !model_->written.get().written) return {};
    return qtString(LibraryAskTexts::supportBanner(model_->written.get().written->answer.support).symbol);
}

QString LibraryAskFacade::supportTone() const {
    if (!model_ || !model_->written.get().written) return {};
    return toneName(LibraryAskTexts::supportBanner(model_->written.get().written->answer.support).tone);
}

QString LibraryAskFacade::answerText() const {
    if (!model_ || !model_->written.get().written) return {};
    return qtString(AnswerMarkup::richText(model_->written.get().written->answer, kPlum));
}

QString LibraryAskFacade::ignoredCitations() const {
    if (!model_ || !model_->written.get().written) return {};
    return qtString(LibraryAskTexts::ignoredCitations(model_->written.get().written->answer.invalidCitations.size()));
}

// Sources are shown while a request is pending, so the person can see what it would send. Once
// answered, they are hidden in one case: the answer is unanswerable and cites nothing.
bool LibraryAskFacade::sourcesShown() const {
    if (!model_) return false;
    const LibraryAskModel::WrittenState& written = model_->written.get();
    if (written.pending) return true;
    if (!written.written) return false;
    const LibraryAskAnswer& answer = written.written->answer;
    return answer.support != LibraryAskAnswer::Support::unanswerable || !answer.cited.empty();
}

QString LibraryAskFacade::sourcesLabel() const {
    if (!model_) return {};
    const LibraryAskModel::WrittenState& written = model_->written.get();
    if (written.written) {
        return qtString(
            LibraryAskTexts::sourcesLabel(written.written->built.sources.size(), written.written->answer.cited.size()));
    }
    // Before a reply exists the cited count is 0. With eight pending sources, the label is made
    // from 8 and 0.
    return written.pending ? qtString(LibraryAskTexts::sourcesLabel(written.pending->built.sources.size(), 0))
                           : QString();
}

QString LibraryAskFacade::sentLine() const {
    if (!model_ || !model_->written.get().written) return {};
    const LibraryAskModel::Written& written = *model_->written.get().written;
    const DateFormatter time = DateFormatter::forUse(DateFormatter::Use::timeOfDay);
    return qtString(LibraryAskTexts::sentLine(written.built, written.choice, time.format(written.askedAt)));
}

// Before the model is linked, the line is built as if no off-device notice had been dismissed.
QString LibraryAskFacade::writerLine() const {
    const std::vector<std::string> none;
    return qtString(LibraryAskTexts::writerLine(sources_.store.settings().get().device.writing,
                                                model_ ? model_->preferences.get().offDeviceNoticeDismissed : none));
}

QString LibraryAskFacade::materialsLine() const {
    return qtString(LibraryAskTexts::materialsLine(sources_.store.settings().get().synced.includeMeetingMaterialsInAI));
}

bool LibraryAskFacade::canWrite() const { return pinVisible() && !workStarts(); }

void LibraryAskFacade::shown() { model().windowShown(); }

// Only the published flag changes here; the observer set up in the constructor then emits
// openChanged.
void LibraryAskFacade::close() { sources_.showing.set(false); }

void LibraryAskFacade::search() { model().scheduleSearch(0); }

void LibraryAskFacade::requestWrittenAnswer() { model().runWrittenRequest(); }

void LibraryAskFacade::cancelConfirmation() { model().cancelConfirmation(); }

// A pending request alone is not enough, because it is also held while the answer is being
// written. Checking for the confirming kind keeps a repeated click from approving the same request
// again.
void LibraryAskFacade::send(bool dontAskAgain) {
    if (const std::optional<LibraryAskModel::Pending>& pending = model().written.get().pending;
        pending && model().written.get().kind == WrittenKind::confirming) {
        model().runApproval(*pending, dontAskAgain);
    }
}

void LibraryAskFacade::clearWrittenAnswer() { model().clearWrittenAnswer(); }

void LibraryAskFacade::openLink(const QString& link) {
    // The scheme is compared as written: a URL reader would fold its letter case.
    static const QString scheme = QStringLiteral("nolt-ask-source://");
    // Links with another scheme are ignored, as are clicks when no finished answer is there to
    // number the sources.
    if (!link.startsWith(scheme) || !model_ || !model_->written.get().written) return;
    bool read = false;
    const int number = link.mid(scheme.size()).toInt(&read);
    const std::vector<AskEvidence>& sources = model_->written.get().written->built.sources;
    if (!read || number < 1 || number > static_cast<int>(sources.size())) return;
    model().open(sources[static_cast<std::size_t>(number - 1)]);
}

}  // namespace nolt
