/*
 * Keeps at most one editor, whose presence means that the sheet is open, and lets QML read and
 * change its fields. A change of the window's `editingAttachment` runs begin(), which drops the
 * old editor, looks for the meeting that holds the material and seeds a new one. Setters write
 * into the editor alone; the store is handed over for writing in save(). All properties share
 * changed(), so each path that alters the editor has to emit it.
 */
#include "AttachmentDetailsFacade.h"

#include <algorithm>

#include "DetailValues.h"

namespace nolt {

using namespace DetailValues;

namespace {

// Compares ids alone, so a material whose other fields have changed since the request is still
// found.
bool holds(const Meeting& meeting, const UUID& attachmentID) {
    return std::ranges::find(meeting.attachments, attachmentID, &MeetingAttachment::id) != meeting.attachments.end();
}

}  // namespace

AttachmentDetailsFacade::AttachmentDetailsFacade(MeetingStore& store, FileSystem& files, MainWindowState& window,
                                                 QObject* parent)
    : QObject(parent), store_(store), files_(files), window_(window) {
    subscriptions_ += window_.editingAttachment.observe(
        [this](const std::optional<MeetingAttachment>& attachment) { begin(attachment); });
    // Emits without seeding again: removed(), displayName() and parts() are read afresh from the
    // store while the typed caption and time stay in the editor.
    subscriptions_ += store_.meetings().observe([this] {
        if (editor_) emit changed();
    });
    // Picks up a request that was set before this facade existed.
    begin(window_.editingAttachment.get());
}

void AttachmentDetailsFacade::begin(const std::optional<MeetingAttachment>& attachment) {
    // Reset comes before the search, so when no meeting holds the new material the sheet closes
    // instead of showing the previous one.
    editor_.reset();
    if (attachment) {
        // The selected meeting's material, else the meeting that holds it.
        std::optional<UUID> meetingID;
        if (const Meeting* selected = store_.selected(); selected && holds(*selected, attachment->id)) {
            meetingID = selected->id;
        } else {
            for (const Meeting& meeting : store_.meetings().get()) {
                if (holds(meeting, attachment->id)) {
                    meetingID = meeting.id;
                    break;
                }
            }
        }
        if (meetingID) editor_.emplace(store_, *meetingID, attachment->id);
    }
    emit changed();
}

// False also when no editor is open; a closed sheet does not count as removed.
bool AttachmentDetailsFacade::removed() const { return editor_ && !editor_->attachment(store_); }

QString AttachmentDetailsFacade::displayName() const {
    const MeetingAttachment* attachment = editor_ ? editor_->attachment(store_) : nullptr;
    return attachment ? text(attachment->displayName) : QString();
}

QString AttachmentDetailsFacade::caption() const { return editor_ ? text(editor_->caption) : QString(); }
void AttachmentDetailsFacade::setCaption(const QString& caption) {
    // An equal value returns without a signal, so a QML field that writes back what it has just
    // read does not start another round of updates.
    if (!editor_ || text(editor_->caption) == caption) return;
    editor_->caption = caption.toStdString();
    emit changed();
}

std::vector<AttachmentDetailsEditor::Option> AttachmentDetailsFacade::options() const {
    const Meeting* meeting = editor_ ? store_.meeting(editor_->meetingID()) : nullptr;
    // Keeps one entry when the meeting is gone, so that index 0 stays valid in partIndex() and
    // setPartIndex().
    if (!meeting) return {{std::nullopt, "No audio link"}};
    return AttachmentDetailsEditor::options(*meeting);
}

// Titles keep the order of options(), which lets partIndex() and setPartIndex() use a row number
// as an index into that list.
QStringList AttachmentDetailsFacade::parts() const {
    QStringList titles;
    for (const AttachmentDetailsEditor::Option& option : options()) titles.push_back(text(option.title));
    return titles;
}

int AttachmentDetailsFacade::partIndex() const {
    // No link is row 0, which relies on the unlinked choice being first. With the choices none, A
    // and B, a link to B gives 2 and a link to a vanished C gives -1.
    if (!editor_ || !editor_->artifactID) return 0;
    const std::vector<AttachmentDetailsEditor::Option> choices = options();
    const auto found = std::ranges::find(choices, editor_->artifactID, &AttachmentDetailsEditor::Option::artifactID);
    // A stored link to a recording no longer offered keeps its choice; the picker shows none.
    return found == choices.end() ? -1 : static_cast<int>(found - choices.begin());
}

void AttachmentDetailsFacade::setPartIndex(int index) {
    if (!editor_) return;
    const std::vector<AttachmentDetailsEditor::Option> choices = options();
    // The -1 that partIndex() reports for a missing recording is ignored here, so it cannot clear
    // the stored link if the picker sends it back.
    if (index < 0 || static_cast<std::size_t>(index) >= choices.size()) return;
    const std::optional<UUID>& chosen = choices[static_cast<std::size_t>(index)].artifactID;
    if (chosen == editor_->artifactID) return;
    editor_->artifactID = chosen;
    emit changed();
}

QString AttachmentDetailsFacade::time() const { return editor_ ? text(editor_->time) : QString(); }
void AttachmentDetailsFacade::setTime(const QString& time) {
    if (!editor_ || text(editor_->time) == time) return;
    editor_->time = time.toStdString();
    emit changed();
}

QString AttachmentDetailsFacade::error() const { return editor_ ? text(editor_->error) : QString(); }
QString AttachmentDetailsFacade::removedText() const { return text(AttachmentDetailsEditor::removed); }
QString AttachmentDetailsFacade::timeNote() const { return text(AttachmentDetailsEditor::timeNote); }

bool AttachmentDetailsFacade::save() {
    if (!editor_) return false;
    const AttachmentDetailsEditor::SaveResult result = editor_->save(store_, files_);
    // Any other result leaves the editor and its typed fields in place, and changed() makes the
    // sheet read error() again.
    if (result == AttachmentDetailsEditor::SaveResult::closed) {
        close();
        return true;
    }
    emit changed();
    return false;
}

void AttachmentDetailsFacade::close() {
    window_.editingAttachment.set(std::nullopt);
    // If the observer has already run begin(), the editor is gone and a second signal is spared;
    // if not, the sheet is closed here.
    if (editor_) begin(std::nullopt);
}

}  // namespace nolt
