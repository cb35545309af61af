/*
 * Answers yes or no about a chapter by comparing the copies stored in it with the records the
 * meeting holds now. The two isCurrent overloads judge one source or one photo by looking up its
 * ID and comparing field by field. hasCurrentSelection joins them with the limits and the checks
 * for repeats, and isReviewed adds the hash comparison on top. Nothing is changed or cached, so an
 * answer holds only until the chapter or the meeting changes.
 */
#include "core/notes/StoryChapterSelection.h"

#include "core/model/Meeting.h"
#include "core/notes/AttachmentPath.h"
#include "core/text/Graphemes.h"
#include "core/text/Whitespace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string_view>

namespace nolt::StoryChapterSelection {

namespace {

// Stops at the first ID that insert reports as already seen; an empty list counts as distinct.
template <class Element, class Key>
bool allDistinct(const std::vector<Element>& elements, Key Element::*key) {
    std::set<UUID> seen;
    return std::ranges::all_of(elements, [&](const Element& element) { return seen.insert(element.*key).second; });
}

// Lower case only, because the extension is lowercased before it is looked up here.
constexpr std::array<std::string_view, 4> kImageExtensions = {"png", "jpg", "jpeg", "heic"};

}  // namespace

bool isCurrent(const StoryChapterSource& source, const Meeting& meeting) {
    // The finite test comes first because the later exact comparisons and the duration check rely
    // on ordinary numbers. An empty passage, with start equal to end, is refused too.
    if (!std::isfinite(source.startSeconds) || !std::isfinite(source.endSeconds) ||
        !(source.startSeconds < source.endSeconds) || source.startSeconds < 0) {
        return false;
    }
    if (Graphemes::count(source.text) > 16'000) {
        return false;
    }
    const auto segment = std::ranges::find(meeting.transcriptSegments, source.segmentID, &TranscriptSegment::id);
    if (segment == meeting.transcriptSegments.end() || segment->audioArtifactID != source.audioArtifactID ||
        segment->startSeconds != source.startSeconds || segment->endSeconds != source.endSeconds ||
        segment->text != source.text) {
        return false;
    }
    const auto recording = std::ranges::find(meeting.audio, source.audioArtifactID, &AudioArtifact::id);
    if (recording == meeting.audio.end() || recording->isRemoved()) {
        return false;
    }
    // An unknown duration skips this check. A known one must be finite, and a passage may end
    // exactly at it: an end of 90.0 passes for a recording of 90.0 seconds.
    if (recording->durationSeconds &&
        (!std::isfinite(*recording->durationSeconds) || source.endSeconds > *recording->durationSeconds)) {
        return false;
    }
    // A missing hash on either side is accepted here; isReviewed is stricter and demands a valid
    // one from the source.
    return source.audioSHA256.empty() || !recording->sha256 || *recording->sha256 == source.audioSHA256;
}

bool isCurrent(const StoryChapterPhoto& photo, const Meeting& meeting) {
    if (Graphemes::count(photo.caption) > 4'000) {
        return false;
    }
    const auto attachment = std::ranges::find(meeting.attachments, photo.attachmentID, &MeetingAttachment::id);
    if (attachment == meeting.attachments.end()) {
        return false;
    }
    const std::string extension = AttachmentPath::lowercasedExtension(attachment->relativePath);
    // A missing caption and an empty one count as equal, since the attachment's caption is
    // optional and the photo's is compared as plain text.
    return std::ranges::find(kImageExtensions, extension) != kImageExtensions.end() &&
           attachment->caption.value_or("") == photo.caption && AttachmentPath::isSafe(attachment->relativePath);
}

bool keepsLimits(const StoryChapter& chapter) {
    if (Graphemes::count(chapter.title) > maximumTitleCharacters ||
        Graphemes::count(chapter.body) > maximumBodyCharacters) {
        return false;
    }
    if (chapter.sources.size() > maximumSources || chapter.photos.size() > maximumPhotos) return false;
    // The sum is tested after the loop: one NaN or infinite time leaves it non-finite, which
    // fails. With 80 sources of 45 seconds it is exactly 3,600 and passes; with 46 seconds each it
    // is 3,680 and fails.
    double heard = 0;
    for (const StoryChapterSource& source : chapter.sources) {
        heard += source.endSeconds - source.startSeconds;
    }
    return std::isfinite(heard) && heard <= maximumHeardHours * 3'600.0;
}

bool hasCurrentSelection(const StoryChapter& chapter, const Meeting& meeting) {
    // An entry with an empty list does not count; one leftover record is enough to refuse the
    // chapter.
    if (std::ranges::any_of(chapter.unreadableRecords, [](const auto& entry) { return !entry.second.empty(); })) {
        return false;
    }
    if (Whitespace::isBlank(chapter.title) || !keepsLimits(chapter) ||
        !allDistinct(chapter.sources, &StoryChapterSource::segmentID) ||
        !allDistinct(chapter.photos, &StoryChapterPhoto::attachmentID)) {
        return false;
    }
    if (!std::ranges::all_of(chapter.sources, [&](const StoryChapterSource& s) { return isCurrent(s, meeting); }) ||
        !std::ranges::all_of(chapter.photos, [&](const StoryChapterPhoto& p) { return isCurrent(p, meeting); })) {
        return false;
    }
    // A title alone is not enough to make a selection.
    return !Whitespace::isBlank(chapter.body) || !chapter.sources.empty() || !chapter.photos.empty();
}

bool isReviewed(const StoryChapter& chapter, const Meeting& meeting) {
    if (!chapter.reviewedAt || !chapter.reviewSHA256 || chapter.payloadSHA256() != chapter.reviewSHA256 ||
        !hasCurrentSelection(chapter, meeting)) {
        return false;
    }
    // Both tests hold for empty lists, so a chapter of body text alone can be reviewed.
    return std::ranges::all_of(chapter.sources,
                               [](const StoryChapterSource& s) { return StoryChapter::validHash(s.audioSHA256); }) &&
           std::ranges::all_of(chapter.photos,
                               [](const StoryChapterPhoto& p) { return StoryChapter::validHash(p.imageSHA256); });
}

}  // namespace nolt::StoryChapterSelection
