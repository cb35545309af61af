/*
 * Presents the chapters sheet to QML: each getter rebuilds its text or list from the sheet's
 * current state and meeting, and commands that name an item turn its QML id back into a UUID
 * before passing it on. Nothing is cached here, so the single changed() signal is enough to make
 * bindings read everything again. The compose getters show the draft being edited and its
 * selections, while the copy getters show the prepared sharing copy. Lists come back empty when
 * the meeting, editor or prepared copy they need is absent.
 */
#include "StoryChaptersFacade.h"

#include "app/base/qt/QtString.h"

#include <algorithm>

#include <QByteArray>

#include "app/playback/StoryChapterDocuments.h"
#include "core/notes/StoryChapterSelection.h"
#include "core/text/CountText.h"

namespace nolt {

namespace {

QString idText(const UUID& id) { return qtString(id.text()); }

QString counted(std::size_t count, const char* noun) { return qtString(CountText::counted(count, noun)); }

}  // namespace

StoryChaptersFacade::StoryChaptersFacade(StoryChaptersSheet& sheet, const MeetingStore& store, QObject* parent)
    : QObject(parent), sheet_(sheet) {
    subscriptions_ += sheet_.state.observe([this] { emit changed(); });
    // The store is observed as well because chapters, passages and photos are read from the
    // meeting, which can change there while the sheet's own state stays the same.
    subscriptions_ += store.meetings().observe([this] { emit changed(); });
}

// Points into the sheet's published state, so the result is for use within one call and must not
// be kept across a state change. Null while no editor is open.
const StoryChaptersSheet::Editor* StoryChaptersFacade::editor() const {
    const std::optional<StoryChaptersSheet::Editor>& editor = sheet_.state.get().editor;
    return editor ? &*editor : nullptr;
}

QString StoryChaptersFacade::face() const {
    switch (sheet_.state.get().face()) {
        case StoryChaptersSheet::Face::list: return QStringLiteral("list");
        case StoryChaptersSheet::Face::compose: return QStringLiteral("compose");
        case StoryChaptersSheet::Face::sharingCopy: return QStringLiteral("sharingCopy");
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new face is left out.
    return {};
}

QString StoryChaptersFacade::exported() const {
    const std::optional<std::string>& exported = sheet_.state.get().exported;
    return exported ? qtString(*exported) : QString();
}

QString StoryChaptersFacade::error() const {
    const std::optional<std::string>& error = sheet_.state.get().error;
    return error ? qtString(*error) : QString();
}

QList<StoryChapterValue> StoryChaptersFacade::chapters() const {
    QList<StoryChapterValue> list;
    const Meeting* meeting = sheet_.meeting();
    if (!meeting) return list;
    const std::optional<UUID>& exporting = sheet_.state.get().exporting;
    for (const StoryChapter& chapter : meeting->storyChapters) {
        // Judged against the current meeting on each read, and used for both the caption and the
        // flag so that the two cannot disagree.
        const bool reviewed = StoryChapterSelection::isReviewed(chapter, *meeting);
        list.append(StoryChapterValue{.id = idText(chapter.id),
                                      .title = qtString(chapter.title),
                                      .caption = qtString(StoryChaptersSheet::cardCaption(chapter, reviewed)),
                                      .reviewed = reviewed,
                                      .exporting = exporting == chapter.id});
    }
    return list;
}

// These read the editor's working chapter, not the original it was opened from, so they follow
// unsaved edits.
QString StoryChaptersFacade::title() const { return editor() ? qtString(editor()->chapter.title) : QString(); }
QString StoryChaptersFacade::body() const { return editor() ? qtString(editor()->chapter.body) : QString(); }
QString StoryChaptersFacade::query() const { return editor() ? qtString(editor()->query) : QString(); }
bool StoryChaptersFacade::busy() const { return editor() && editor()->busy; }
bool StoryChaptersFacade::accepted() const { return editor() && editor()->accepted; }

QString StoryChaptersFacade::editorError() const {
    return editor() && editor()->error ? qtString(*editor()->error) : QString();
}

QString StoryChaptersFacade::passagesHeading() const {
    // Counts the chosen ids rather than the listed rows, so a chosen passage that the search hides
    // still counts.
    return "Audio passages (" + QString::number(editor() ? editor()->sourceIDs.size() : 0) + " selected)";
}

QString StoryChaptersFacade::photosHeading() const {
    return "Photos (" + QString::number(editor() ? editor()->photoIDs.size() : 0) + " selected)";
}

QList<StoryPassageValue> StoryChaptersFacade::passages() const {
    QList<StoryPassageValue> list;
    const Meeting* meeting = sheet_.meeting();
    if (!meeting || !editor()) return list;
    // The sheet has already filtered and capped these rows; morePassages() tells whether others
    // matched.
    for (const TranscriptSegment* segment : sheet_.listedSegments()) {
        list.append(
            StoryPassageValue{.id = idText(segment->id),
                              .text = qtString(segment->text),
                              .caption = qtString(StoryChapterDocuments::rangeIn(
                                  *meeting, segment->audioArtifactID, segment->startSeconds, segment->endSeconds)),
                              .chosen = editor()->sourceIDs.contains(segment->id),
                              .canListen = sheet_.canListen(*segment)});
    }
    return list;
}

QString StoryChaptersFacade::morePassagesNote() const {
    // The number comes from the same constant that caps the list, so changing the limit changes
    // the note too.
    return qtString("Showing the first " + CountText::grouped(StoryChaptersSheet::listedPassages) +
                    " matches. Search to find another passage.");
}

bool StoryChaptersFacade::morePassages() const {
    bool more = false;
    (void)sheet_.listedSegments(&more);
    return more;
}

QList<StoryPhotoValue> StoryChaptersFacade::photos() const {
    QList<StoryPhotoValue> list;
    const Meeting* meeting = sheet_.meeting();
    if (!meeting || !editor()) return list;
    for (const MeetingAttachment& attachment : meeting->attachments) {
        // Other attachments cannot be chosen as photos, so they get no row.
        if (!attachment.isImage()) continue;
        // An empty caption counts as none: the display name takes its place, so that the row does
        // not lose its label.
        const std::string& label =
            attachment.caption && !attachment.caption->empty() ? *attachment.caption : attachment.displayName;
        list.append(StoryPhotoValue{.id = idText(attachment.id),
                                    .label = qtString(label),
                                    .chosen = editor()->photoIDs.contains(attachment.id)});
    }
    return list;
}

QString StoryChaptersFacade::copyNotice() const {
    const StoryChaptersSheet::Editor* shown = editor();
    if (!shown || !shown->prepared) return {};
    const StoryChapter& chapter = shown->prepared->chapter;
    // The counts come from the prepared chapter, not the current selections, so the notice
    // describes what was actually packaged. With two sources and one photo it names 2 audio clips
    // and 1 resized photo.
    return "This is everything that will be shared: text below, " + counted(chapter.sources.size(), "audio clip") +
           ", and " + counted(chapter.photos.size(), "resized photo") +
           ". Photo location metadata is removed. No other meeting content is included.";
}

QString StoryChaptersFacade::copyTitle() const {
    return editor() && editor()->prepared ? qtString(editor()->prepared->chapter.title) : QString();
}

QString StoryChaptersFacade::copyBody() const {
    return editor() && editor()->prepared ? qtString(editor()->prepared->chapter.body) : QString();
}

QList<StoryCopyPassageValue> StoryChaptersFacade::copyPassages() const {
    QList<StoryCopyPassageValue> list;
    const Meeting* meeting = sheet_.meeting();
    // The meeting is needed here only to word each passage's time range; the text and times
    // themselves come from the prepared chapter.
    if (!meeting || !editor() || !editor()->prepared) return list;
    const std::vector<StoryChapterSource>& sources = editor()->prepared->chapter.sources;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        list.append(StoryCopyPassageValue{
            .id = idText(sources[i].segmentID),
            .headline = qtString("Audio " + std::to_string(i + 1) + " \u00b7 " +
                                 StoryChapterDocuments::rangeIn(*meeting, sources[i].audioArtifactID,
                                                                sources[i].startSeconds, sources[i].endSeconds)),
            .text = qtString(sources[i].text)});
    }
    return list;
}

QList<StoryCopyPhotoValue> StoryChaptersFacade::copyPhotos() const {
    QList<StoryCopyPhotoValue> list;
    if (!editor() || !editor()->prepared) return list;
    const StoryChapterPackage::Prepared& prepared = *editor()->prepared;
    for (std::size_t i = 0; i < prepared.chapter.photos.size(); ++i) {
        const StoryChapterPhoto& photo = prepared.chapter.photos[i];
        // The image bytes are kept apart from the chapter, keyed by attachment id. A photo without
        // bytes still gets its entry, with an empty source, so the numbering of those after it
        // does not shift.
        const auto data = prepared.photoData.find(photo.attachmentID);
        // The JPEG travels inside the URL itself, so QML can show it without a file or an image
        // provider. The raw bytes are only borrowed, which is enough because the base64 text is a
        // new array made within the same expression; that text is plain ASCII, so Latin-1 converts
        // it exactly.
        const QString source =
            data == prepared.photoData.end()
                ? QString()
                : "data:image/jpeg;base64," +
                      QString::fromLatin1(
                          QByteArray::fromRawData(data->second.data(), static_cast<qsizetype>(data->second.size()))
                              .toBase64());
        list.append(StoryCopyPhotoValue{
            .headline = "Photo " + QString::number(i + 1), .caption = qtString(photo.caption), .source = source});
    }
    return list;
}

// Text that does not parse as a UUID is dropped silently here and in the commands below, so the
// sheet receives only well-formed ids. Whether the id still names something is left to the sheet.
void StoryChaptersFacade::edit(const QString& chapterID) {
    if (const std::optional<UUID> id = uuidOf(chapterID)) sheet_.edit(*id);
}

void StoryChaptersFacade::exportChapter(const QString& chapterID) {
    if (const std::optional<UUID> id = uuidOf(chapterID)) sheet_.exportChapter(*id);
}

void StoryChaptersFacade::askToRemove(const QString& chapterID) {
    if (const std::optional<UUID> id = uuidOf(chapterID)) sheet_.askToRemove(*id);
}

void StoryChaptersFacade::choosePassage(const QString& segmentID, bool chosen) {
    if (const std::optional<UUID> id = uuidOf(segmentID)) sheet_.choosePassage(*id, chosen);
}

void StoryChaptersFacade::choosePhoto(const QString& attachmentID, bool chosen) {
    if (const std::optional<UUID> id = uuidOf(attachmentID)) sheet_.choosePhoto(*id, chosen);
}

void StoryChaptersFacade::listen(const QString& segmentID) {
    if (const std::optional<UUID> id = uuidOf(segmentID)) sheet_.listen(*id);
}

}  // namespace nolt
