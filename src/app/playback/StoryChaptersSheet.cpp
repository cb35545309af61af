/*
 * Keeps the whole sheet in one observable State: methods edit a copy and set it, so observers see
 * complete states. Composing only collects texts and chosen ids; draft() turns them into a chapter
 * from the current meeting, prepare() has the package make the sharing copy, and save() puts
 * either a plain draft or the accepted copy into the store. Export starts from the stored chapter,
 * never from the editor. While `busy` or `exporting` is set, actions that would cross a running
 * task return early, and the tasks look the meeting up again after each long wait because the
 * store may have changed.
 */
#include "app/playback/StoryChaptersSheet.h"

#include "core/text/OutsideText.h"

#include <algorithm>

#include "app/store/LibraryPassageAudio.h"
#include "core/notes/StoryChapterSelection.h"
#include "core/text/Graphemes.h"
#include "core/text/Whitespace.h"
#include "core/text/CountText.h"

namespace nolt {

namespace {

using ChapterError = StoryChapterPackage::ChapterError;

std::string sentence(ChapterError error) { return std::string(StoryChapterPackage::sentence(error)); }

// Points into the given meeting, so it is good only until that meeting is updated; null when the
// chapter is not there.
const StoryChapter* chapterIn(const Meeting& meeting, const UUID& id) {
    const auto found = std::ranges::find(meeting.storyChapters, id, &StoryChapter::id);
    return found == meeting.storyChapters.end() ? nullptr : &*found;
}

using CountText::counted;

// Case-insensitive containment over ASCII letters; other characters compare exactly.
bool containsFolded(std::string_view text, std::string_view query) {
    // More than a shortcut: searching an empty text for an empty query ends at the text's end and
    // would read as no match, hiding passages without text from the unfiltered list.
    if (query.empty()) return true;
    // Works on single bytes, turning "Q" into "q". The bytes of other UTF-8 characters fall
    // outside A to Z and pass unchanged, so "É" does not find "é".
    const auto fold = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    return std::ranges::search(text, query, [&](char a, char b) { return fold(a) == fold(b); }).begin() != text.end();
}

// The title is counted in characters as a reader sees them, not in bytes. draft() trims it first,
// so a title of spaces counts 0 and is refused.
bool withinLimits(const StoryChapter& chapter) {
    return Graphemes::count(chapter.title) >= 1 && StoryChapterSelection::keepsLimits(chapter);
}

}  // namespace

// Worked out from the editor and never stored, so it cannot disagree with it: resetting `prepared`
// is all it takes to return to composing.
StoryChaptersSheet::Face StoryChaptersSheet::State::face() const {
    if (!editor) return Face::list;
    return editor->prepared ? Face::sharingCopy : Face::compose;
}

StoryChaptersSheet::StoryChaptersSheet(Services services) : services_(std::move(services)), tasks_(services_.loop) {
    subscriptions_ += services_.store.meetings().observe([this] { meetingsChanged(); });
}

// Every call replaces the State, so do not rely on a reference obtained from state.get() before
// it; copy what is needed afterwards.
void StoryChaptersSheet::change(const std::function<void(State&)>& edit) {
    State next = state.get();
    edit(next);
    state.set(std::move(next));
}

// Without an open editor the edit is not called, which lets a task deliver its result without
// first asking whether the editor still exists.
void StoryChaptersSheet::changeEditor(const std::function<void(Editor&)>& edit) {
    change([&](State& s) {
        if (s.editor) edit(*s.editor);
    });
}

// Looked up by id on each call, so the result is the store's present meeting, or null when none is
// open or it was removed. The pointer must not be kept across an update or a co_await.
const Meeting* StoryChaptersSheet::meeting() const {
    const std::optional<UUID>& id = state.get().meetingID;
    return id ? services_.store.meeting(*id) : nullptr;
}

void StoryChaptersSheet::open(const UUID& meetingID) {
    // Opening the meeting already shown keeps its editor and unsaved text.
    if (state.get().meetingID == meetingID) return;
    // Tasks write into whatever state is current, so those of the earlier meeting are stopped
    // before its state is replaced.
    tasks_.stopAll();
    state.set(State{.meetingID = meetingID});
    const Meeting* shown = meeting();
    // A full copy, the starting point against which meetingsChanged() compares.
    watched_ = shown ? std::optional(*shown) : std::nullopt;
}

void StoryChaptersSheet::close() {
    // Refused while an export or a preparation is under way, because resetting the State would
    // take away the place where its result is reported.
    if (state.get().exporting || (state.get().editor && state.get().editor->busy)) return;
    state.set(State{});
    watched_.reset();
    services_.shown.set(std::nullopt);
}

// The sharing copy shown was made from the meeting as it was: any change drops it.
void StoryChaptersSheet::meetingsChanged() {
    // The notice concerns the whole list of meetings. Comparing complete copies filters out
    // changes to others, while a removed meeting becomes an empty value and counts as a change.
    const Meeting* now = meeting();
    const std::optional<Meeting> current = now ? std::optional(*now) : std::nullopt;
    if (current == watched_) return;
    watched_ = current;
    const std::optional<Editor>& editor = state.get().editor;
    // Only the prepared copy and its acceptance go. Texts and choices stay in the editor, so the
    // user can prepare again from what was entered.
    if (editor && editor->prepared) {
        changeEditor([](Editor& e) {
            e.prepared.reset();
            e.accepted = false;
            e.error = std::string(meetingChanged);
        });
    }
}

void StoryChaptersSheet::newChapter() {
    if (state.get().exporting || !meeting()) return;
    // The chapter lives in the editor alone until save(). `original` and `chapter` begin equal,
    // and the new id must still be absent from the meeting when it is saved.
    const StoryChapter chapter = StoryChapter::created(services_.clock, "New chapter");
    change([&](State& s) { s.editor = Editor{.original = chapter, .chapter = chapter}; });
}

void StoryChaptersSheet::edit(const UUID& chapterID) {
    const Meeting* shown = meeting();
    const StoryChapter* chapter = shown ? chapterIn(*shown, chapterID) : nullptr;
    if (state.get().exporting || !chapter) return;
    // `original` stays untouched while `chapter` is edited; save() compares it with the stored
    // chapter to notice a change made elsewhere.
    Editor editor{.original = *chapter, .wasPersistedAtOpen = true, .chapter = *chapter};
    // Choices are held as sets of ids. The source and photo lists are rebuilt from them by
    // draft(), so toggling a passage does not touch the chapter's own lists.
    for (const StoryChapterSource& source : chapter->sources) editor.sourceIDs.insert(source.segmentID);
    for (const StoryChapterPhoto& photo : chapter->photos) editor.photoIDs.insert(photo.attachmentID);
    change([&](State& s) { s.editor = std::move(editor); });
}

void StoryChaptersSheet::closeEditor() {
    // Unsaved text is dropped with the editor, but not while a preparation is running, since
    // prepare() still has to hand its result to this editor.
    if (state.get().editor && state.get().editor->busy) return;
    change([](State& s) { s.editor.reset(); });
}

// Kept as typed, spaces included; trimming and the limits wait for draft(), so typing is never
// interrupted by an error.
void StoryChaptersSheet::setTitle(std::string title) {
    changeEditor([&](Editor& e) { e.chapter.title = std::move(title); });
}
void StoryChaptersSheet::setBody(std::string body) {
    changeEditor([&](Editor& e) { e.chapter.body = std::move(body); });
}
void StoryChaptersSheet::setQuery(std::string query) {
    changeEditor([&](Editor& e) { e.query = std::move(query); });
}

void StoryChaptersSheet::choosePassage(const UUID& segmentID, bool chosen) {
    // Inserting into or erasing from a set makes a repeated click harmless. The order of clicks is
    // not recorded: passages later follow the transcript.
    changeEditor([&](Editor& e) {
        if (chosen) {
            e.sourceIDs.insert(segmentID);
        } else {
            e.sourceIDs.erase(segmentID);
        }
    });
}

void StoryChaptersSheet::choosePhoto(const UUID& attachmentID, bool chosen) {
    changeEditor([&](Editor& e) {
        if (chosen) {
            e.photoIDs.insert(attachmentID);
        } else {
            e.photoIDs.erase(attachmentID);
        }
    });
}

// The pointers lead into the store's meeting and are good until it is updated. `more` may be null
// when the caller does not need to know whether the list was cut.
std::vector<const TranscriptSegment*> StoryChaptersSheet::listedSegments(bool* more) const {
    std::vector<const TranscriptSegment*> listed;
    const Meeting* shown = meeting();
    const std::optional<Editor>& editor = state.get().editor;
    if (more) *more = false;
    if (!shown || !editor) return listed;
    for (const TranscriptSegment& segment : shown->transcriptSegments) {
        if (!containsFolded(segment.text, editor->query)) continue;
        // Tested before adding, on a match that no longer fits. Exactly `listedPassages` matches
        // therefore leave `more` false, and one further match sets it true.
        if (listed.size() == listedPassages) {
            if (more) *more = true;
            break;
        }
        listed.push_back(&segment);
    }
    return listed;
}

bool StoryChaptersSheet::canListen(const TranscriptSegment& passage) const {
    const Meeting* shown = meeting();
    return shown && LibraryPassageAudio(services_.store, services_.files).hasSavedAudio(passage, *shown);
}

bool StoryChaptersSheet::hasUnavailable() const {
    const Meeting* shown = meeting();
    const std::optional<Editor>& editor = state.get().editor;
    if (!shown || !editor) return false;
    const bool passagesGone = std::ranges::any_of(editor->sourceIDs, [&](const UUID& id) {
        return std::ranges::find(shown->transcriptSegments, id, &TranscriptSegment::id) ==
               shown->transcriptSegments.end();
    });
    // An attachment that still exists but is not an image counts as gone, matching draft(), which
    // takes images only.
    const bool photosGone = std::ranges::any_of(editor->photoIDs, [&](const UUID& id) {
        return std::ranges::none_of(shown->attachments,
                                    [&](const MeetingAttachment& a) { return a.id == id && a.isImage(); });
    });
    const bool unreadable =
        std::ranges::any_of(editor->chapter.unreadableRecords, [](const auto& entry) { return !entry.second.empty(); });
    return passagesGone || photosGone || unreadable;
}

void StoryChaptersSheet::removeUnavailable() {
    const Meeting* shown = meeting();
    if (!shown) return;
    changeEditor([&](Editor& e) {
        // Uses the same tests as hasUnavailable(), so the ids that remain are ones draft() can
        // find in this meeting. Only the editor changes; the stored chapter keeps its entries
        // until a save.
        std::erase_if(e.sourceIDs, [&](const UUID& id) {
            return std::ranges::find(shown->transcriptSegments, id, &TranscriptSegment::id) ==
                   shown->transcriptSegments.end();
        });
        std::erase_if(e.photoIDs, [&](const UUID& id) {
            return std::ranges::none_of(shown->attachments,
                                        [&](const MeetingAttachment& a) { return a.id == id && a.isImage(); });
        });
        e.chapter.unreadableRecords.erase("sources");
        e.chapter.unreadableRecords.erase("photos");
    });
}

// Needs an open editor, which both callers check before the call. It changes no state: the caller
// shows the error or uses the chapter.
std::expected<StoryChapter, ChapterError> StoryChaptersSheet::draft(const Meeting& meeting) const {
    const Editor& editor = *state.get().editor;
    std::size_t foundPassages = 0;
    std::size_t foundPhotos = 0;
    StoryChapter chapter = editor.chapter;
    chapter.title = std::string(Whitespace::trimmed(chapter.title));
    chapter.sources.clear();
    chapter.photos.clear();
    // Walks the meeting rather than the chosen ids, so passages come out in transcript order and
    // their content is taken from the meeting as it is now, not from the chapter's earlier
    // version.
    for (const TranscriptSegment& segment : meeting.transcriptSegments) {
        if (!editor.sourceIDs.contains(segment.id)) continue;
        ++foundPassages;
        StoryChapterSource source(segment);
        const auto earlier = std::ranges::find(editor.chapter.sources, segment.id, &StoryChapterSource::segmentID);
        // The source is built afresh from the segment, so extra fields stored with its earlier
        // entry would be lost unless carried over here. Photos are treated the same way.
        if (earlier != editor.chapter.sources.end()) source.unknownFields = earlier->unknownFields;
        chapter.sources.push_back(std::move(source));
    }
    for (const MeetingAttachment& attachment : meeting.attachments) {
        if (!attachment.isImage() || !editor.photoIDs.contains(attachment.id)) continue;
        ++foundPhotos;
        StoryChapterPhoto photo(attachment);
        const auto earlier = std::ranges::find(editor.chapter.photos, attachment.id, &StoryChapterPhoto::attachmentID);
        if (earlier != editor.chapter.photos.end()) photo.unknownFields = earlier->unknownFields;
        chapter.photos.push_back(std::move(photo));
    }
    // Comparing counts reveals ids the meeting no longer has: 3 chosen and 2 found is refused
    // instead of quietly sharing less than was selected.
    if (foundPassages != editor.sourceIDs.size() || foundPhotos != editor.photoIDs.size()) {
        return std::unexpected(ChapterError::unavailableSource);
    }
    if (!withinLimits(chapter)) return std::unexpected(ChapterError::invalidDraft);
    chapter.modifiedAt = services_.clock.now();
    // A draft always leaves without a review, so saving an edited chapter the plain way means
    // reviewing it again before export.
    chapter.reviewedAt.reset();
    chapter.reviewSHA256.reset();
    return chapter;
}

void StoryChaptersSheet::prepareSharingCopy() {
    const Meeting* shown = meeting();
    const std::optional<Editor>& editor = state.get().editor;
    if (!shown || !editor || editor->busy) return;
    std::expected<StoryChapter, ChapterError> built = draft(*shown);
    if (!built) {
        changeEditor([&](Editor& e) { e.error = sentence(built.error()); });
        return;
    }
    // `busy` is set before the task is spawned, so a second request returns at the check above
    // instead of starting another preparation.
    changeEditor([](Editor& e) {
        e.error.reset();
        e.busy = true;
    });
    tasks_.spawn(prepare(shown->id, std::move(*built)));
}

Task<void> StoryChaptersSheet::prepare(UUID meetingID, StoryChapter chapter) {
    // A copy, because the store may replace the meeting while the package is hashing files.
    const Meeting shown = *services_.store.meeting(meetingID);
    std::expected<StoryChapterPackage::Prepared, std::string> prepared = co_await services_.package.prepare(
        std::move(chapter), shown, services_.store.repository().directory(meetingID));
    // Fetched again after the wait: the copy is accepted only if its selection still fits the
    // meeting as it is now, not as it was at the start.
    const Meeting* now = services_.store.meeting(meetingID);
    changeEditor([&](Editor& e) {
        // Cleared whichever way the preparation ended; otherwise the editor could be neither
        // closed nor saved.
        e.busy = false;
        if (!prepared) {
            e.error = prepared.error();
        } else if (!now || !StoryChapterSelection::hasCurrentSelection(prepared->chapter, *now)) {
            e.error = sentence(ChapterError::needsReview);
        } else {
            e.prepared = std::move(*prepared);
            e.accepted = false;
        }
    });
    // Moves the comparison point to the meeting just checked, so the next notice is judged against
    // the state this sharing copy belongs to.
    if (now) watched_ = *now;
}

void StoryChaptersSheet::backToEditing() {
    changeEditor([](Editor& e) {
        // Leaves the texts and choices alone. The next sharing copy goes through the hashing
        // again, so nothing of the dropped one is reused.
        if (e.busy) return;
        e.prepared.reset();
        e.accepted = false;
    });
}

void StoryChaptersSheet::setAccepted(bool accepted) {
    // Acceptance belongs to the copy on screen: wherever `prepared` is set or dropped by the
    // editor's methods, this goes back to false, and save() asks for both together.
    changeEditor([&](Editor& e) { e.accepted = accepted; });
}

void StoryChaptersSheet::save(bool reviewed) {
    const std::optional<Editor>& editor = state.get().editor;
    if (!editor || editor->busy) return;
    const Meeting* stored = meeting();
    // Puts the message into the editor and leaves it open, so a refused save loses no text.
    const auto refuse = [this](std::string message) { changeEditor([&](Editor& e) { e.error = std::move(message); }); };
    if (!stored) return refuse(sentence(ChapterError::unavailableSource));
    const StoryChapter* current = chapterIn(*stored, editor->chapter.id);
    // A chapter opened from the store must still be there and equal to `original`; one changed or
    // removed meanwhile is refused. A new chapter must not have its id in the meeting yet. Either
    // way another edit is not overwritten.
    if (editor->wasPersistedAtOpen ? (!current || *current != editor->original) : current != nullptr) {
        return refuse(std::string(editedElsewhere));
    }
    StoryChapter keeping;
    if (reviewed) {
        if (!editor->accepted || !editor->prepared ||
            !StoryChapterSelection::hasCurrentSelection(editor->prepared->chapter, *stored)) {
            return refuse(sentence(ChapterError::needsReview));
        }
        // What is stored is the prepared copy itself, with the hashes the package recorded, not a
        // chapter rebuilt from the editor's fields.
        keeping = editor->prepared->chapter;
        keeping.reviewedAt = services_.clock.now();
        keeping.reviewSHA256 = keeping.payloadSHA256();
        // The same test that exportChapter() makes, so a chapter is not stored as reviewed only to
        // be turned away at export.
        if (!StoryChapterSelection::isReviewed(keeping, *stored)) return refuse(sentence(ChapterError::needsReview));
    } else {
        std::expected<StoryChapter, ChapterError> built = draft(*stored);
        if (!built) return refuse(sentence(built.error()));
        keeping = std::move(*built);
    }
    if (!withinLimits(keeping)) return refuse(sentence(ChapterError::invalidDraft));
    Meeting updated = *stored;
    // An existing chapter is replaced where it stands, keeping the order of the list; a new one
    // goes to the end.
    const auto place = std::ranges::find(updated.storyChapters, keeping.id, &StoryChapter::id);
    if (place != updated.storyChapters.end()) {
        *place = std::move(keeping);
    } else {
        updated.storyChapters.push_back(std::move(keeping));
    }
    services_.store.update(std::move(updated), MeetingStore::SaveTiming::immediate);
    // Read after the immediate save. If storing failed, the editor stays open with its text and
    // shows the reason; it closes only below. `stored` and `current` should not be used once
    // update() has been called.
    if (const std::optional<std::string>& failed = services_.store.storageError().get()) return refuse(*failed);
    change([](State& s) { s.editor.reset(); });
}

void StoryChaptersSheet::listen(const UUID& segmentID) {
    const Meeting* shown = meeting();
    if (!shown) return;
    // A passage removed since the list was drawn is passed over without a message.
    const auto found = std::ranges::find(shown->transcriptSegments, segmentID, &TranscriptSegment::id);
    if (found != shown->transcriptSegments.end()) services_.audio.play(*found, shown->id);
}

std::string StoryChaptersSheet::folderName(std::string_view title) {
    std::string name;
    for (char c : title) {
        // The cast keeps UTF-8 text whole: where char is signed, bytes from 0x80 up are negative
        // and would count as control characters, turning "é" into two dashes. "Q3: plan/budget"
        // becomes "Q3- plan-budget".
        const bool refused = std::string_view("/\\:?%*|\"<>").find(c) != std::string_view::npos ||
                             static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
        name += refused ? '-' : c;
    }
    name = std::string(Whitespace::trimmed(name));
    // An empty title or one of spaces alone would leave the save panel without a suggestion, hence
    // the fixed name.
    return name.empty() ? "Meeting clip" : name;
}

std::string StoryChaptersSheet::cardCaption(const StoryChapter& chapter, bool reviewed) {
    return counted(chapter.sources.size(), "audio passage") + " \u00b7 " + counted(chapter.photos.size(), "photo") +
           " \u00b7 " + (reviewed ? "Reviewed for sharing" : "Needs sharing review");
}

void StoryChaptersSheet::exportChapter(const UUID& chapterID) {
    const Meeting* shown = meeting();
    const StoryChapter* chapter = shown ? chapterIn(*shown, chapterID) : nullptr;
    // The review is tested against the present meeting. Unsaved changes in an open editor play no
    // part, as the chapter comes from the store and is copied into the task.
    if (state.get().exporting || !chapter || !StoryChapterSelection::isReviewed(*chapter, *shown)) return;
    tasks_.spawn(runExport(shown->id, *chapter));
}

Task<void> StoryChaptersSheet::runExport(UUID meetingID, StoryChapter chapter) {
    FilePanelRequest request{.kind = FilePanelRequest::Kind::saveFile,
                             .title = "Export reviewed chapter",
                             .message =
                                 "Choose a new folder name. It will contain chapter.md, index.html, and only "
                                 "the selected audio clips and photos.",
                             .acceptLabel = "Export folder",
                             .suggestedName = folderName(chapter.title),
                             .purpose = std::string(exportPurpose)};
    std::optional<std::filesystem::path> destination = co_await services_.panels.choose(std::move(request));
    // A dismissed panel ends the task before any state was changed, so an earlier result or error
    // stays on view.
    if (!destination) co_return;
    change([&](State& s) {
        s.exporting = chapter.id;
        s.error.reset();
        s.exported.reset();
    });
    // The panel can stay open for any length of time, so the meeting is fetched again once it has
    // answered.
    const Meeting* now = services_.store.meeting(meetingID);
    // Begins as a refusal that stands unless the export runs. The search below compares whole
    // chapters, not ids, so one edited while the panel was open is not exported in its old form.
    std::expected<void, std::string> written = std::unexpected(sentence(ChapterError::needsReview));
    if (now && std::ranges::find(now->storyChapters, chapter) != now->storyChapters.end()) {
        const Meeting current = *now;
        written = co_await services_.package.exportChapter(
            chapter, current, services_.store.repository().directory(meetingID), *destination);
    }
    if (written) services_.desktop.reveal(*destination);
    // `exporting` is cleared after success and failure alike, since closing, editing, removing and
    // further exports are held off while it is set.
    change([&](State& s) {
        s.exporting.reset();
        if (!written) s.error = written.error();
        // The file manager may open behind the window, or not at all: the sheet says it too.
        if (written)
            s.exported = "Exported \u201C" + OutsideText::isolated(chapter.title) + "\u201D to " +
                         OutsideText::isolated(destination->string()) + ".";
    });
}

void StoryChaptersSheet::askToRemove(const UUID& chapterID) {
    if (state.get().exporting) return;
    // Only notes which chapter is meant; nothing is removed until confirmRemoval().
    change([&](State& s) { s.removing = chapterID; });
}

void StoryChaptersSheet::cancelRemoval() {
    change([](State& s) { s.removing.reset(); });
}

void StoryChaptersSheet::confirmRemoval() {
    // Copied out of the State, because cancelRemoval() replaces that State at the end.
    const std::optional<UUID> removing = state.get().removing;
    if (!removing) return;
    if (const Meeting* stored = meeting()) {
        Meeting updated = *stored;
        // If the chapter is already gone, nothing matches and the list stays as it was. An editor
        // still open on the removed chapter is refused by save(), which no longer finds its
        // original.
        std::erase_if(updated.storyChapters, [&](const StoryChapter& chapter) { return chapter.id == *removing; });
        services_.store.update(std::move(updated), MeetingStore::SaveTiming::immediate);
    }
    // Runs even when the meeting has disappeared, so the question does not remain on screen.
    cancelRemoval();
}

}  // namespace nolt
