#include "core/notes/NoteDocument.h"

#include "core/base/ByteBlock.h"
#include "core/text/ConstantRegex.h"
#include "core/notes/MeetingNoteHeading.h"
#include "core/text/CaseMapping.h"
#include "core/text/Graphemes.h"
#include "core/text/Regex.h"
#include "core/text/Sentences.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace nolt {

namespace {

using Whitespace::Set;

const Regex& listMarker() {
    static const Regex pattern = constantRegex(R"(^([-*+]|[0-9]+[.)])\s+)");
    return pattern;
}

// The characters of a piece of a sentence. Most pieces hold only scalars that always stand
// alone as a character (ASCII other than CR, and letters such as "é" or "€"): those count their
// scalars; anything that may join a neighbour (marks, joiners, flags, Hangul) asks ICU.
std::size_t characterCount(std::string_view piece) {
    if (Utf8::isASCII(piece) && piece.find('\r') == std::string_view::npos) return piece.size();
    std::size_t scalars = 0;
    for (const Utf8::Scalar scalar : Utf8::scalars(piece)) {
        const bool alone = scalar.value < 0x80 ? scalar.value != U'\r'
                                               : u_getIntPropertyValue(static_cast<UChar32>(scalar.value),
                                                                       UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_OTHER;
        if (!alone) {
            return Graphemes::count(piece);
        }
        ++scalars;
    }
    return scalars;
}

// The base of a statement key, appended to `out`: the sentence lower-cased (root locale) with
// its white space collapsed to single spaces. ASCII sentences, nearly all of them, skip ICU.
void appendNormalizedSentence(std::string& out, std::string_view sentence) {
    if (!Utf8::isASCII(sentence)) {
        out += Whitespace::collapsed(CaseMapping::lowercased(sentence));
        return;
    }
    // Written in place: the result is never longer than the sentence.
    const std::size_t start = out.size();
    out.resize_and_overwrite(start + sentence.size(), [&](char* data, std::size_t) {
        char* const begin = data + start;
        char* write = begin;
        bool space = false;
        for (const char c : sentence) {
            if (c == ' ' || (c >= '\t' && c <= '\r')) {
                space = write != begin;
                continue;
            }
            if (space) {
                *write++ = ' ';
                space = false;
            }
            *write++ = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        return static_cast<std::size_t>(write - data);
    });
}

// Turns the byte ranges of one text's sentences, in order, into character ranges. Sentence
// bounds fall between characters, so the characters of the pieces between them add up.
class CharacterCounter {
public:
    explicit CharacterCounter(std::string_view text) : text_(text) {}

    std::size_t at(std::size_t byte) {
        const std::string_view piece = text_.substr(byte_, byte - byte_);
        characters_ += characterCount(piece);
        byte_ = byte;
        return characters_;
    }

private:
    std::string_view text_;
    std::size_t byte_ = 0;
    std::size_t characters_ = 0;
};

// The list-marker match of a trimmed line. Only a line starting with "-", "*", "+" or an ASCII
// digit can match. A marker followed by spaces or tabs and then by a character that is surely no
// white space is read here; anything else (a line break, a form feed or a non-ASCII character,
// which the expression's white space may or may not take) is left to the regular expression.
std::optional<Regex::Match> listMarkerOf(std::string_view trimmed) {
    const char first = trimmed.empty() ? '\0' : trimmed.front();
    std::size_t marker = 0;
    if (first == '-' || first == '*' || first == '+') {
        marker = 1;
    } else if (first >= '0' && first <= '9') {
        const std::size_t digits = std::min(trimmed.find_first_not_of("0123456789"), trimmed.size());
        if (digits == trimmed.size() || (trimmed[digits] != '.' && trimmed[digits] != ')')) return std::nullopt;
        marker = digits + 1;
    } else {
        return std::nullopt;
    }
    const std::size_t text = std::min(trimmed.find_first_not_of(" \t", marker), trimmed.size());
    if (text < trimmed.size()) {
        const auto after = static_cast<unsigned char>(trimmed[text]);
        if (after >= 0x80 || (after >= '\t' && after <= '\r')) return listMarker().firstMatch(trimmed);
    }
    if (text == marker) return std::nullopt;
    return Regex::Match{.groups = {TextRange{0, text}, TextRange{0, marker}}};
}

// The leading run of spaces and tabs of a raw line.
std::string_view leadingSpacesAndTabs(std::string_view line) {
    return line.substr(0, std::min(line.find_first_not_of(" \t"), line.size()));
}

bool yieldsNoSentence(std::string_view text) {
    return text.empty() || text == "---" || text == "***" || text.starts_with("_Long meeting condensed");
}

}  // namespace

// One pass over the lines, following the rules of the first-match table: fence, code line,
// empty line, rule, heading, list item, table line, paragraph line. The statements are always
// made; the lines, blocks and statement locations only when a document is given, so that the
// statements alone come from the very same steps. Without a document, the statements may be
// limited to one kind.
class NoteParser {
public:
    NoteParser(std::string_view source, std::vector<EvidenceClaim>& claims, NoteDocument* document,
               std::optional<EvidenceClaim::Kind> only)
        : source_(source), claims_(claims), document_(document), only_(only) {}

    void run() {
        std::size_t count = 0;
        forEachLine([&](TextRange text, TextRange end) {
            if (document_) {
                document_->lines_.push_back({text, end});
            }
            handle(count++, text.of(source_));
        });
        flush();
        if (inCode_ && !code_.empty()) {
            appendCode(count - 1);
        }
    }

private:
    using Block = NoteDocument::Block;
    using BlockKind = NoteDocument::BlockKind;
    using LineRange = NoteDocument::LineRange;
    using Sentence = NoteDocument::Sentence;

    // Calls `visit` with each line and the line end that follows it (empty for the last line).
    // Line ends by their UTF-8 bytes: U+000A-000D, U+0085 (C2 85), U+2028 and U+2029
    // (E2 80 A8/A9). Lead bytes never occur inside another scalar, so a byte scan finds
    // exactly the scalars that a decoder would. Sixteen bytes holding none of those bytes are
    // passed over at once.
    template <typename Visit>
    void forEachLine(const Visit& visit) const {
        const std::string_view source = source_;
        std::size_t lineStart = 0;
        for (std::size_t at = 0; at < source.size();) {
            if (source.size() - at >= ByteBlock::kBytes) {
                const ByteBlock::Block block = ByteBlock::load(source.data() + at);
                const ByteBlock::Marks ends = ((block >= '\n') & (block <= '\r')) | (block == 0xC2) | (block == 0xE2);
                if (!ByteBlock::anyLane(ends)) {
                    at += ByteBlock::kBytes;
                    continue;
                }
                at += ByteBlock::firstMarked(ends);
            }
            const auto byte = static_cast<unsigned char>(source[at]);
            std::size_t length = 0;
            if (byte >= '\n' && byte <= '\r') {
                length = byte == '\r' && at + 1 < source.size() && source[at + 1] == '\n' ? 2 : 1;
            } else if (byte == 0xC2 && source.substr(at, 2) == "\u0085") {
                length = 2;
            } else if (byte == 0xE2 && (source.substr(at, 3) == "\u2028" || source.substr(at, 3) == "\u2029")) {
                length = 3;
            }
            if (length == 0) {
                ++at;
                continue;
            }
            visit(TextRange{lineStart, at}, TextRange{at, at + length});
            at += length;
            lineStart = at;
        }
        visit(TextRange{lineStart, source.size()}, TextRange{source.size(), source.size()});
    }

    void handle(std::size_t index, std::string_view line) {
        const std::string_view trimmed = Whitespace::trimmed(line);
        if (trimmed.starts_with("```")) {
            flush();
            if (inCode_) {
                appendCode(index);
            } else {
                fence_ = index;
            }
            inCode_ = !inCode_;
            return;
        }
        if (inCode_) {
            if (document_) {
                code_.emplace_back(line);
            }
            return;
        }
        if (trimmed.empty()) {
            flush();
            return;
        }
        if (trimmed == "---" || trimmed == "***" || trimmed == "___") {
            flush();
            append(Block{.kind = BlockKind::rule, .lines = {index, index + 1}});
            return;
        }
        if (const std::optional<std::string> title = MeetingNoteHeading::title(trimmed)) {
            flush();
            section_ = MeetingNoteHeading::sectionKind(*title);
            if (document_) {
                append(Block{.kind = BlockKind::heading,
                             .level = MeetingNoteHeading::level(trimmed),
                             .text = MeetingNoteHeading::text(trimmed),
                             .lines = {index, index + 1}});
            }
            return;
        }
        if (const std::optional<Regex::Match> match = listMarkerOf(trimmed)) {
            flush();
            appendListItem(index, line, trimmed, *match);
            return;
        }
        if (trimmed.starts_with('|')) {
            flush();
            if (trimmed.find("---") == std::string_view::npos) {
                if (!document_) {
                    sentences(trimmed, false, nullptr);
                    return;
                }
                Block block{.kind = BlockKind::tableRow,
                            .text = std::string(trimmed),
                            .lines = {index, index + 1},
                            .prefix = std::string(leadingSpacesAndTabs(line))};
                sentences(block.text, false, &block.sentences);
                append(std::move(block));
            }
            return;
        }
        pending_.emplace_back(index, trimmed);
    }

    void appendListItem(std::size_t index, std::string_view line, std::string_view trimmed, const Regex::Match& match) {
        const TextRange whole = match.range();
        const std::string_view text = Whitespace::trimmed(trimmed.substr(whole.end));
        if (!document_) {
            sentences(text, true, nullptr);
            return;
        }
        const std::string_view lead = leadingSpacesAndTabs(line);
        const int width = static_cast<int>(std::ranges::count(lead, ' ') + 2 * std::ranges::count(lead, '\t'));
        Block block{.kind = BlockKind::listItem,
                    .marker = std::string(match.group(1)->of(trimmed)),
                    .text = std::string(text),
                    .indent = width / 2,
                    .lines = {index, index + 1},
                    .prefix = std::string(lead) + std::string(whole.of(trimmed))};
        sentences(block.text, true, &block.sentences);
        if (block.sentences.empty()) {
            block.kind = BlockKind::aside;
        }
        append(std::move(block));
    }

    void appendCode(std::size_t closingLine) {
        if (!document_) {
            return;
        }
        std::string text;
        for (std::size_t i = 0; i < code_.size(); ++i) {
            if (i > 0) {
                text += '\n';
            }
            text += code_[i];
        }
        code_.clear();
        append(Block{.kind = BlockKind::code, .text = std::move(text), .lines = {fence_, closingLine + 1}});
    }

    void flush() {
        if (pending_.empty()) {
            return;
        }
        // One line, most paragraphs, is its own text; more are joined in a buffer kept for the parse.
        std::string_view text = pending_.front().second;
        if (pending_.size() > 1) {
            joined_.clear();
            for (const auto& [index, line] : pending_) {
                if (!joined_.empty()) {
                    joined_ += ' ';
                }
                joined_ += line;
            }
            text = Whitespace::trimmed(joined_);
        }
        const LineRange lines{pending_.front().first, pending_.back().first + 1};
        pending_.clear();
        if (!document_) {
            sentences(text, true, nullptr);
            return;
        }
        Block block{.kind = BlockKind::paragraph, .text = std::string(text), .lines = lines};
        sentences(block.text, true, &block.sentences);
        if (block.sentences.empty()) {
            block.kind = BlockKind::aside;
        }
        append(std::move(block));
    }

    void append(Block block) {
        if (!document_) {
            return;
        }
        block.id = document_->blocks_.size();
        block.section = section_;
        for (std::size_t i = 0; i < block.sentences.size(); ++i) {
            document_->locations_[block.sentences[i].claimIndex] = {block.id, i};
        }
        document_->blocks_.push_back(std::move(block));
    }

    // The sentences of a block's text, each with its new statement appended to the claims;
    // written to `found` when given (with the document's statement locations).
    void sentences(std::string_view text, bool split, std::vector<Sentence>* found) {
        if ((only_ && section_ != *only_) || yieldsNoSentence(text)) {
            return;
        }
        spans_.clear();
        if (split) {
            for (const TextRange range : Sentences::ranges(text)) {
                const std::string_view piece = Whitespace::trimmed(range.of(text));
                if (!piece.empty()) {
                    const std::size_t begin = static_cast<std::size_t>(piece.data() - text.data());
                    spans_.push_back({begin, begin + piece.size()});
                }
            }
        }
        if (spans_.empty()) {
            spans_.push_back({0, text.size()});
        }
        CharacterCounter characters(text);
        for (const TextRange span : spans_) {
            const std::string_view sentence = span.of(text);
            std::string key(EvidenceClaim::rawValue(section_));
            key.reserve(key.size() + sentence.size() + 8);
            key += '|';
            appendNormalizedSentence(key, sentence);
            int& occurrence = counters_[key];
            key += '|';
            key += std::to_string(occurrence);
            ++occurrence;
            if (found) {
                found->push_back({.text = std::string(sentence),
                                  .start = characters.at(span.begin),
                                  .end = characters.at(span.end),
                                  .bytes = span,
                                  .claimIndex = claims_.size()});
                document_->locations_.emplace_back();
            }
            claims_.push_back({std::move(key), section_, std::string(sentence)});
        }
    }

    std::string_view source_;
    std::vector<EvidenceClaim>& claims_;
    NoteDocument* document_;
    std::optional<EvidenceClaim::Kind> only_;
    EvidenceClaim::Kind section_ = EvidenceClaim::Kind::note;
    std::vector<std::pair<std::size_t, std::string_view>> pending_;
    std::vector<std::string_view> code_;
    bool inCode_ = false;
    std::size_t fence_ = 0;
    std::unordered_map<std::string, int> counters_;
    // Buffers reused from block to block.
    std::string joined_;
    std::vector<TextRange> spans_;
};

NoteDocument::NoteDocument(std::string source) : source_(std::move(source)) {
    NoteParser(source_, claims_, this, std::nullopt).run();
}

std::vector<EvidenceClaim> NoteDocument::claimsOf(std::string_view notes, std::optional<EvidenceClaim::Kind> kind) {
    std::vector<EvidenceClaim> claims;
    NoteParser(notes, claims, nullptr, kind).run();
    return claims;
}

bool NoteDocument::isFlagged(const EvidenceClaim& claim) { return claim.text.starts_with(unsupportedFlag); }

std::optional<std::size_t> NoteDocument::claimIndex(std::string_view key) const {
    const auto found = std::ranges::find(claims_, key, &EvidenceClaim::key);
    if (found == claims_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - claims_.begin());
}

std::optional<NoteDocument::Location> NoteDocument::location(std::size_t claimIndex) const {
    if (claimIndex >= locations_.size()) {
        return std::nullopt;
    }
    return locations_[claimIndex];
}

}  // namespace nolt
