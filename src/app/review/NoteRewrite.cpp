/*
 * Asks the chosen writing model to rewrite a note or part of it, holds the reply as a proposal,
 * and writes that into the meeting or takes it back out. start spawns generate, which checks the
 * input, copies the meeting's texts, waits for the budget check and the writer, and publishes
 * either a proposal or an error. accept and undoAccept compare the stored meeting with those
 * copies before they commit. The number in generation_ ties each request to its token, so one that
 * resumes late can tell that it is stale.
 */
#include "app/review/NoteRewrite.h"

#include <memory>
#include <vector>

#include "app/review/WriterAnswer.h"
#include "core/async/Awaitables.h"
#include "core/storage/MeetingChanges.h"
#include "core/text/Graphemes.h"
#include "core/text/Normalization.h"
#include "core/text/Whitespace.h"

namespace nolt {

namespace {

constexpr std::size_t kMostReplacementCharacters = 16'000;
constexpr std::size_t kRoughNotesExcerpt = 500;
constexpr std::size_t kTranscriptExcerpt = 1'200;

// The byte offset of every character boundary of `text`: one more than its characters.
std::vector<std::size_t> boundaries(std::string_view text) {
    // A text of "a" and a two-byte "é" gives 0, 1 and 3, and an empty text gives just 0. The
    // offsets are pointer differences, so the characters must be views into this same text.
    std::vector<std::size_t> offsets;
    for (const std::string_view character : Graphemes::characters(text)) {
        offsets.push_back(static_cast<std::size_t>(character.data() - text.data()));
    }
    offsets.push_back(text.size());
    return offsets;
}

// The order matters: once lower is known to be non-negative and below upper, upper is positive and
// its cast to unsigned keeps its value. No range fits an empty note.
bool fits(const NoteRewriteRange& range, std::size_t characters) {
    return range.lower >= 0 && range.lower < range.upper && static_cast<std::size_t>(range.upper) <= characters;
}

}  // namespace

std::expected<std::string, std::string> NoteRewriteProposal::result() const {
    const std::vector<std::size_t> at = boundaries(original);
    // Has to pass before the range indexes the offsets. For "abcdef" with the selection 2 to 4 and
    // the replacement "X", the result is "abXef".
    if (!fits(selection, at.size() - 1) || Whitespace::isBlank(replacement) ||
        Graphemes::count(replacement) > kMostReplacementCharacters) {
        return std::unexpected(std::string(NoteRewriteModel::emptyOrTooLarge));
    }
    const std::string_view note = original;
    std::string whole(note.substr(0, at[static_cast<std::size_t>(selection.lower)]));
    whole += replacement;
    whole += note.substr(at[static_cast<std::size_t>(selection.upper)]);
    return whole;
}

std::string NoteRewriteModel::requestLength() {
    return "Describe the rewrite in up to " + std::to_string(mostRequestCharacters) + " characters.";
}

NoteRewriteModel::NoteRewriteModel(Services services, UUID meetingID)
    : services_(services), meetingID_(std::move(meetingID)), tasks_(services_.loop) {}

// Null when the store has no such meeting. Looked up anew for each use rather than kept, so that
// callers compare with the meeting as it is now.
const Meeting* NoteRewriteModel::stored() const { return services_.store.meeting(meetingID_); }

bool NoteRewriteModel::available() const {
    return !services_.model.activity().actionBlocked() && !services_.store.libraryOperation().get();
}

// Compared with the selection's length in characters, not bytes: a whole note of 3,000 characters
// is refused for the system model and accepted for the others.
std::size_t NoteRewriteModel::selectionLimit(AIProvider provider) {
    return provider == AIProvider::systemLanguageModel ? 2'500 : 6'000;
}

std::string NoteRewriteModel::userText(std::string_view request, std::string_view selected, std::string_view roughNotes,
                                       std::string_view transcript) {
    std::string text = "REQUEST:\n";
    text += request;
    text += "\n\nNOTE TEXT TO REPLACE:\n";
    text += selected;
    text += "\n\nSUPPORTING EXCERPTS (partial):\nYOUR NOTES:\n";
    // Both excerpts are cut from the front and by whole characters, so what comes later in a long
    // transcript does not reach the writer.
    text += Graphemes::prefix(roughNotes, kRoughNotesExcerpt);
    text += "\nTRANSCRIPT:\n";
    text += Graphemes::prefix(transcript, kTranscriptExcerpt);
    return text;
}

void NoteRewriteModel::start(std::string request, std::string original, std::optional<NoteRewriteRange> selection) {
    if (running.get()) return;
    // Numbered before the task is spawned, so that the request carries its own token and the ones
    // before it are already stale.
    const std::uint64_t token = ++generation_;
    error.set(std::nullopt);
    proposal.set(std::nullopt);
    accepted.set(false);
    tasks_.spawn(generate(std::move(request), std::move(original), selection, token));
}

void NoteRewriteModel::fail(std::uint64_t token, std::string message) {
    // A stale request must not show its message or switch off running for a newer one.
    if (token != generation_) return;
    error.set(std::move(message));
    running.set(false);
}

Task<void> NoteRewriteModel::generate(std::string request, std::string original,
                                      std::optional<NoteRewriteRange> selection, std::uint64_t token) {
    running.set(true);
    const Meeting* meeting = available() ? stored() : nullptr;
    if (!meeting || !Normalization::canonicallyEqual(meeting->enhancedNotes, original)) {
        fail(token, std::string(noteChanged));
        co_return;
    }
    const std::string_view asked = Whitespace::trimmed(request);
    if (asked.empty() || Graphemes::count(asked) > mostRequestCharacters) {
        fail(token, requestLength());
        co_return;
    }
    const std::vector<std::size_t> at = boundaries(original);
    const std::size_t characters = at.size() - 1;
    // Without a selection the range is the whole note. An empty note then gives 0 to 0, which fits
    // refuses below.
    const NoteRewriteRange range =
        selection.value_or(NoteRewriteRange{.lower = 0, .upper = static_cast<std::int64_t>(characters)});
    if (!fits(range, characters)) {
        fail(token, AIError::of(AIError::Kind::invalidResponse).message());
        co_return;
    }
    // Copied before the first co_await, because the stored meeting may change while this waits;
    // the pointer is not used after that. canAccept later compares the meeting with these copies.
    NoteRewriteProposal built{.meetingID = meetingID_,
                              .original = original,
                              .roughNotes = meeting->roughNotes,
                              .transcript = meeting->transcript(),
                              .selection = range,
                              .replacement = {}};
    // One copy serves the whole request, so the writer that is asked and the price that is
    // recorded belong together even if the settings change meanwhile.
    const AppSettings settings = services_.store.settings().get();
    const ModelChoice choice = settings.device.writing;
    if (!choice.provider().supportsWriting()) {
        fail(token, std::string(noWriter));
        co_return;
    }
    const std::size_t limit = selectionLimit(choice.provider());
    const std::string_view selected = std::string_view(original).substr(
        at[static_cast<std::size_t>(range.lower)],
        at[static_cast<std::size_t>(range.upper)] - at[static_cast<std::size_t>(range.lower)]);
    if (static_cast<std::size_t>(range.upper - range.lower) > limit) {
        fail(token, "Select a smaller part of the original note (up to " + std::to_string(limit) +
                        " characters) for this writer.");
        co_return;
    }
    std::string user = userText(asked, selected, built.roughNotes, built.transcript);
    auto approval = std::make_shared<BudgetApproval>();
    const std::optional<ProcessingError> declined =
        co_await services_.model.budgetCheck->ensureBudgetAllows(choice, approval);
    if (declined) {
        fail(token, declined->message());
        co_return;
    }
    const bool stoppedBeforeAsking = co_await cancelled();
    // Leaves running alone: cancel has already cleared it, and a newer request may have set it
    // again. Without this check a request cancelled during the budget check would still be sent.
    if (stoppedBeforeAsking || token != generation_) co_return;
    std::expected<AIResult, AIError> reply =
        co_await WriterAnswer::of(services_.ai, std::string(instructions), std::move(user), choice);
    // Recorded before the staleness check below, since the tokens are spent whether or not the
    // reply is shown.
    if (reply) {
        services_.model.recordUsage(AIUsageRecord::Kind::writing, choice, meetingID_, settings.device.writingPrice,
                                    std::nullopt, reply->inputTokens, reply->outputTokens);
    }
    const bool stopped = co_await cancelled();
    if (stopped || token != generation_) co_return;
    if (!reply) {
        fail(token, reply.error().message());
        co_return;
    }
    built.replacement = std::string(Whitespace::trimmed(reply->text));
    // Only tests that the reply can be applied; the joined text is built again when the rewrite is
    // accepted.
    if (const std::expected<std::string, std::string> whole = built.result(); !whole) {
        fail(token, whole.error());
        co_return;
    }
    proposal.set(std::move(built));
    running.set(false);
}

// Clears running itself, because a stale request returns without doing so.
void NoteRewriteModel::cancel() {
    ++generation_;
    tasks_.stopAll();
    running.set(false);
}

// The text is not checked here. A blank or too long edit stays in the proposal, and canAccept
// refuses it through result.
void NoteRewriteModel::setReplacement(std::string text) {
    std::optional<NoteRewriteProposal> current = proposal.get();
    if (!current) return;
    current->replacement = std::move(text);
    proposal.set(std::move(current));
}

bool NoteRewriteModel::canAccept() const {
    if (!available()) return false;
    const std::optional<NoteRewriteProposal>& shown = proposal.get();
    const Meeting* meeting = stored();
    if (!shown || !meeting || accepted.get() || meeting->id != shown->meetingID) return false;
    // Canonical equality lets the same text pass when its accents are merely encoded differently.
    // The last test below uses it too, so a rewrite that changes nothing cannot be accepted.
    if (!Normalization::canonicallyEqual(meeting->enhancedNotes, shown->original) ||
        !Normalization::canonicallyEqual(meeting->roughNotes, shown->roughNotes) ||
        !Normalization::canonicallyEqual(meeting->transcript(), shown->transcript)) {
        return false;
    }
    const std::expected<std::string, std::string> whole = shown->result();
    return whole && !Normalization::canonicallyEqual(*whole, shown->original);
}

bool NoteRewriteModel::accept() {
    if (!canAccept()) {
        error.set(std::string(acceptRefused));
        return false;
    }
    // A copy, taken before the commit changes the stored meeting; undoAccept needs its notes and
    // evidence links.
    Meeting before = *stored();
    const std::expected<std::string, std::string> whole = proposal.get()->result();
    std::expected<Meeting, MeetingStore::RewriteRefusal> written =
        services_.store.commitNoteRewrite(meetingID_, before.enhancedNotes, *whole, std::nullopt);
    if (!written) {
        error.set(written.error().message);
        return false;
    }
    // Set before accepted, so that an observer of accepted already finds canUndo able to answer.
    undo_.emplace(std::move(before), std::move(*written));
    accepted.set(true);
    error.set(std::nullopt);
    return true;
}

bool NoteRewriteModel::canUndo() const {
    const Meeting* meeting = stored();
    return available() && undo_ && meeting && MeetingChanges::hasSameContent(*meeting, undo_->second);
}

// Hands back the old notes together with their evidence links. When the store refuses, undo_ is
// kept and the undo can be tried again; after a success it is cleared, so one accepted write is
// undone once.
void NoteRewriteModel::undoAccept() {
    if (!canUndo()) {
        error.set(std::string(undoRefused));
        return;
    }
    std::expected<Meeting, MeetingStore::RewriteRefusal> written = services_.store.commitNoteRewrite(
        meetingID_, undo_->second.enhancedNotes, undo_->first.enhancedNotes, undo_->first.evidenceLinks);
    if (!written) {
        error.set(written.error().message);
        return;
    }
    undo_.reset();
    accepted.set(false);
    error.set(std::nullopt);
}

}  // namespace nolt
