/*
 * Adds up a measurement into the figures of the Storage tab, and turns the deletion ledger into
 * its title and lines. The two halves share no state: of() needs only a LibraryUsage, the ledger
 * functions only a RetentionLedger. Sums are made in bytes and formatted last, so rounding does
 * not build up.
 */
#include "app/cost/StorageOverview.h"

#include "core/text/OutsideText.h"

#include "core/text/ByteCountText.h"

namespace nolt {

std::int64_t StorageOverview::libraryBytes(const LibraryUsage& usage) {
    std::int64_t total = usage.libraryOtherBytes;
    for (const LibraryUsage::MeetingUsage& meeting : usage.meetings) total += meeting.totalBytes();
    return total;
}

StorageOverview StorageOverview::of(const LibraryUsage& usage) {
    std::int64_t audio = 0;
    std::int64_t attachments = 0;
    // Starts from the library's own files, so the three parts of the breakdown cover everything in
    // the total. With 3000 bytes of audio, 500 of attachments, 200 other and 300 of the library's
    // own, other is 500 and the total 4000.
    std::int64_t other = usage.libraryOtherBytes;
    for (const LibraryUsage::MeetingUsage& meeting : usage.meetings) {
        audio += meeting.audioBytes;
        attachments += meeting.attachmentBytes;
        other += meeting.otherBytes;
    }
    StorageOverview overview;
    overview.library = ByteCountText::file(audio + attachments + other);
    overview.breakdown = "Audio " + ByteCountText::file(audio) + " · Attachments " + ByteCountText::file(attachments) +
                         " · Notes and other " + ByteCountText::file(other);
    // When the free space is unknown, free stays none, recordingTime stays empty and no warning is
    // raised.
    if (usage.freeBytes) {
        overview.free = ByteCountText::file(*usage.freeBytes);
        const RecordingSpace::Estimate estimate = RecordingSpace::estimate(*usage.freeBytes);
        overview.spaceWarning = estimate.level != RecordingSpace::Level::ok;
        // The estimate's own message takes precedence; the plain "Room for about" sentence fills
        // in when it has none.
        overview.recordingTime = estimate.message().value_or(
            "Room for about " + RecordingSpace::describe(estimate.minutesRemaining) + " of two-track recording.");
    }
    return overview;
}

// Counts the whole ledger, so the title can say 25 above the 20 lines that ledgerLines() returns.
std::string StorageOverview::ledgerTitle(const RetentionLedger& ledger) {
    if (ledger.entries.empty()) return {};
    return "Recently deleted audio (" + std::to_string(ledger.entries.size()) + ")";
}

std::vector<std::string> StorageOverview::ledgerLines(const RetentionLedger& ledger, const DateFormatter& dates) {
    std::vector<std::string> lines;
    const std::vector<RetentionLedger::Entry>& entries = ledger.entries;
    // The test guards an unsigned subtraction, which would wrap to a huge number for a short
    // ledger. With 25 entries first is 5; with 3 it is 0.
    const std::size_t first = entries.size() > shownEntries ? entries.size() - shownEntries : 0;
    // Entries are read from the back, which takes the newest to be appended last. index stays one
    // above the entry read, so it never has to go below 0: for 25 entries it runs from 25 to 6 and
    // reads 24 to 5.
    for (std::size_t index = entries.size(); index > first; --index) {
        const RetentionLedger::Entry& entry = entries[index - 1];
        std::string line = dates.format(entry.deletedAt) + " · " + OutsideText::isolated(entry.meetingTitle) + " · " +
                           OutsideText::isolated(entry.relativePath);
        // A deletion without a recorded size leaves that part out instead of showing 0 bytes.
        if (entry.byteCount) line += " · " + ByteCountText::file(*entry.byteCount);
        lines.push_back(line + " · " + entry.reason);
    }
    return lines;
}

}  // namespace nolt
