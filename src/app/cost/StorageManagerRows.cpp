/*
 * Sorts the measured meetings by their raw values and only then turns them into text. Sorting the
 * finished text would put "10 MB" before "9 MB". The input is not changed, so the same measurement
 * can be sorted again by another column.
 */
#include "app/cost/StorageManagerRows.h"

#include <algorithm>

#include "core/text/ByteCountText.h"
#include "app/cost/StorageOverview.h"

namespace nolt::StorageManagerRows {

namespace {

using MeetingUsage = LibraryUsage::MeetingUsage;

// Used for audio and attachments, where nothing is a normal case; the total is written as a size
// even at 0.
std::string sizeOrDash(std::int64_t bytes) { return bytes == 0 ? "—" : ByteCountText::file(bytes); }

// Orders by the column's value; std::ranges::stable_sort keeps ties in measurement order.
bool before(const MeetingUsage& first, const MeetingUsage& second, Column column) {
    // Each comparison must stay strict: equal values give false both ways, which is what lets the
    // stable sort recognise a tie.
    switch (column) {
        case Column::meeting: return first.title < second.title;
        case Column::date: return first.createdAt < second.createdAt;
        case Column::audio: return first.audioBytes < second.audioBytes;
        case Column::attachments: return first.attachmentBytes < second.attachmentBytes;
        case Column::total: return first.totalBytes() < second.totalBytes();
    }
    // Reached only by a value outside the enum; all rows then tie and keep their order.
    return false;
}

}  // namespace

std::vector<Row> of(const LibraryUsage& usage, Column column, bool ascending, const DateFormatter& dates) {
    // Pointers are sorted instead of the meetings, which avoids copying them. They point into
    // usage, which must stay unchanged until the rows are built.
    std::vector<const MeetingUsage*> order;
    order.reserve(usage.meetings.size());
    for (const MeetingUsage& meeting : usage.meetings) order.push_back(&meeting);
    std::ranges::stable_sort(order, [column, ascending](const MeetingUsage* first, const MeetingUsage* second) {
        // Descending swaps the arguments instead of negating the result. A negated "less than"
        // would be true for equal values, which breaks the sort's ordering rule and the order of
        // ties.
        return ascending ? before(*first, *second, column) : before(*second, *first, column);
    });
    std::vector<Row> rows;
    rows.reserve(order.size());
    for (const MeetingUsage* meeting : order) {
        rows.push_back({.id = meeting->id,
                        .title = meeting->title,
                        .date = dates.format(meeting->createdAt),
                        .audio = sizeOrDash(meeting->audioBytes),
                        .attachments = sizeOrDash(meeting->attachmentBytes),
                        .total = ByteCountText::file(meeting->totalBytes()),
                        .keepsAudioForever = meeting->keepsAudioForever});
    }
    return rows;
}

// The total includes the library's own files outside any meeting, so it can be more than the rows'
// totals added up.
std::string header(const LibraryUsage& usage) {
    std::string text = ByteCountText::file(StorageOverview::libraryBytes(usage)) + " total · ";
    if (usage.freeBytes) text += ByteCountText::file(*usage.freeBytes) + " free";
    return text;
}

}  // namespace nolt::StorageManagerRows
