#include "core/notes/NoteDocument.h"

#include "core/notes/MeetingNoteHeading.h"
#include "core/text/CaseMapping.h"
#include "core/text/Graphemes.h"
#include "core/text/Regex.h"
#include "core/text/Sentences.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <utility>

namespace nolt {

namespace {

using Whitespace::Set;

bool isNewline(char32_t scalar) { return Whitespace::contains(Set::newline, scalar); }

const Regex& listMarker() {
    static const Regex pattern = [] {
        auto compiled = Regex::compile(R"(^([-*+]|[0-9]+[.)])\s+)");
        if (!compiled) {
            std::abort();  // a constant pattern: failing to compile is a programming error
        }
        return *std::move(compiled);
    }();
    return pattern;
}

bool isASCII(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Maps byte offsets of one text to character offsets. Offsets inside a character round down
// for starts and up for ends, so a range always covers whole characters.
class CharacterOffsets {
public:
    explicit CharacterOffsets(std::string_view text) {
        if (isASCII(text)) {
            return;  // one byte per character: sentence texts hold no CR LF pair
        }
        std::size_t offset = 0;
        for (const std::string_view character : Graphemes::characters(text)) {
            starts_.push_back(offset);
            offset += character.size();
        }
        starts_.push_back(offset);
    }

    std::size_t start(std::size_t byte) const {
        if (starts_.empty()) {
            return byte;
        }
        return static_cast<std::size_t>(std::ranges::upper_bound(starts_, byte) - starts_.begin()) - 1;
    }
    std::size_t end(std::size_t byte) const {
        if (starts_.empty()) {
            return byte;
        }
        return static_cast<std::size_t>(std::ranges::lower_bound(starts_, byte) - starts_.begin());
    }

private:
    std::vector<std::size_t> starts_;  // byte offset of each character, then the text's size
};

// The leading run of spaces and tabs of a raw line.
std::string_view leadingSpacesAndTabs(std::string_view line) {
    return line.substr(0, std::min(line.find_first_not_of(" \t"), line.size()));
}

bool yieldsNoSentence(std::string_view text) {
    return text.empty() || text == "---" || text == "***" || text.starts_with("_Long meeting condensed");
}

}  // namespace

// One pass over the lines, following the rules of the first-match table: fence, code line,
// empty line, rule, heading, list item, table line, paragraph line.
class NoteParser {
public:
    explicit NoteParser(NoteDocument& document) : document_(document) {}

    void run() {
        splitLines();
        for (std::size_t index = 0; index < document_.lines_.size(); ++index) {
            handle(index);
        }
        flush();
        if (inCode_ && !code_.empty()) {
            appendCode(document_.lines_.size() - 1);
        }
    }

private:
    using Block = NoteDocument::Block;
    using BlockKind = NoteDocument::BlockKind;

    std::string_view raw(std::size_t index) const { return document_.lines_[index].text.of(document_.source_); }

    void splitLines() {
        const std::string_view source = document_.source_;
        std::size_t lineStart = 0;
        bool pairedFeed = false;  // the line feed of a CR LF pair, already taken as the line end
        for (const Utf8::Scalar scalar : Utf8::scalars(source)) {
            if (pairedFeed) {
                pairedFeed = false;
                continue;
            }
            if (!isNewline(scalar.value)) {
                continue;
            }
            std::size_t end = scalar.offset + scalar.length;
            if (scalar.value == U'\r' && end < source.size() && source[end] == '\n') {
                ++end;
                pairedFeed = true;
            }
            document_.lines_.push_back({TextRange{lineStart, scalar.offset}, TextRange{scalar.offset, end}});
            lineStart = end;
        }
        document_.lines_.push_back({TextRange{lineStart, source.size()}, TextRange{source.size(), source.size()}});
    }

