/*
 * Turns one meeting's notes into rows and a passage tray for QML, and sends keys, clicks and
 * buttons on to the window. Changes to the store, the selected statement or playback call
 * refresh(), which rebuilds the rows and tray_ together and emits changed(); the tray getters then
 * only read tray_. Actions go the other way: they set window state or call the window's note
 * actions, and the display follows through those same observers. The selection lives in the
 * window's state, while the meeting ID, rows and tray belong to this one facade.
 */
#include "app/library/qt/EnhancedNoteFacade.h"

#include "app/base/qt/QtString.h"

namespace nolt {

namespace {

// These words leave the model through kindRole, so QML that compares them depends on their exact
// spelling.
std::string_view kindName(EnhancedNote::Row::Kind kind) {
    switch (kind) {
        case EnhancedNote::Row::Kind::heading: return "heading";
        case EnhancedNote::Row::Kind::claim: return "claim";
        case EnhancedNote::Row::Kind::code: return "code";
        case EnhancedNote::Row::Kind::rule: return "rule";
        case EnhancedNote::Row::Kind::aside: return "aside";
    }
    return "";
}

std::string_view stateName(EnhancedNote::ClaimState state) {
    switch (state) {
        case EnhancedNote::ClaimState::confirmed: return "confirmed";
        case EnhancedNote::ClaimState::unverified: return "unverified";
        case EnhancedNote::ClaimState::quoteNotFound: return "quoteNotFound";
        case EnhancedNote::ClaimState::notSupported: return "notSupported";
    }
    return "";
}

}  // namespace

// QML reaches a role only by the name given here, so a new Role needs an entry as well as a case
// in value(). Two names differ from their enumerators: textRole is "styledText" and stateRole is
// "claimState".
QHash<int, QByteArray> NoteRowListModel::roleNames() const {
    return {{rowIDRole, "rowID"},
            {kindRole, "kind"},
            {levelRole, "level"},
            {markerRole, "marker"},
            {indentRole, "indent"},
            {tableRole, "table"},
            {tableHeaderRole, "tableHeader"},
            {textRole, "styledText"},
            {cellsRole, "cells"},
            {claimKeyRole, "claimKey"},
            {stateRole, "claimState"},
            {symbolRole, "symbol"},
            {helpRole, "help"},
            {selectedRole, "selected"},
            {accessibleLabelRole, "accessibleLabel"},
            {noteRole, "note"}};
}

QVariant NoteRowListModel::value(const EnhancedNote::Row& row, int role) const {
    switch (role) {
        case rowIDRole: return qtString(row.id);
        case kindRole: return qtString(kindName(row.kind));
        case levelRole: return row.level;
        case markerRole: return qtString(row.marker);
        case indentRole: return row.indent;
        case tableRole: return row.table;
        case tableHeaderRole: return row.tableHeader;
        case Qt::DisplayRole:
        case textRole: return qtString(row.text);
        // Converted to a QStringList so that QML can use the cells as a list.
        case cellsRole: {
            QStringList cells;
            for (const std::string& cell : row.cells) cells.push_back(qtString(cell));
            return cells;
        }
        case claimKeyRole: return qtString(row.claimKey);
        case stateRole: return qtString(stateName(row.state));
        case symbolRole: return qtString(EnhancedNote::symbol(row.state));
        case helpRole: return qtString(EnhancedNote::help(row.state));
        case selectedRole: return row.selected;
        case accessibleLabelRole: return qtString(row.accessibleLabel);
        // The view's face that owns these rows, through which a row's clicks and keys go.
        case noteRole: return QVariant::fromValue(qobject_cast<EnhancedNoteFacade*>(parent()));
        default: return {};
    }
}

// rows_ gets this facade as its parent because value() casts parent() back to EnhancedNoteFacade
// for noteRole; with another parent that role would be null. No refresh is needed here: without a
// meeting ID, rows and tray start out empty.
EnhancedNoteFacade::EnhancedNoteFacade(MainWindow& window, QObject* parent)
    : QObject(parent), window_(window), note_(MeetingRenderCache()), rows_(this) {
    // subscriptions_ is the last member declared, so it is destroyed before the rows and the tray
    // these callbacks write to.
    subscriptions_ += window_.store().meetings().observe([this] { refresh(); });
    subscriptions_ += window_.state().selectedNoteClaimKey.observe([this] { refresh(); });
    subscriptions_ += window_.playback().observePlayback([this] { refresh(); });
}

// Looked up anew by each caller rather than kept, since the meeting may leave the store. Null
// means no ID is set or the store has no such meeting.
const Meeting* EnhancedNoteFacade::meeting() const {
    return meetingID_ ? window_.store().meeting(*meetingID_) : nullptr;
}

void EnhancedNoteFacade::refresh() {
    const Meeting* shown = meeting();
    if (!shown) {
        rows_.assign({});
        tray_.reset();
    } else {
        // One playback snapshot and one selection feed both the rows and the tray, so the two
        // can't disagree about what is selected or playing.
        const EnhancedNote::Playback playback = window_.notePlayback(shown->id);
        const std::optional<std::string>& selected = window_.state().selectedNoteClaimKey.get();
        rows_.assign(note_.rows(*shown, selected, playback));
        tray_ = note_.tray(*shown, selected, playback);
    }
    // The properties that can change share this one signal, so it also goes out when the meeting
    // is gone and the tray has just been emptied.
    emit changed();
}

QString EnhancedNoteFacade::meetingID() const { return meetingID_ ? qtString(meetingID_->text()) : QString(); }

void EnhancedNoteFacade::setMeetingID(const QString& id) {
    const std::optional<UUID> parsed = UUID::parse(id.toStdString());
    // Compares parsed values, not text: setting the same meeting again, or one unparsable text
    // after another, neither rebuilds nor signals.
    if (parsed == meetingID_) return;
    meetingID_ = parsed;
    refresh();
}

QString EnhancedNoteFacade::selectedKey() const {
    const std::optional<std::string>& key = window_.state().selectedNoteClaimKey.get();
    return key ? qtString(*key) : QString();
}

QString EnhancedNoteFacade::quoteHint() const {
    // Two things can be absent, the tray and the hint inside it; either gives an empty string.
    return tray_ && tray_->quoteHint ? qtString(*tray_->quoteHint) : QString();
}
QString EnhancedNoteFacade::noPassageText() const { return tray_ ? qtString(tray_->noPassageText) : QString(); }
QString EnhancedNoteFacade::playLabel() const { return tray_ ? qtString(tray_->playLabel) : QString(); }
QString EnhancedNoteFacade::playHelp() const { return tray_ ? qtString(tray_->playHelp) : QString(); }
QString EnhancedNoteFacade::passageHeading() const { return tray_ ? qtString(tray_->passageHeading) : QString(); }
QString EnhancedNoteFacade::passageText() const { return tray_ ? qtString(tray_->passageText) : QString(); }
QString EnhancedNoteFacade::hedgeHint() const {
    return tray_ && tray_->hedgeHint ? qtString(*tray_->hedgeHint) : QString();
}
QString EnhancedNoteFacade::confirmHelp() const { return tray_ ? qtString(tray_->confirmHelp) : QString(); }

void EnhancedNoteFacade::toggle(const QString& claimKey) {
    const std::string key = claimKey.toStdString();
    Published<std::optional<std::string>>& selected = window_.state().selectedNoteClaimKey;
    // With "a" selected, toggling "a" clears the selection and toggling "b" moves it to "b". With
    // nothing selected, the empty optional equals no key, so the key is selected.
    selected.set(selected.get() == key ? std::nullopt : std::optional<std::string>(key));
}

int EnhancedNoteFacade::moveSelection(int delta) {
    const Meeting* shown = meeting();
    if (!shown) return -1;
    Published<std::optional<std::string>>& selected = window_.state().selectedNoteClaimKey;
    const std::optional<std::string> next = note_.move(*shown, selected.get(), delta);
    // No next statement, or the same one again, leaves the selection alone and asks for no
    // scrolling.
    if (!next || next == selected.get()) return -1;
    selected.set(next);
    const std::optional<std::size_t> block = note_.blockOf(*shown, *next);
    // From here on the selection has already moved, so -1 only means there is no row to bring into
    // view.
    if (!block) return -1;
    // Block 3 is looked for as "block-3", which must match the row IDs that note_.rows() gives
    // out.
    const std::optional<std::size_t> row = rows_.list().indexOf("block-" + std::to_string(*block));
    return row ? static_cast<int>(*row) : -1;
}

void EnhancedNoteFacade::space() {
    const Meeting* shown = meeting();
    if (!shown) return;
    const std::optional<TranscriptSegment> passage =
        note_.spacePassage(*shown, window_.state().selectedNoteClaimKey.get(), window_.notePlayback(shown->id));
    if (passage) window_.playPassage(*passage, shown->id);
}

// True means a confirmation was on offer and the key was used, even if confirmPassage() then
// declines or fails to save it.
bool EnhancedNoteFacade::returnKey() {
    const Meeting* shown = meeting();
    if (!shown) return false;
    const auto confirmation =
        note_.returnConfirmation(*shown, window_.state().selectedNoteClaimKey.get(), window_.notePlayback(shown->id));
    if (!confirmation) return false;
    window_.confirmPassage(confirmation->first, confirmation->second, shown->id);
    return true;
}

bool EnhancedNoteFacade::escapeKey() {
    Published<std::optional<std::string>>& selected = window_.state().selectedNoteClaimKey;
    // With nothing selected the key is reported as unused, so the caller can let it do something
    // else.
    if (!selected.get()) return false;
    selected.set(std::nullopt);
    return true;
}

void EnhancedNoteFacade::play() {
    // hasPassage() checks both the tray and its passage, which is what makes the dereference below
    // valid.
    if (const Meeting* shown = meeting(); shown && hasPassage())
        window_.playPassage(tray_->passage->segment, shown->id);
}

void EnhancedNoteFacade::confirm() {
    const Meeting* shown = meeting();
    // confirmEnabled is checked again because QML can invoke this without going through an enabled
    // button.
    if (!shown || !hasPassage() || !tray_->confirmEnabled) return;
    // The claim is looked up again by the tray's key, so a statement that is no longer in the
    // notes confirms nothing.
    if (const std::optional<EvidenceClaim> claim = note_.claim(*shown, tray_->claimKey)) {
        window_.confirmPassage(*claim, tray_->passage->segment, shown->id);
    }
}

void EnhancedNoteFacade::chooseAnother() {
    if (tray_) chooseAnotherFor(qtString(tray_->claimKey));
}

void EnhancedNoteFacade::showSource() {
    if (hasPassage()) window_.showSource(tray_->passage->segment);
}

void EnhancedNoteFacade::exportClip() {
    if (const Meeting* shown = meeting(); shown && hasPassage()) window_.exportClip(tray_->passage->segment, shown->id);
}

// Needs only a tray, not a passage, so a confirmation can be removed even when no passage is on
// display.
void EnhancedNoteFacade::removeConfirmation() {
    const Meeting* shown = meeting();
    if (!shown || !tray_) return;
    if (const std::optional<EvidenceClaim> claim = note_.claim(*shown, tray_->claimKey)) {
        window_.removeConfirmation(*claim, shown->id);
    }
}

// The labels double as identifiers: performStatementAction() compares against the same constants,
// and any other text does nothing.
QStringList EnhancedNoteFacade::statementActions() const {
    return {qtString(EnhancedNote::playPassageAction), qtString(EnhancedNote::chooseAnotherAction)};
}

void EnhancedNoteFacade::performStatementAction(const QString& claimKey, const QString& action) {
    if (action == qtString(EnhancedNote::playPassageAction)) playPassageOf(claimKey);
    if (action == qtString(EnhancedNote::chooseAnotherAction)) chooseAnotherFor(claimKey);
}

// Follows the same choice of passage as Space, but for the given statement, and leaves the
// selection as it is.
void EnhancedNoteFacade::playPassageOf(const QString& claimKey) {
    const Meeting* shown = meeting();
    if (!shown) return;
    const std::optional<TranscriptSegment> passage =
        note_.spacePassage(*shown, claimKey.toStdString(), window_.notePlayback(shown->id));
    if (passage) window_.playPassage(*passage, shown->id);
}

// Also serves the tray's button through chooseAnother(). It sets the window's evidence choice, not
// the selected note statement.
void EnhancedNoteFacade::chooseAnotherFor(const QString& claimKey) {
    const Meeting* shown = meeting();
    if (!shown) return;
    if (const std::optional<EvidenceClaim> claim = note_.claim(*shown, claimKey.toStdString())) {
        window_.chooseAnotherPassage(*claim);
    }
}

}  // namespace nolt
