/*
 * Builds the row in one pass from the stored attachment, the file found for it and the current
 * activity. One gate, actionBlocked(), is read once and shuts details, indexing and removal
 * together.
 */
#include "app/detail/MaterialRow.h"

#include <cmath>

#include "core/text/ByteCountText.h"
#include "core/retention/AudioMomentAvailability.h"
#include "core/text/AudioTimeText.h"

namespace nolt {

MaterialRow MaterialRow::of(const MeetingAttachment& attachment, const Meeting& meeting,
                            const std::optional<std::filesystem::path>& file, const MeetingActivity& activity) {
    const bool blocked = activity.actionBlocked();
    MaterialRow row;
    row.id = attachment.id;
    row.name = attachment.displayName;
    row.fileExists = file.has_value();
    if (file && attachment.isImage()) row.thumbnail = file;
    // The size comes from the attachment's record; the file's presence only decides whether it is
    // shown.
    row.size = row.fileExists ? ByteCountText::file(attachment.byteCount) : "Missing";
    row.detailsEnabled = !blocked;
    // The order decides: a running read wins over text from an earlier one, and text already read
    // still counts as indexed when the file is missing. With neither text nor file, `indexing`
    // stays none.
    if (activity.indexingAttachmentIDs.contains(attachment.id)) {
        row.indexing = Indexing::running;
    } else if (attachment.extractedText) {
        row.indexing = Indexing::indexed;
        row.indexingHelp = attachment.textExtractionNote.value_or("Text indexed locally");
    } else if (row.fileExists) {
        row.indexing = Indexing::offered;
        row.indexingHelp = attachment.textExtractionNote.value_or("Read this file's text locally");
        row.indexEnabled = !blocked;
    }
    row.removeEnabled = !blocked;
    if (attachment.caption && !attachment.caption->empty()) row.caption = attachment.caption;
    // A moment of 0 is valid and gets a line; -1, NaN or infinity gets none.
    if (attachment.captureMomentSeconds && std::isfinite(*attachment.captureMomentSeconds) &&
        *attachment.captureMomentSeconds >= 0) {
        row.photoMoment = "Photo moment " + AudioTimeText::clock(*attachment.captureMomentSeconds);
    }
    if (attachment.audioMoment) {
        row.listen = "Listen at " + AudioTimeText::clock(attachment.audioMoment->seconds);
        row.listenEnabled = isAvailable(*attachment.audioMoment, meeting);
    }
    return row;
}

}  // namespace nolt
