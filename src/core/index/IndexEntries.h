// The full-text entries one meeting becomes, in the order that fixes their row ids: title,
// tags, statements, the AI notes, rough-note lines, passages, the transcript, questions and
// answers, then each attachment's name, caption and text pieces. Every text is trimmed of
// white space and line breaks; an empty one is no entry. Texts are views into the meeting,
// its passages and the statements given, which must outlive the list (or the call, for `each`).
// Pure functions; any thread.
#pragma once

#include "core/index/ClaimVerifier.h"
#include "core/index/LibraryIndex.h"
#include "core/storage/LibraryMeeting.h"

#include <cstddef>
#include <functional>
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

// Passages a held meeting gives at once (LibraryIndex::HeldPassages): a long transcript is taken
// a bounded piece at a time.
inline constexpr std::size_t kPassagePiece = 1024;

std::vector<Entry> of(const LibraryMeeting& meeting, const std::vector<IndexedClaim>& claims);
// The entries `of` gives, handed to `take` one at a time in the same order and never held all at
// once; the passages come from `passages` when given (the meeting's own are then not read), each
// piece held only while its entries are taken. An entry's texts are valid during its call.
void each(const LibraryMeeting& meeting, const std::vector<IndexedClaim>& claims,
          const LibraryIndex::HeldPassages* passages, const std::function<void(Entry)>& take);

// Attachment text cut for the index: lines (split at line feeds) gathered into pieces of at
// most `size` user-perceived characters, line feeds not counted; a longer line is cut into
// pieces of its own. Pieces are views into `text`.
std::vector<std::string_view> chunks(std::string_view text, std::size_t size);

// The tags as a compact JSON array of strings; "[]" when they cannot be written.
std::string encodeTags(const std::vector<std::string>& tags);

}  // namespace nolt::IndexEntries
