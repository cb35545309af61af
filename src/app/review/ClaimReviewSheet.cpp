/*
 * Takes one meeting's claims through review, one queue item at a time. Nearly all of what the
 * sheet shows is worked out again at each call from a single State value, the store and the
 * player; the code here replaces that State only in opened() and change(). A decision starts from
 * suggestions() and currentPassage(), then goes through confirm(), skip() or markNotSupported()
 * into advance(), which records it and calls showItem() for the next item. Changes to the meeting
 * are stored before the queue moves on, because advance() matches the queue against the stored
 * notes.
 */
#include "app/review/ClaimReviewSheet.h"

#include <utility>

#include "app/review/ReviewRecap.h"
#include "app/review/StatementHints.h"
#include "core/ask/HedgeCheck.h"
#include "core/notes/EvidenceReview.h"
#include "core/notes/NoteDocument.h"
#include "core/text/AudioTimeText.h"
#include "core/text/Whitespace.h"

namespace nolt {

// The stored auto-play choice is set before its observer is attached, so loading it does not write
// it back. The direct call to opened() at the end covers a flag that was already set when the
// sheet was built.
ClaimReviewSheet::ClaimReviewSheet(Services services) : state(State{}), services_(std::move(services)) {
    autoPlay.set(services_.defaults.get<bool>(autoPlayKey).value_or(true));
    subscriptions_ += autoPlay.observe([this](bool on) { services_.defaults.set(autoPlayKey, on); });
    subscriptions_ += services_.showingClaimReview.observe([this](bool shown) { opened(shown); });
    opened(services_.showingClaimReview.get());
}

// Replaces the whole state on opening and on closing, so no offset, draft or outcome carries over
// to the next review. The player is stopped on closing only if a meeting was under review;
// construction with the flag down therefore leaves the player alone.
void ClaimReviewSheet::opened(bool shown) {
    if (!shown && state.get().meetingID) services_.playback.stop();
    State fresh;
    if (shown) {
        fresh.meetingID = services_.store.selectedID().get();
        if (const Meeting* found = fresh.meetingID ? services_.store.meeting(*fresh.meetingID) : nullptr) {
            fresh.queue = ClaimReviewQueue(EvidenceReview::claims(found->enhancedNotes), confirmedIn(*found));
        }
    }
    // The state must be in place before showItem(), which finds the passage to play through state.
    state.set(std::move(fresh));
    if (shown) showItem();
}

// Watching state alone would not do: the shown texts are also derived from the meeting, its
// evidence links and the player, and those change without a change to State.
Subscriptions ClaimReviewSheet::observe(const std::function<void()>& onChange) const {
    Subscriptions subscriptions;
    subscriptions += state.observe([onChange](const State&) { onChange(); });
    subscriptions += autoPlay.observe([onChange](bool) { onChange(); });
    subscriptions += services_.showingClaimReview.observe([onChange](bool) { onChange(); });
    subscriptions += services_.store.meetings().observe([onChange](const MeetingList&) { onChange(); });
    subscriptions += services_.playback.contextChanges.observe([onChange](const auto&) { onChange(); });
    return subscriptions;
}

// Looked up by id at each call instead of being kept, so a meeting that has left the store gives
// null here and the callers stop.
const Meeting* ClaimReviewSheet::meeting() const {
    const std::optional<UUID>& id = state.get().meetingID;
    return id ? services_.store.meeting(*id) : nullptr;
}

// Gives no item once the meeting is gone, even if the queue still holds some. The actions that
// test current() then do nothing.
const ClaimReviewQueue::Item* ClaimReviewSheet::current() const {
    return meeting() ? state.get().queue.current() : nullptr;
}

// EvidenceReview decides, but asks back through the callback whether a passage still has its saved
// audio.
bool ClaimReviewSheet::isConfirmed(const EvidenceClaim& claim, const Meeting& meeting) const {
    return EvidenceReview::isConfirmed(claim, meeting, [this, &meeting](const TranscriptSegment& passage) {
        return services_.evidence.hasSavedAudio(passage, meeting);
    });
}

// The returned function refers to `meeting` and does not copy it, so it must be used while that
// meeting is alive.
ClaimReviewQueue::IsConfirmed ClaimReviewSheet::confirmedIn(const Meeting& meeting) const {
    return [this, &meeting](const EvidenceClaim& claim) { return isConfirmed(claim, meeting); };
}

std::optional<EvidenceClaim> ClaimReviewSheet::currentClaim() const {
    const ClaimReviewQueue::Item* item = current();
    if (!item) return std::nullopt;
    return EvidenceClaim{.key = item->claimKey, .kind = item->kind, .text = item->text};
}

std::string ClaimReviewSheet::counter() const {
    const ClaimReviewQueue& queue = state.get().queue;
    if (queue.complete()) return "";
    // The position counts from zero: position 1 among 5 items reads "2 of 5".
    return std::to_string(queue.position + 1) + " of " + std::to_string(queue.items.size());
}

std::string ClaimReviewSheet::progressName() const {
    const ClaimReviewQueue& queue = state.get().queue;
    // Here the position is the number of items already passed, so position 1 reads "Reviewed 1 of
    // 5". The minimum keeps the count from exceeding the total.
    return "Reviewed " + std::to_string(std::min(queue.position, queue.items.size())) + " of " +
           std::to_string(queue.items.size());
}

// From 0 to 1: position 2 of 5 gives 0.4. An empty queue divides by 1 instead of 0 and gives 0.
double ClaimReviewSheet::progress() const {
    const ClaimReviewQueue& queue = state.get().queue;
    return static_cast<double>(std::min(queue.position, queue.items.size())) /
           static_cast<double>(std::max<std::size_t>(queue.items.size(), 1));
}

std::string ClaimReviewSheet::outcomeLabel() const {
    const ClaimReviewQueue::Item* item = current();
    if (!item || !item->outcome) return "";
    if (std::holds_alternative<ClaimReviewQueue::Skipped>(*item->outcome)) return "Skipped";
    if (std::holds_alternative<ClaimReviewQueue::Confirmed>(*item->outcome)) return "Confirmed earlier in this review";
    // std::get throws for any other alternative, so a new kind of outcome needs its own branch
    // above this line.
    return std::get<ClaimReviewQueue::NotSupported>(*item->outcome).removed ? "Removed" : "Marked not supported";
}

std::string ClaimReviewSheet::judgedText() const {
    const ClaimReviewQueue::Item* item = current();
    if (!item) return "";
    return state.get().editing ? state.get().editText : item->text;
}

// Checks quotes against the whole meeting, while hedgeHint() compares with the current passage
// alone. Trying another match can therefore change the hedge hint but not this one.
std::string ClaimReviewSheet::quoteHint() const {
    const Meeting* found = meeting();
    if (!found || !current()) return "";
    const std::vector<std::string> missing = EvidenceReview::quoteCheck(*found).unmatched(judgedText());
    return missing.empty() ? std::string() : StatementHints::quoteNotFound(missing);
}

std::string ClaimReviewSheet::hedgeHint() const {
    const std::optional<ClaimPassage> passage = currentPassage();
    if (!passage) return "";
    const std::vector<std::string> words = HedgeCheck::hedges(judgedText(), passage->segment.text);
    return words.empty() ? std::string() : StatementHints::hedge(words);
}

// A confirmed passage is returned alone, without alternatives. Otherwise the list holds the
// suggested passages in the order EvidenceReview gives them.
std::vector<ClaimPassage> ClaimReviewSheet::suggestions() const {
    const Meeting* found = meeting();
    const std::optional<EvidenceClaim> claim = currentClaim();
    if (!found || !claim) return {};
    auto hasAudio = [this, found](const TranscriptSegment& passage) {
        return services_.evidence.hasSavedAudio(passage, *found);
    };
    if (std::optional<ClaimPassage> confirmed = EvidenceReview::passage(*claim, *found, hasAudio);
        confirmed && confirmed->isConfirmed) {
        return {*confirmed};
    }
    std::vector<ClaimPassage> passages;
    for (const TranscriptHit& hit : EvidenceReview::suggestedPassages(*claim, *found)) {
        // A passage without saved audio is left out because it could not be confirmed:
        // hasPlayedEvidence() needs a current file version.
        if (hasAudio(hit.segment())) passages.push_back({hit.segment(), hit.meetingSeconds, false});
    }
    return passages;
}

std::optional<ClaimPassage> ClaimReviewSheet::currentPassage() const {
    const std::vector<ClaimPassage> passages = suggestions();
    if (passages.empty()) return std::nullopt;
    // The offset only counts up and wraps here: offset 4 with 3 passages shows index 1. This also
    // keeps the index in range when the list gets shorter, and the empty list has to return
    // earlier because the remainder by zero is undefined.
    return passages[state.get().suggestionOffset % passages.size()];
}

std::string ClaimReviewSheet::passageHeading() const {
    const std::optional<ClaimPassage> passage = currentPassage();
    if (!passage) return "";
    return std::string(passage->isConfirmed ? "Confirmed passage" : "Suggested passage") + " at " +
           AudioTimeText::clock(passage->meetingSeconds);
}

bool ClaimReviewSheet::passagePlaying() const {
    const std::optional<ClaimPassage> passage = currentPassage();
    return passage && services_.audio.playbackSegmentID() == passage->segment.id;
}

bool ClaimReviewSheet::passageConfirms() const {
    const std::optional<ClaimPassage> passage = currentPassage();
    return passage && passage->isConfirmed;
}

bool ClaimReviewSheet::canConfirm() const {
    const std::optional<ClaimPassage> passage = currentPassage();
    if (!passage) return false;
    // A passage that is already confirmed needs no second listening. The meeting id can be
    // dereferenced because a passage exists only when meeting() found a meeting.
    return passage->isConfirmed || services_.evidence.hasPlayedEvidence(passage->segment, *state.get().meetingID);
}

std::string ClaimReviewSheet::confirmTitle() const { return passageConfirms() ? "Keep confirmed" : "Confirm"; }

std::string ClaimReviewSheet::confirmHelp() const {
    return canConfirm() ? "Confirm only if the played passage supports this statement (Return)"
                        : "Play the passage first, then confirm (Return)";
}

std::string ClaimReviewSheet::summaryHeading() const {
    return state.get().queue.items.empty() ? "Every decision and action is already confirmed." : "Review complete";
}

std::string ClaimReviewSheet::alsoReviewTitle() const {
    const std::size_t remaining = state.get().queue.remainingNoteCount;
    if (remaining == 0) return "";
    // One remaining note reads "1 other unverified line", two read "2 other unverified lines".
    return "Also review " + std::to_string(remaining) + " other unverified line" + (remaining == 1 ? "" : "s");
}

std::string ClaimReviewSheet::recap() const {
    const Meeting* found = meeting();
    if (!found) return "";
    return ReviewRecap::markdown(found->title, EvidenceReview::claims(found->enhancedNotes), confirmedIn(*found),
                                 state.get().includeUnverified);
}

// Edits a copy and sets it in one go, so observers see the finished state and no half-made one.
// Pointers from current() lead into the replaced state and must not be used after this call.
void ClaimReviewSheet::change(const std::function<void(State&)>& edit) {
    State changed = state.get();
    edit(changed);
    state.set(std::move(changed));
}

// Must run after the queue has moved, since it plays whatever item is current by then. An open
// edit holds auto-play back.
void ClaimReviewSheet::showItem() {
    change([](State& s) { s.suggestionOffset = 0; });
    if (autoPlay.get() && !state.get().editing) playCurrent();
}

// Leaves a passage that is already playing alone, so auto-play does not start it a second time.
// playPassage() has no such check and passes each request on.
void ClaimReviewSheet::playCurrent() {
    const std::optional<ClaimPassage> passage = currentPassage();
    if (!passage || passagePlaying()) return;
    services_.audio.play(passage->segment, *state.get().meetingID);
}

void ClaimReviewSheet::playPassage() {
    if (const std::optional<ClaimPassage> passage = currentPassage()) {
        services_.audio.play(passage->segment, *state.get().meetingID);
    }
}

// With a single passage the offset wraps back to the same one, and playCurrent() lets it go on if
// it is playing.
void ClaimReviewSheet::tryAnotherMatch() {
    change([](State& s) { ++s.suggestionOffset; });
    if (autoPlay.get()) playCurrent();
}

// Common end of the three decisions. The player stops first so the old passage does not sound
// under the next statement.
void ClaimReviewSheet::advance(ClaimReviewQueue::Outcome outcome) {
    services_.playback.stop();
    change([&](State& s) {
        // The outcome is moved away, which works because change() runs the edit exactly once.
        s.queue.record(std::move(outcome));
        if (const Meeting* found = s.meetingID ? services_.store.meeting(*s.meetingID) : nullptr) {
            // markNotSupported() may have just rewritten the notes, so the queue is matched with
            // the claims as they are stored now.
            s.queue.resolveKeys(EvidenceReview::claims(found->enhancedNotes));
        }
        s.choosingUnsupported = false;
    });
    showItem();
}

// Returns without advancing when a check fails or nothing was stored, so the statement stays up.
void ClaimReviewSheet::confirm() {
    const std::optional<ClaimPassage> passage = currentPassage();
    const ClaimReviewQueue::Item* item = current();
    if (!passage || !item) return;
    // A passage that is already confirmed has its link stored; only the outcome in the queue is
    // new.
    if (!passage->isConfirmed) {
        const UUID meetingID = *state.get().meetingID;
        if (!services_.evidence.hasPlayedEvidence(passage->segment, meetingID)) return;
        if (!services_.evidence.confirm(item->claimKey, passage->segment.id, meetingID)) return;
    }
    advance(ClaimReviewQueue::Confirmed{});
}

void ClaimReviewSheet::skip() {
    if (current()) advance(ClaimReviewQueue::Skipped{});
}

void ClaimReviewSheet::goBack() {
    services_.playback.stop();
    change([](State& s) {
        s.queue.goBack();
        // Reset in the same change as the move, so observers do not see the earlier item with the
        // offset of the one just left.
        s.suggestionOffset = 0;
    });
    showItem();
}

void ClaimReviewSheet::chooseNotSupported(bool choosing) {
    if (current()) change([choosing](State& s) { s.choosingUnsupported = choosing; });
}

// Overwrites the notes as a whole, so `notes` must be built from the text stored now or later
// changes are lost. Needs a meeting id in the state.
void ClaimReviewSheet::storeNotes(const std::string& notes) {
    services_.store.modify(
        *state.get().meetingID, [&notes](Meeting& meeting) { meeting.enhancedNotes = notes; },
        MeetingStore::SaveTiming::immediate);
}

void ClaimReviewSheet::markNotSupported(bool remove) {
    const ClaimReviewQueue::Item* item = current();
    if (!item) return;
    // Copied because the change() below replaces the state that `item` points into.
    const std::string key = item->claimKey;
    change([](State& s) { s.choosingUnsupported = false; });
    if (const Meeting* found = meeting()) {
        const NoteDocument before(found->enhancedNotes);
        // The index is taken before the link is removed and still fits afterwards, because
        // remove() touches the evidence links and not the notes.
        if (const std::optional<std::size_t> index = before.claimIndex(key)) {
            services_.evidence.remove(key, *state.get().meetingID);
            // The meeting is fetched again because remove() has just modified it in the store.
            const NoteDocument now(meeting()->enhancedNotes);
            const std::optional<std::string> notes = remove ? now.removingClaim(*index) : now.flaggingClaim(*index);
            if (notes) storeNotes(*notes);
        }
    }
    advance(ClaimReviewQueue::NotSupported{.removed = remove});
}

// Begins with the item's own text each time, so a draft abandoned through cancelEdit() does not
// come back.
void ClaimReviewSheet::startEdit() {
    if (const ClaimReviewQueue::Item* item = current()) {
        const std::string text = item->text;
        change([&text](State& s) {
            s.editing = true;
            s.editText = text;
        });
    }
}

void ClaimReviewSheet::cancelEdit() {
    change([](State& s) { s.editing = false; });
}

void ClaimReviewSheet::setEditText(std::string text) {
    change([&text](State& s) { s.editText = std::move(text); });
}

// Blank text, a missing item or a claim no longer in the notes stores nothing, but the edit still
// closes.
void ClaimReviewSheet::saveEdit() {
    const std::string text(Whitespace::trimmed(state.get().editText));
    const ClaimReviewQueue::Item* item = current();
    const Meeting* found = meeting();
    std::optional<std::size_t> index;
    std::optional<std::string> notes;
    if (!text.empty() && item && found) {
        index = NoteDocument(found->enhancedNotes).claimIndex(item->claimKey);
        if (index) notes = NoteDocument(found->enhancedNotes).replacingClaim(*index, text);
    }
    // Kept as a copy for the comparison at the end, since the item's key may be replaced in
    // between.
    const std::string oldKey = item ? item->claimKey : std::string();
    if (notes) {
        storeNotes(*notes);
        const NoteDocument rewritten(*notes);
        change([&](State& s) {
            // The claim is found again by its position, as its key may have changed with the
            // wording. Key and text come from the rewritten document and not from the typed text,
            // so the queue agrees with what was stored.
            if (*index < rewritten.claims().size()) {
                const EvidenceClaim& claim = rewritten.claims()[*index];
                s.queue.edit(claim.key, claim.text);
            }
        });
        // The reworded statement is confirmed only after its passage is heard again.
        services_.playback.forgetPlayedPassages();
    }
    // Editing has to end before showItem(), which would otherwise not play.
    change([](State& s) {
        s.editing = false;
        s.suggestionOffset = 0;
    });
    // A new key is a new item to hear, as coming to a statement is.
    if (const ClaimReviewQueue::Item* now = current(); notes && now && now->claimKey != oldKey) showItem();
}

void ClaimReviewSheet::alsoReviewNotes() {
    const Meeting* found = meeting();
    if (!found) return;
    const std::vector<EvidenceClaim> claims = EvidenceReview::claims(found->enhancedNotes);
    change([&](State& s) { s.queue.addNotes(claims, confirmedIn(*found)); });
    showItem();
}

void ClaimReviewSheet::setIncludeUnverified(bool include) {
    change([include](State& s) {
        s.includeUnverified = include;
        // The recap's content depends on this choice, so the earlier copy no longer counts as the
        // current one.
        s.copied = false;
    });
}

void ClaimReviewSheet::copyRecap() {
    if (!meeting()) return;
    services_.clipboard.copyText(recap());
    change([](State& s) { s.copied = true; });
}

// Lowering the flag reaches the observer set up in the constructor, and opened(false) then clears
// the state.
void ClaimReviewSheet::done() {
    services_.playback.stop();
    services_.showingClaimReview.set(false);
}

// Works from the given meeting and not from the state, so it needs no open sheet and leaves the
// `copied` mark as it is. The final false leaves unverified statements out.
void ClaimReviewSheet::copyConfirmed(const Meeting& meeting) {
    services_.clipboard.copyText(ReviewRecap::markdown(meeting.title, EvidenceReview::claims(meeting.enhancedNotes),
                                                       confirmedIn(meeting), false));
}

}  // namespace nolt