    void handle(std::size_t index) {
        const std::string_view line = raw(index);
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
            code_.emplace_back(line);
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
            append(Block{.kind = BlockKind::heading,
                         .level = MeetingNoteHeading::level(trimmed),
                         .text = MeetingNoteHeading::text(trimmed),
                         .lines = {index, index + 1}});
            return;
        }
        if (const std::optional<Regex::Match> match = listMarker().firstMatch(trimmed)) {
            flush();
            appendListItem(index, line, trimmed, *match);
            return;
        }
        if (trimmed.starts_with('|')) {
            flush();
            if (trimmed.find("---") == std::string_view::npos) {
                Block block{.kind = BlockKind::tableRow,
                            .text = std::string(trimmed),
                            .lines = {index, index + 1},
                            .prefix = std::string(leadingSpacesAndTabs(line))};
                block.sentences = sentences(block.text, false);
                append(std::move(block));
            }
            return;
        }
        pending_.emplace_back(index, trimmed);
    }

    void appendListItem(std::size_t index, std::string_view line, std::string_view trimmed, const Regex::Match& match) {
        const std::string_view lead = leadingSpacesAndTabs(line);
        const int width = static_cast<int>(std::ranges::count(lead, ' ') + 2 * std::ranges::count(lead, '\t'));
        const TextRange whole = match.range();
        Block block{.kind = BlockKind::listItem,
                    .marker = std::string(match.group(1)->of(trimmed)),
                    .text = std::string(Whitespace::trimmed(trimmed.substr(whole.end))),
                    .indent = width / 2,
                    .lines = {index, index + 1},
                    .prefix = std::string(lead) + std::string(whole.of(trimmed))};
        block.sentences = sentences(block.text, true);
        if (block.sentences.empty()) {
            block.kind = BlockKind::aside;
        }
        append(std::move(block));
    }

    void appendCode(std::size_t closingLine) {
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
        std::string joined;
        for (const auto& [index, text] : pending_) {
            if (!joined.empty()) {
                joined += ' ';
            }
            joined += text;
        }
        Block block{.kind = BlockKind::paragraph,
                    .text = std::string(Whitespace::trimmed(joined)),
                    .lines = {pending_.front().first, pending_.back().first + 1}};
        block.sentences = sentences(block.text, true);
        if (block.sentences.empty()) {
            block.kind = BlockKind::aside;
        }
        pending_.clear();
        append(std::move(block));
    }

    void append(Block block) {
        block.id = document_.blocks_.size();
        block.section = section_;
        for (std::size_t i = 0; i < block.sentences.size(); ++i) {
            document_.locations_[block.sentences[i].claimIndex] = {block.id, i};
        }
        document_.blocks_.push_back(std::move(block));
    }

    // The sentences of a block's text, each with its new statement appended to the claims.
    std::vector<NoteDocument::Sentence> sentences(std::string_view text, bool split) {
        std::vector<NoteDocument::Sentence> found;
        if (yieldsNoSentence(text)) {
            return found;
        }
        std::vector<TextRange> spans;
        if (split) {
            for (const TextRange range : Sentences::ranges(text)) {
                const std::string_view piece = Whitespace::trimmed(range.of(text));
                if (!piece.empty()) {
                    const std::size_t begin = static_cast<std::size_t>(piece.data() - text.data());
                    spans.push_back({begin, begin + piece.size()});
                }
            }
        }
        if (spans.empty()) {
            spans.push_back({0, text.size()});
        }
        const CharacterOffsets offsets(text);
        for (const TextRange span : spans) {
            const std::string_view sentence = span.of(text);
            std::string base(EvidenceClaim::rawValue(section_));
            base += '|';
            base += Whitespace::collapsed(CaseMapping::lowercased(sentence));
            int& occurrence = counters_[base];
            std::string key = base + '|' + std::to_string(occurrence);
            ++occurrence;
            found.push_back({.text = std::string(sentence),
                             .start = offsets.start(span.begin),
                             .end = offsets.end(span.end),
                             .bytes = span,
                             .claimIndex = document_.claims_.size()});
            document_.claims_.push_back({std::move(key), section_, std::string(sentence)});
            document_.locations_.emplace_back();
        }
        return found;
    }

    NoteDocument& document_;
    EvidenceClaim::Kind section_ = EvidenceClaim::Kind::note;
    std::vector<std::pair<std::size_t, std::string_view>> pending_;
    std::vector<std::string_view> code_;
    bool inCode_ = false;
    std::size_t fence_ = 0;
    std::unordered_map<std::string, int> counters_;
};

NoteDocument::NoteDocument(std::string source) : source_(std::move(source)) { NoteParser(*this).run(); }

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
