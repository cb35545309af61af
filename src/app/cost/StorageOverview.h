// What the Storage tab says about the library's disk use: the library's size and how it splits
// ("Audio 3.4 MB · Attachments 0 bytes · Notes and other 12 KB"), the free space of its disk and
// the recording time it still holds, and the audio retention deleted ("Recently deleted audio
// (3)" over the 20 newest entries, newest first). Sizes in decimal units. A plain value; of()
// is pure. Any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/store/LibraryUsage.h"
#include "app/store/RecordingSpace.h"
#include "core/retention/RetentionLedger.h"
#include "core/text/DateFormatter.h"

namespace nolt {

struct StorageOverview {
    static constexpr std::size_t shownEntries = 20;

    std::string library;
    std::string breakdown;
    // None when the disk cannot be asked.
    std::optional<std::string> free;
    std::string recordingTime;
    // The recording time is low or critical.
    bool spaceWarning = false;

    // The library's figures from a measurement.
    static StorageOverview of(const LibraryUsage& usage);
    // Audio, attachments and other files of every meeting, plus the library's own files.
    static std::int64_t libraryBytes(const LibraryUsage& usage);

    // "Recently deleted audio (n)"; empty for an empty ledger.
    static std::string ledgerTitle(const RetentionLedger& ledger);
    // "<when> · <meeting> · <file> · <size> · <reason>", the newest first.
    static std::vector<std::string> ledgerLines(const RetentionLedger& ledger, const DateFormatter& dates);
};

}  // namespace nolt
