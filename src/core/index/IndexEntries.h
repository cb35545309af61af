// The full-text entries one meeting becomes, in the order that fixes their row ids: title,
// tags, statements, the AI notes, rough-note lines, passages, the transcript, questions and
// answers, then each attachment's name, caption and text pieces. Every text is trimmed of
// white space and line breaks; an empty one is no entry. Texts are views into the meeting
// and the statements given, which must outlive the list.
// Pure functions; any thread.
#pragma once

#include "core/index/ClaimVerifier.h"
#include "core/index/LibraryIndex.h"
#include "core/storage/LibraryMeeting.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::IndexEntries {

struct Entry {
    LibraryIndex::EntryKind kind = LibraryIndex::EntryKind::title;
    std::string_view text;
    std::optional<std::string> ref;
    std::optional<std::string_view> state;
    std::optional<double> seconds;
    std::optional<std::string> source;
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> of(const LibraryMeeting& meeting, const std::vector<IndexedClaim>& claims);

// Attachment text cut for the index: lines (split at line feeds) gathered into pieces of at
// most `size` user-perceived characters, line feeds not counted; a longer line is cut into
// pieces of its own. Pieces are views into `text`.
std::vector<std::string_view> chunks(std::string_view text, std::size_t size);

// The tags as a compact JSON array of strings; "[]" when they cannot be written.
std::string encodeTags(const std::vector<std::string>& tags);

}  // namespace nolt::IndexEntries
