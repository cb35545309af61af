// A meeting's AI notes (Markdown) parsed into display blocks, sentences and reviewable
// statements (EvidenceClaim) with stable keys, and the rewriting of one statement in place.
//
// The same text always gives the same blocks, statements and keys: a key is the section kind,
// the sentence lower-cased with its white space collapsed, and the number of earlier statements
// with the same kind and sentence ("decision|ship on friday.|0"). Sentences come from the
// project's frozen sentence-break rules (Sentences.h), so keys never move with an ICU update.
//
// Lines end at every newline character (U+000A-000D, U+0085, U+2028, U+2029); a carriage return
// followed by a line feed is one line end, so Windows notes parse like Unix ones. A rewrite
// changes only the lines of the block it touches and keeps every line end as written.
//
// Text offsets (`Sentence::start`, `end`) count user-perceived characters. A document is an
// immutable value: build and read it on any thread.
#pragma once

#include "core/model/EvidenceClaim.h"
#include "core/text/TextRange.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

class NoteDocument {
public:
    enum class BlockKind {
        heading,    // a heading line; `level` 1-4
        listItem,   // a list line; `marker` as written: "-", "*", "+", or digits and "." or ")"
        paragraph,  // consecutive plain lines
        tableRow,   // a table line other than a separator row; the whole row is one statement
        code,       // the raw lines between two fences
        rule,       // "---", "***" or "___"
        aside,      // a paragraph or list line that yields no statement
    };

    // A half-open range of line indexes.
    struct LineRange {
        std::size_t begin = 0;
        std::size_t end = 0;
        bool operator==(const LineRange&) const = default;
    };

    struct Sentence {
        std::string text;  // without surrounding blanks
        // Half-open character range within the block's text, and the same range in bytes.
        std::size_t start = 0;
        std::size_t end = 0;
        TextRange bytes;
        std::size_t claimIndex = 0;  // its statement in claims()
        bool operator==(const Sentence&) const = default;
    };

    struct Block {
        std::size_t id = 0;  // index in blocks()
        BlockKind kind = BlockKind::paragraph;
        int level = 0;       // heading level; 0 for other kinds
        std::string marker;  // list marker; empty for other kinds
        std::string text;    // display text
        int indent = 0;      // nesting level of a list item
        LineRange lines;     // the lines the block covers
        std::string prefix;  // what precedes `text` on a list-item or table-row line
        EvidenceClaim::Kind section = EvidenceClaim::Kind::note;  // a heading: the kind it opens
        std::vector<Sentence> sentences;
        bool operator==(const Block&) const = default;
    };

    // Where a statement stands: block index and sentence index within that block.
    struct Location {
        std::size_t block = 0;
        std::size_t sentence = 0;
        bool operator==(const Location&) const = default;
    };

    // Written in front of a statement that a person marked as not supported by the recording;
    // 33 characters, ending in a space. Every reader tests for it.
    static constexpr std::string_view unsupportedFlag = "(Not supported by the recording) ";

    // Parses any text; never fails. An empty or blank text gives no blocks and no statements.
    explicit NoteDocument(std::string source);

    const std::string& source() const { return source_; }
    const std::vector<Block>& blocks() const { return blocks_; }
    const std::vector<EvidenceClaim>& claims() const { return claims_; }

    // The statements that `NoteDocument(notes).claims()` holds, without keeping the notes or
    // building their blocks; with a kind, only the statements of that kind (a key counts only
    // earlier statements of its own kind, so leaving the others out changes no key).
    static std::vector<EvidenceClaim> claimsOf(std::string_view notes,
                                               std::optional<EvidenceClaim::Kind> kind = std::nullopt);

    // True when the statement's text starts with unsupportedFlag.
    static bool isFlagged(const EvidenceClaim& claim);

    // The index of the first statement with this key.
    std::optional<std::size_t> claimIndex(std::string_view key) const;
    std::optional<Location> location(std::size_t claimIndex) const;

    // The new notes text with one statement changed, or none when no sentence carries the
    // index. The statement's block becomes one line (a list item or table row keeps its
    // prefix); every other line stays as it was.
    //
    // The replacement is made one line (its lines trimmed and joined by spaces); a blank
    // replacement gives none.
    std::optional<std::string> replacingClaim(std::size_t index, std::string_view replacement) const;
    // Removing the only sentence of a block removes the block's lines.
    std::optional<std::string> removingClaim(std::size_t index) const;
    // Puts unsupportedFlag in front of the sentence unless it is already there.
    std::optional<std::string> flaggingClaim(std::size_t index) const;

private:
    // One line of the source and the line end that follows it (empty for the last line).
    struct Line {
        TextRange text;
        TextRange end;
    };

    friend class NoteParser;

    // The notes with the block of statement `index` replaced by `before + inserted + after`
    // around that statement's sentence (removal drops one space at the seam).
    std::optional<std::string> rewriting(std::size_t index, std::string_view inserted, bool removal) const;

    std::string source_;
    std::vector<Line> lines_;
    std::vector<Block> blocks_;
    std::vector<EvidenceClaim> claims_;
    std::vector<Location> locations_;  // per statement
};

}  // namespace nolt
