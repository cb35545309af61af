// Rewriting one statement of a NoteDocument in place (replace, remove, flag).
#include "core/notes/NoteDocument.h"

#include "core/text/Whitespace.h"

namespace nolt {

namespace {

using Whitespace::Set;

// The replacement as one line: its lines trimmed of spaces and tabs, empty ones dropped, the
// rest joined by single spaces.
std::string oneLine(std::string_view replacement) {
    std::string line;
    for (const std::string_view piece : Whitespace::split(replacement, Set::newline)) {
        const std::string_view trimmed = Whitespace::trimmed(piece, Set::horizontal);
        if (trimmed.empty()) {
            continue;
        }
        if (!line.empty()) {
            line += ' ';
        }
        line += trimmed;
    }
    return line;
}

}  // namespace

std::optional<std::string> NoteDocument::replacingClaim(std::size_t index, std::string_view replacement) const {
    const std::string line = oneLine(replacement);
    if (line.empty()) {
        return std::nullopt;
    }
    return rewriting(index, line, false);
}

std::optional<std::string> NoteDocument::removingClaim(std::size_t index) const { return rewriting(index, {}, true); }

std::optional<std::string> NoteDocument::flaggingClaim(std::size_t index) const {
    const std::optional<Location> place = location(index);
    if (!place) {
        return std::nullopt;
    }
    const std::string& sentence = blocks_[place->block].sentences[place->sentence].text;
    if (sentence.starts_with(unsupportedFlag)) {
        return rewriting(index, sentence, false);
    }
    return rewriting(index, std::string(unsupportedFlag) + sentence, false);
}

std::optional<std::string> NoteDocument::rewriting(std::size_t index, std::string_view inserted, bool removal) const {
    const std::optional<Location> place = location(index);
    if (!place) {
        return std::nullopt;
    }
    const Block& block = blocks_[place->block];
    const TextRange range = block.sentences[place->sentence].bytes;
    std::string_view before = std::string_view(block.text).substr(0, range.begin);
    std::string_view after = std::string_view(block.text).substr(range.end);
    if (removal) {
        if (after.starts_with(' ')) {
            after.remove_prefix(1);
        } else if (before.ends_with(' ')) {
            before.remove_suffix(1);
        }
    }
    std::string text(before);
    text += inserted;
    text += after;
    const std::string_view trimmed = Whitespace::trimmed(text, Set::horizontal);
    std::optional<std::string> line;
    if (!trimmed.empty()) {
        const bool keepsPrefix = block.kind == BlockKind::listItem || block.kind == BlockKind::tableRow;
        line = (keepsPrefix ? block.prefix : std::string()) + std::string(trimmed);
    }

    // Every line keeps its own line end; the new line takes the end of the block's last line.
    // Without a new line the block's lines go with their ends, except that a block at the end
    // of the notes takes the end of the line before it instead, as joining lines would.
    const std::string_view source = source_;
    std::string result;
    result.reserve(source.size() + inserted.size());
    for (std::size_t i = 0; i < block.lines.begin; ++i) {
        result += lines_[i].text.of(source);
        result += lines_[i].end.of(source);
    }
    if (line) {
        result += *line;
        result += lines_[block.lines.end - 1].end.of(source);
    } else if (block.lines.end == lines_.size() && block.lines.begin > 0) {
        result.resize(result.size() - lines_[block.lines.begin - 1].end.size());
    }
    for (std::size_t i = block.lines.end; i < lines_.size(); ++i) {
        result += lines_[i].text.of(source);
        result += lines_[i].end.of(source);
    }
    return result;
}

}  // namespace nolt
