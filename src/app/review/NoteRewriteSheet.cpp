/*
 * Keeps the state behind the rewrite sheet: it follows the meeting id published in its services
 * and holds one NoteRewriteModel while an id is set. opened creates or drops that model, and
 * changes in the model or the request raise revision_, which observe passes on with the store's
 * and the app's own changes. preview hands the request and the note as it was at opening to the
 * model.
 */
#include "app/review/NoteRewriteSheet.h"

#include <utility>

#include "core/text/Graphemes.h"
#include "core/text/Whitespace.h"

namespace nolt {

namespace {

void bump(Published<int>& revision) { revision.set(revision.get() + 1); }

}  // namespace

NoteRewriteSheet::NoteRewriteSheet(Services services) : services_(std::move(services)) {
    // Later ids arrive through the subscription; the direct call takes the one already set. Being
    // told the same id twice is harmless, as opened then keeps its model.
    subscriptions_ += services_.rewriteMeetingID.observe([this](const std::optional<UUID>& id) { opened(id); });
    opened(services_.rewriteMeetingID.get());
}

void NoteRewriteSheet::opened(const std::optional<UUID>& meetingID) {
    if (model_ && (!meetingID || *meetingID != model_->meetingID())) {
        model_->cancel();
        // The subscriptions go before the model whose values they observe.
        modelSubscriptions_ = {};
        model_.reset();
    }
    if (meetingID && !model_) {
        const Meeting* meeting = services_.features.store.meeting(*meetingID);
        // Read once per opening and not refreshed. If the stored note changes afterwards, the
        // model's comparison with it fails and the preview is refused.
        original_ = meeting ? meeting->enhancedNotes : std::string();
        request_ = std::string(defaultRequest);
        model_ = std::make_unique<NoteRewriteModel>(services_.features, *meetingID);
        const auto changed = [this](const auto&) { bump(revision_); };
        modelSubscriptions_ += model_->running.observe(changed);
        modelSubscriptions_ += model_->proposal.observe(changed);
        modelSubscriptions_ += model_->error.observe(changed);
        modelSubscriptions_ += model_->accepted.observe(changed);
    }
    bump(revision_);
}

Subscriptions NoteRewriteSheet::observe(const std::function<void()>& onChange) const {
    const auto changed = [onChange](const auto&) { onChange(); };
    const AppModel& model = services_.features.model;
    Subscriptions subscriptions;
    subscriptions += revision_.observe(changed);
    subscriptions += services_.features.store.meetings().observe(changed);
    subscriptions += services_.features.store.libraryOperation().observe(changed);
    subscriptions += services_.features.store.settings().observe(changed);
    model.observeActivity(subscriptions, onChange);
    return subscriptions;
}

void NoteRewriteSheet::setRequest(std::string text) {
    if (text == request_) return;
    request_ = std::move(text);
    bump(revision_);
}

// An accepted rewrite blocks a new preview until it is undone. The request is counted with its
// surrounding spaces, so whatever passes here also passes the model's check of the trimmed text.
bool NoteRewriteSheet::canPreview() const {
    return model_ && !model_->accepted.get() && !Whitespace::isBlank(request_) &&
           Graphemes::count(request_) <= NoteRewriteModel::mostRequestCharacters;
}

void NoteRewriteSheet::preview(std::optional<NoteRewriteRange> selection) {
    if (canPreview()) model_->start(request_, original_, selection);
}

std::string NoteRewriteSheet::providerNotice() const {
    const AIProvider provider = services_.features.store.settings().get().device.writing.provider();
    const std::string name(provider.displayName());
    if (provider.sendsDataOffDevice()) {
        return "Preview sends the selected note text, your request and short notes/transcript excerpts to " + name +
               ". Attachments are excluded.";
    }
    return "Preview uses " + name +
           " on this computer. It includes the selected note text and short notes/transcript excerpts; attachments "
           "are excluded.";
}

std::string_view NoteRewriteSheet::replaceCaption() const {
    // The two branches have different types, so this is a temporary copy that the reference keeps
    // alive to the end of the function.
    const std::optional<NoteRewriteProposal>& shown = model_ ? model_->proposal.get() : std::nullopt;
    if (!shown) return {};
    const auto all = static_cast<std::int64_t>(Graphemes::count(original_));
    // Comparing lengths is enough, since a proposal's range lies within the note: for 40
    // characters, 0 to 40 is all and 5 to 40 is a part.
    return shown->selection.upper - shown->selection.lower == all ? replacesAll : replacesPart;
}

bool NoteRewriteSheet::refusesProposal() const {
    // canAccept is also false once the rewrite is accepted, so that case is excluded first;
    // otherwise a successful write would read as a refusal.
    return model_ && model_->proposal.get() && !model_->accepted.get() && !model_->canAccept();
}

}  // namespace nolt
